/*
 * Holds one control's state and behaviour: its text, visibility, enabled and float flags, size
 * limits, padding, colours and images. It provides the hooks that containers and derived controls
 * override. doPaint draws in a fixed sequence of hooks, doEvent passes events it does not handle
 * to the parent, and setAttribute turns markup name/value text into setter calls. Changes that
 * affect only this control repaint its rectangle through invalidate. Changes that affect its size
 * or place ask the parent for a new layout through needParentUpdate. Each of these goes through
 * the window's manager and does nothing while manager_ is null.
 */
#include "windowkit/ControlUI.h"

#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

namespace {

// Applies a parsed attribute value; false when the text was not of its kind.
template <typename T, typename Apply>
bool applyParsed(const std::optional<T>& value, Apply apply) {
  if (!value) return false;
  apply(*value);
  return true;
}

}  // namespace

CControlUI::~CControlUI() = default;

const wchar_t* CControlUI::getClass() const { return L"Control"; }

void* CControlUI::getInterface(const std::wstring& name) {
  return name == L"Control" ? this : nullptr;
}

void CControlUI::setText(const std::wstring& text) {
  if (text_ == text) return;
  text_ = text;
  invalidate();
}

void CControlUI::setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  manager_ = manager;
  parent_ = parent;
  // initDone_ makes doInit run once, even when the control is moved to another parent or window
  // later.
  if (init && manager && !initDone_) {
    initDone_ = true;
    doInit();
  }
}

CControlUI* CControlUI::findControlAt(POINT pt) {
  if (!visible_ || !mouseEnabled_ || !PtInRect(&rect_, pt)) return nullptr;
  return this;
}

CControlUI* CControlUI::findFirst(const std::function<bool(CControlUI*)>& match, bool shownOnly) {
  if (shownOnly && !visible_) return nullptr;
  return match(this) ? this : nullptr;
}

CControlUI* CControlUI::findSubControl(const std::wstring& name) {
  // The search includes hidden controls; containers make it depth-first through their children.
  return findFirst([&name](CControlUI* c) { return c->getName() == name; }, false);
}

bool CControlUI::isShown() const {
  if (!visible_) return false;
  const CControlUI* child = this;
  // Each ancestor must be visible and must show the child on the path, so a control in an
  // unselected tab is not shown.
  for (const CControlUI* p = parent_; p; child = p, p = p->parent_)
    if (!p->visible_ || !p->showsChild(child)) return false;
  // The top of the chain must be the window's root, so a subtree that is not attached to it counts
  // as not shown.
  return manager_ && manager_->getRoot() == child;
}

void CControlUI::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // Visibility changes the room siblings get, so the parent lays out again rather than only
  // repainting.
  needParentUpdate();
  if (manager_) manager_->controlStateChanged(this);
}

void CControlUI::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  invalidate();
  if (manager_) manager_->controlStateChanged(this);
}

bool CControlUI::isFocused() const { return manager_ && manager_->getFocus() == this; }

void CControlUI::setFocus() {
  if (manager_) manager_->setFocus(this);
}

HCURSOR CControlUI::getCursor() const { return LoadCursorW(nullptr, IDC_ARROW); }

void CControlUI::setPos(const RECT& rect) { rect_ = rect; }

void CControlUI::setFloat(bool isFloat) {
  if (float_ == isFloat) return;
  float_ = isFloat;
  needParentUpdate();
}

void CControlUI::setFloatPos(const RECT& relative) {
  floatPos_ = relative;
  // A span of zero or less leaves the fixed size alone; a position of 10,20,110,50 gives a fixed
  // size of 100 by 30.
  if (relative.right > relative.left) fixedWidth_ = relative.right - relative.left;
  if (relative.bottom > relative.top) fixedHeight_ = relative.bottom - relative.top;
  needParentUpdate();
}

void CControlUI::setFloatOrigin(int x, int y) {
  // The float box moves but keeps its size: with 10,20,110,50, origin 0,0 gives 0,0,100,30.
  OffsetRect(&floatPos_, x - floatPos_.left, y - floatPos_.top);
  needParentUpdate();
}

void CControlUI::setFixedWidth(int width) {
  // Negative widths are ignored, while the min and max setters below raise them to 0.
  if (width < 0 || fixedWidth_ == width) return;
  fixedWidth_ = width;
  needParentUpdate();
}

void CControlUI::setFixedHeight(int height) {
  if (height < 0 || fixedHeight_ == height) return;
  fixedHeight_ = height;
  needParentUpdate();
}

void CControlUI::setMinWidth(int width) {
  minWidth_ = width < 0 ? 0 : width;
  needParentUpdate();
}

void CControlUI::setMaxWidth(int width) {
  maxWidth_ = width < 0 ? 0 : width;
  needParentUpdate();
}

void CControlUI::setMinHeight(int height) {
  minHeight_ = height < 0 ? 0 : height;
  needParentUpdate();
}

void CControlUI::setMaxHeight(int height) {
  maxHeight_ = height < 0 ? 0 : height;
  needParentUpdate();
}

void CControlUI::setPadding(const RECT& padding) {
  padding_ = padding;
  needParentUpdate();
}

// The available size is ignored; only the fixed size is reported.
SIZE CControlUI::estimateSize(SIZE) { return SIZE{fixedWidth_, fixedHeight_}; }

void CControlUI::setBkColor(UIColor color) {
  bkColor_ = color;
  invalidate();
}

void CControlUI::setBorderColor(UIColor color) {
  borderColor_ = color;
  invalidate();
}

void CControlUI::setFocusBorderColor(UIColor color) {
  focusBorderColor_ = color;
  invalidate();
}

void CControlUI::setBorderSize(int size) {
  borderSize_ = size < 0 ? 0 : size;
  invalidate();
}

bool CControlUI::setBkImage(const std::wstring& image) { return setImage(bkImage_, image); }

bool CControlUI::setDisabledImage(const std::wstring& image) { return setImage(disabledImage_, image); }

bool CControlUI::setImage(ImageRef& image, const std::wstring& text) {
  if (text.empty()) {
    // An empty text clears the image and still answers true.
    image = ImageRef();
  } else {
    std::optional<ImageDescription> description = parseImageDescription(text);
    // A description that fails to parse answers false and leaves the image as it was, without a
    // repaint.
    if (!description) return false;
    image.text = text;
    image.description = std::move(*description);
  }
  invalidate();
  return true;
}

void CControlUI::doPaint(HDC dc, const RECT& paintArea) {
  RECT visible = {};
  if (!IntersectRect(&visible, &paintArea, &rect_)) return;
  // Each step draws over the ones before, so the border ends up on top and the text sits above
  // every image.
  paintBkColor(dc);
  paintBkImage(dc);
  paintStatusImage(dc);
  paintText(dc);
  paintBorder(dc);
}

void CControlUI::paintBkColor(HDC dc) {
  if (bkColor_ && manager_) manager_->renderer().fill(dc, rect_, bkColor_);
}

void CControlUI::paintBkImage(HDC dc) {
  // While disabled, a disabled image takes the place of the background image instead of being
  // drawn over it.
  if (!enabled_ && !disabledImage_.empty()) {
    drawImage(dc, disabledImage_);
    return;
  }
  drawImage(dc, bkImage_);
}

void CControlUI::paintStatusImage(HDC) {}

void CControlUI::paintText(HDC) {}

void CControlUI::paintBorder(HDC dc) {
  if (!manager_ || borderSize_ == 0) return;
  // The focus colour is used only when one is set; otherwise a focused control keeps the plain
  // border colour.
  UIColor color = isFocused() && focusBorderColor_ ? focusBorderColor_ : borderColor_;
  manager_->renderer().frame(dc, rect_, borderSize_, color);
}

bool CControlUI::drawImage(HDC dc, const ImageRef& image) { return drawImage(dc, image, rect_); }

bool CControlUI::drawImage(HDC dc, const ImageRef& image, const RECT& target) {
  // False means nothing was drawn: the image is empty, the control has no window, or the file did
  // not decode. Callers use this to fall back to another image.
  if (image.empty() || !manager_) return false;
  const DecodedImage* decoded = manager_->images().get(image.description.file);
  if (!decoded) return false;
  manager_->renderer().drawImage(dc, *decoded, image.description, target);
  return true;
}

void CControlUI::invalidate() {
  if (manager_) manager_->invalidate(rect_);
}

void CControlUI::needUpdate() {
  if (manager_) manager_->needUpdate();
}

void CControlUI::needParentUpdate() {
  // A size change can move siblings, so the parent lays out again; a control with no parent asks
  // for itself.
  if (parent_) {
    parent_->needUpdate();
  } else {
    needUpdate();
  }
}

void CControlUI::doEvent(TEventUI& e) {
  switch (e.type) {
    case UIEvent::SET_FOCUS:
    case UIEvent::KILL_FOCUS:
      invalidate();
      return;
    default:
      // Events this control does not handle climb to the parent, so an ancestor may handle them
      // instead.
      if (parent_) parent_->doEvent(e);
  }
}

// A disabled control or one that is not shown cannot be activated.
bool CControlUI::activate() { return enabled_ && isShown(); }

void CControlUI::sendNotify(const wchar_t* type, WPARAM wParam, LPARAM lParam) {
  if (manager_) manager_->sendNotify(this, type, wParam, lParam);
}

bool CControlUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  auto box = [&value](auto apply) {
    return applyParsed(parseBox(value), [&](const Box& b) { apply(RECT{b.left, b.top, b.right, b.bottom}); });
  };
  auto number = [&value](auto apply) { return applyParsed(parseInteger(value), apply); };
  auto flag = [&value](auto apply) { return applyParsed(parseBoolean(value), apply); };
  auto color = [&value](auto apply) { return applyParsed(parseColor(value), apply); };

  // Text-valued attributes and names not listed here answer true; only values that fail to parse
  // answer false.
  if (name == L"name") setName(value);
  else if (name == L"text") setText(value);
  else if (name == L"tooltip") setToolTip(value);
  else if (name == L"userdata") setUserData(value);
  else if (name == L"tag") return applyParsed(parseInt32(value), [this](int32_t t) { setTag(t); });
  else if (name == L"visible") return flag([this](bool b) { setVisible(b); });
  else if (name == L"enabled") return flag([this](bool b) { setEnabled(b); });
  else if (name == L"mouse") return flag([this](bool b) { setMouseEnabled(b); });
  else if (name == L"keyboard") return flag([this](bool b) { setKeyboardEnabled(b); });
  else if (name == L"float") return flag([this](bool b) { setFloat(b); });
  else if (name == L"pos") return box([this](const RECT& r) { setFloatPos(r); });
  else if (name == L"padding") return box([this](const RECT& r) { setPadding(r); });
  else if (name == L"width") return number([this](int n) { setFixedWidth(n); });
  else if (name == L"height") return number([this](int n) { setFixedHeight(n); });
  else if (name == L"minwidth") return number([this](int n) { setMinWidth(n); });
  else if (name == L"minheight") return number([this](int n) { setMinHeight(n); });
  else if (name == L"maxwidth") return number([this](int n) { setMaxWidth(n); });
  else if (name == L"maxheight") return number([this](int n) { setMaxHeight(n); });
  else if (name == L"bkcolor") return color([this](UIColor c) { setBkColor(c); });
  else if (name == L"bordercolor") return color([this](UIColor c) { setBorderColor(c); });
  else if (name == L"focusbordercolor") return color([this](UIColor c) { setFocusBorderColor(c); });
  else if (name == L"bordersize") return number([this](int n) { setBorderSize(n); });
  else if (name == L"bkimage") return setBkImage(value);
  else if (name == L"disabledimage") return setDisabledImage(value);
  return true;
}

}  // namespace windowkit
