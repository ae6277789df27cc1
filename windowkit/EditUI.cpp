/*
 * An edit box that paints its text like a label while idle and, while focused, lays a native EDIT
 * child window over its text rectangle. Gaining focus opens the child with the current text, font,
 * password, read-only and length settings. Losing focus, being destroyed or being found hidden by
 * syncNativeWindow copies the child's text back and retires it. While the child is open, its
 * EN_CHANGE commands update the label text and send a text-changed notification, and its colour
 * messages are answered from nativeBkColor_. takingNativeText_ keeps setText from writing the
 * child's own text back into it.
 */
#include "windowkit/EditUI.h"

#include "windowkit/NativeEdit.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

CEditUI::CEditUI() { setTextStyle(DT_LEFT | DT_VCENTER | DT_SINGLELINE); }

CEditUI::~CEditUI() { closeNative(); }

const wchar_t* CEditUI::getClass() const { return L"Edit"; }

void* CEditUI::getInterface(const std::wstring& name) {
  return name == L"Edit" ? this : CLabelUI::getInterface(name);
}

HCURSOR CEditUI::getCursor() const { return LoadCursorW(nullptr, IDC_IBEAM); }

HWND CEditUI::getNativeWindow() const { return native_ ? native_->window() : nullptr; }

void CEditUI::setText(const std::wstring& text) {
  CLabelUI::setText(text);
  // Skipped while the text is being taken from the child, and when the texts already match.
  if (native_ && !takingNativeText_ && native_->text() != text) native_->setText(text);
}

void CEditUI::setPasswordMode(bool password) {
  if (password_ == password) return;
  password_ = password;
  // A password char of 0 turns masking off in the open child.
  if (native_) native_->setPasswordChar(password ? PASSWORD_CHAR : 0);
  invalidate();
}

void CEditUI::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (native_) SendMessageW(native_->window(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void CEditUI::setMaxChars(int count) {
  // Non-positive counts are ignored and the previous limit stays.
  if (count <= 0) return;
  maxChars_ = count;
  if (native_) SendMessageW(native_->window(), EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
}

void CEditUI::setPlaceholder(const std::wstring& text) {
  placeholder_ = text;
  invalidate();
}

void CEditUI::setPlaceholderColor(UIColor color) {
  placeholderColor_ = color;
  invalidate();
}

void CEditUI::setNativeBkColor(UIColor color) {
  nativeBkColor_ = color;
  // The brush is dropped so the next colour message makes one in the new colour.
  nativeBrush_.reset();
}

RECT CEditUI::nativeRect() {
  RECT rect = textRect();
  // A one-line EDIT draws at its top: centre a line-high child in the text rectangle.
  int line = manager_->fonts().metrics(manager_->fonts().get(getFont())).tmHeight + 2;
  int height = rect.bottom - rect.top;
  if (line < height) {
    rect.top += (height - line) / 2;
    rect.bottom = rect.top + line;
  }
  return rect;
}

void CEditUI::openNative() {
  // Does nothing when already open, outside a window, or when the window has no native handle yet.
  if (native_ || !manager_ || !manager_->getPaintWindow()) return;
  NativeEdit::Options options;
  options.rect = nativeRect();
  options.font = manager_->fonts().get(getFont());
  options.text = getText();
  options.password = password_;
  options.passwordChar = PASSWORD_CHAR;
  options.readOnly = readOnly_;
  options.maxChars = maxChars_;
  options.selectAll = selectAllOnFocus_;
  native_ = NativeEdit::open(*manager_, options);
  // Registers as a host only when the child opened. The invalidate makes paintText stop drawing
  // over it.
  if (native_) manager_->addNativeWindowHost(this);
  invalidate();
}

void CEditUI::closeNative() {
  if (!native_) return;
  // The text is copied back before retire, under the guard, so setText does not push it into the
  // closing child. No text-changed notification is sent here.
  takingNativeText_ = true;
  CLabelUI::setText(native_->text());
  takingNativeText_ = false;
  if (manager_) manager_->removeNativeWindowHost(this);
  native_->retire();
  native_ = nullptr;
  invalidate();
}

void CEditUI::syncNativeWindow() {
  if (!native_) return;
  // A control that is no longer shown, for example on a tab that was deselected, loses its child.
  if (!isShown()) {
    closeNative();
    return;
  }
  native_->move(nativeRect());
}

bool CEditUI::childMessage(HWND child, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // Messages from other children, and commands other than EN_CHANGE, return false so others can
  // handle them.
  if (!native_ || child != native_->window()) return false;
  if (message == WM_COMMAND) {
    if (HIWORD(wParam) != EN_CHANGE) return false;
    takingNativeText_ = true;
    CLabelUI::setText(native_->text());
    takingNativeText_ = false;
    sendNotify(NOTIFY_TEXTCHANGED);
    result = 0;
    return true;
  }
  // WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC (read-only): the edit's colours.
  HDC dc = reinterpret_cast<HDC>(wParam);
  // The brush is created lazily and kept until the colour changes or the control is destroyed.
  if (!nativeBrush_) nativeBrush_.reset(CreateSolidBrush(toColorRef(nativeBkColor_)));
  SetBkColor(dc, toColorRef(nativeBkColor_));
  SetTextColor(dc, toColorRef(effectiveTextColor(true)));
  result = reinterpret_cast<LRESULT>(nativeBrush_.get());
  return true;
}

void CEditUI::doEvent(TEventUI& e) {
  switch (e.type) {
    // Focus changes are consumed here and are not passed on to the label.
    case UIEvent::SET_FOCUS:
      openNative();
      return;
    case UIEvent::KILL_FOCUS:
      closeNative();
      return;
    case UIEvent::KEY_DOWN:
      // Enter is consumed as a return notification. Every other key goes on to the label.
      if (e.wParam == VK_RETURN) {
        sendNotify(NOTIFY_RETURN);
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::doEvent(e);
}

void CEditUI::paintText(HDC dc) {
  if (native_) return;  // the native child draws while the user types
  const std::wstring& text = getText();
  if (text.empty()) {
    // The placeholder shows only for empty text in an unfocused edit, drawn in its own colour.
    if (!placeholder_.empty() && !isFocused()) drawText(dc, textRect(), placeholder_, placeholderColor_);
    return;
  }
  UIColor color = effectiveTextColor(isEnabled());
  if (password_) {
    // One PASSWORD_CHAR is drawn per UTF-16 unit, so "abc" shows three.
    drawText(dc, textRect(), std::wstring(text.size(), PASSWORD_CHAR), color);
  } else {
    drawText(dc, textRect(), text, color);
  }
}

bool CEditUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"password" || name == L"readonly") {
    std::optional<bool> on = parseBoolean(value);
    if (!on) return false;
    if (name == L"password") setPasswordMode(*on);
    else setReadOnly(*on);
    return true;
  }
  if (name == L"maxchar") {
    std::optional<int> count = parseInteger(value);
    // Here a non-positive count is rejected, so the builder reports it, whereas setMaxChars would
    // silently ignore it.
    if (!count || *count <= 0) return false;
    setMaxChars(*count);
    return true;
  }
  if (name == L"tipvalue") {
    // Any string is accepted, and an empty one clears the placeholder.
    setPlaceholder(value);
    return true;
  }
  if (name == L"tipvaluecolor" || name == L"nativebkcolor") {
    std::optional<uint32_t> color = parseColor(value);
    if (!color) return false;
    if (name == L"tipvaluecolor") setPlaceholderColor(*color);
    else setNativeBkColor(*color);
    return true;
  }
  return CLabelUI::setAttribute(name, value);
}

}  // namespace windowkit
