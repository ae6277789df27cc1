/*
 * Gives a label button behaviour: it tracks hot, pushed and captured bits in state_ from mouse
 * events, and turns a completed press, or Space or Enter, into a click notification through
 * activate. getButtonState adds the focused and disabled bits, which are read live and never
 * stored. Painting uses the combined state twice: paintStatusImage picks one state image and
 * paintText picks the text and colour through shownText and firstStateStyle. setAttribute handles
 * the button's own image, text and colour attributes and passes every other name to the label.
 */
#include "windowkit/ButtonUI.h"

#include <utility>

#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

CButtonUI::CButtonUI() { setTextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

const wchar_t* CButtonUI::getClass() const { return L"Button"; }

void* CButtonUI::getInterface(const std::wstring& name) {
  return name == L"Button" ? this : CLabelUI::getInterface(name);
}

UINT CButtonUI::getButtonState() const {
  // Start from the stored mouse bits; focus and enabled state are asked for each time, so they
  // cannot go stale in state_.
  UINT state = state_;
  if (isFocused()) state |= UISTATE_FOCUSED;
  if (!isEnabled()) state |= UISTATE_DISABLED;
  return state;
}

void CButtonUI::setState(UINT state) {
  // An unchanged state returns early, so repeated mouse moves inside the button do not repaint it.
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
  // A click is sent only when the base class accepts the activation.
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
      // Capturing makes later moves and the release belong to this press, even when the pointer
      // leaves the button.
      if (isEnabled() && PtInRect(&rect_, e.point)) setState(state_ | UISTATE_PUSHED | UISTATE_CAPTURED);
      return;
    case UIEvent::MOUSE_MOVING:
      if (state_ & UISTATE_CAPTURED) {
        // While captured, pushed follows the pointer: dragging out clears it and dragging back in
        // sets it again.
        setState(PtInRect(&rect_, e.point) ? (state_ | UISTATE_PUSHED) : (state_ & ~UISTATE_PUSHED));
        return;
      }
      break;
    case UIEvent::BUTTON_UP:
      if (state_ & UISTATE_CAPTURED) {
        bool inside = PtInRect(&rect_, e.point) != FALSE;
        // The bits are cleared before activate runs, so the click handler already sees the button
        // released.
        setState(state_ & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
        // A press released outside gives no click: press inside, drag out, release, and inside is
        // false.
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
  // The hot fill is drawn before any image, so an image drawn over it may let the fill show
  // through.
  if ((state_ & UISTATE_HOT) && hotBkColor_ && manager_) manager_->renderer().fill(dc, rect_, hotBkColor_);
  UINT state = getButtonState();
  // drawImage answers false for an empty or undecoded image, so each state falls through to the
  // next. Hot and focused with no hot image shows the focused image.
  if ((state & UISTATE_PUSHED) && drawImage(dc, pushedImage_)) return;
  if ((state & UISTATE_HOT) && drawImage(dc, hotImage_)) return;
  if ((state & UISTATE_FOCUSED) && drawImage(dc, focusedImage_)) return;
  drawImage(dc, normalImage_);
}

void CButtonUI::setNormalText(const std::wstring& text) {
  normalText_ = text;
  setText(text);
}

std::optional<CButtonUI::StateStyle> CButtonUI::firstStateStyle(UINT state, bool withText) const {
  const std::pair<UINT, StateStyle> styles[] = {{UISTATE_PUSHED, {pushedTextColor_, &pushedText_}},
                                                {UISTATE_HOT, {hotTextColor_, &hotText_}},
                                                {UISTATE_FOCUSED, {focusedTextColor_, &focusedText_}}};
  // The order of styles is the precedence: a pushed colour wins over a hot one, and hot wins over
  // focused.
  for (const auto& [bit, style] : styles)
    if ((state & bit) && style.color && (!withText || !style.text->empty())) return style;
  return std::nullopt;
}

CButtonUI::ShownText CButtonUI::shownText(UINT state) const {
  bool enabled = isEnabled();
  // The colour starts as the plain or disabled colour; a state style below may replace it.
  ShownText shown{enabled || disabledText_.empty() ? getText() : disabledText_, effectiveTextColor(enabled)};
  if (std::optional<StateStyle> style = firstStateStyle(state, false)) {
    shown.color = style->color;
    if (!style->text->empty()) shown.text = *style->text;
  }
  return shown;
}

void CButtonUI::paintText(HDC dc) {
  // An empty plain text paints nothing, even when a state text is set.
  if (getText().empty()) return;
  ShownText shown = shownText(getButtonState());
  drawText(dc, textRect(), shown.text, shown.color);
}

bool CButtonUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"normalimage") return setNormalImage(value);
  if (name == L"hotimage") return setHotImage(value);
  if (name == L"pushedimage") return setPushedImage(value);
  if (name == L"focusedimage") return setFocusedImage(value);
  const std::pair<const wchar_t*, std::wstring*> texts[] = {{L"normaltext", &normalText_},
                                                            {L"hottext", &hotText_},
                                                            {L"pushedtext", &pushedText_},
                                                            {L"focusedtext", &focusedText_},
                                                            {L"disabledtext", &disabledText_}};
  for (const auto& [attribute, text] : texts) {
    if (name != attribute) continue;
    *text = value;
    return true;
  }
  if (name == L"hottextcolor" || name == L"pushedtextcolor" || name == L"focusedtextcolor" ||
      name == L"hotbkcolor") {
    // A colour that fails to parse answers false and changes no colour.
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
