#include "windowkit/ButtonUI.h"

#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

CButtonUI::CButtonUI() { setTextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

const wchar_t* CButtonUI::getClass() const { return L"Button"; }

void* CButtonUI::getInterface(const std::wstring& name) {
  return name == L"Button" ? this : CLabelUI::getInterface(name);
}

UINT CButtonUI::getButtonState() const {
  UINT state = state_;
  if (isFocused()) state |= UISTATE_FOCUSED;
  if (!isEnabled()) state |= UISTATE_DISABLED;
  return state;
}

void CButtonUI::setState(UINT state) {
  if (state_ == state) return;
  state_ = state;
  invalidate();
}

void CButtonUI::setHotTextColor(UIColor color) {
  hotTextColor_ = color;
  invalidate();
}

void CButtonUI::setPushedTextColor(UIColor color) {
  pushedTextColor_ = color;
  invalidate();
}

void CButtonUI::setFocusedTextColor(UIColor color) {
  focusedTextColor_ = color;
  invalidate();
}

void CButtonUI::setHotBkColor(UIColor color) {
  hotBkColor_ = color;
  invalidate();
}

bool CButtonUI::activate() {
  if (!CLabelUI::activate()) return false;
  sendNotify(NOTIFY_CLICK);
  return true;
}

void CButtonUI::doEvent(TEventUI& e) {
  switch (e.type) {
    case UIEvent::MOUSE_ENTER:
      if (isEnabled()) setState(state_ | UISTATE_HOT);
      return;
    case UIEvent::MOUSE_LEAVE:
      setState(state_ & ~UISTATE_HOT);
      return;
    case UIEvent::BUTTON_DOWN:
    case UIEvent::DOUBLE_PRESS:
      if (isEnabled() && PtInRect(&rect_, e.point)) setState(state_ | UISTATE_PUSHED | UISTATE_CAPTURED);
      return;
    case UIEvent::MOUSE_MOVING:
      if (state_ & UISTATE_CAPTURED) {
        setState(PtInRect(&rect_, e.point) ? (state_ | UISTATE_PUSHED) : (state_ & ~UISTATE_PUSHED));
        return;
      }
      break;
    case UIEvent::BUTTON_UP:
      if (state_ & UISTATE_CAPTURED) {
        bool inside = PtInRect(&rect_, e.point) != FALSE;
        setState(state_ & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
        if (inside) activate();
        return;
      }
      break;
    case UIEvent::KEY_DOWN:
      if (e.wParam == VK_SPACE || e.wParam == VK_RETURN) {
        activate();
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::doEvent(e);
}

void CButtonUI::paintStatusImage(HDC dc) {
  if (!isEnabled()) {
    // The disabled image stands in for the background; without one the normal image shows.
    if (getDisabledImage().empty()) drawImage(dc, normalImage_);
    return;
  }
  if ((state_ & UISTATE_HOT) && hotBkColor_ && manager_) manager_->renderer().fill(dc, rect_, hotBkColor_);
  UINT state = getButtonState();
  if ((state & UISTATE_PUSHED) && drawImage(dc, pushedImage_)) return;
  if ((state & UISTATE_HOT) && drawImage(dc, hotImage_)) return;
  if ((state & UISTATE_FOCUSED) && drawImage(dc, focusedImage_)) return;
  drawImage(dc, normalImage_);
}

UIColor CButtonUI::stateTextColor() const {
  UINT state = getButtonState();
  if (state & UISTATE_DISABLED) return effectiveTextColor(false);
  if ((state & UISTATE_PUSHED) && pushedTextColor_) return pushedTextColor_;
  if ((state & UISTATE_HOT) && hotTextColor_) return hotTextColor_;
  if ((state & UISTATE_FOCUSED) && focusedTextColor_) return focusedTextColor_;
  return effectiveTextColor(true);
}

void CButtonUI::paintText(HDC dc) {
  if (getText().empty()) return;
  drawText(dc, textRect(), getText(), stateTextColor());
}

bool CButtonUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"normalimage") return setNormalImage(value);
  if (name == L"hotimage") return setHotImage(value);
  if (name == L"pushedimage") return setPushedImage(value);
  if (name == L"focusedimage") return setFocusedImage(value);
  if (name == L"hottextcolor" || name == L"pushedtextcolor" || name == L"focusedtextcolor" ||
      name == L"hotbkcolor") {
    std::optional<uint32_t> color = parseColor(value);
    if (!color) return false;
    if (name == L"hottextcolor") setHotTextColor(*color);
    if (name == L"pushedtextcolor") setPushedTextColor(*color);
    if (name == L"focusedtextcolor") setFocusedTextColor(*color);
    if (name == L"hotbkcolor") setHotBkColor(*color);
    return true;
  }
  return CLabelUI::setAttribute(name, value);
}

}  // namespace windowkit
