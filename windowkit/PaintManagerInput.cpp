// The paint manager's input: mouse messages turned into control events (hover, press with
// capture, release, double click, wheel), the keyboard to the focused control, Tab focus,
// the caption strip and tooltips.
#include <windowsx.h>

#include "windowkit/MultiLanguage.h"
#include "windowkit/PaintManagerUI.h"

namespace windowkit {

namespace {

// Client co-ordinates from a mouse message; the signed macros keep the negative values that a
// captured mouse outside the window produces.
POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Controls over which the caption strip does not drag: the user clicks or types there.
bool takesCaptionClicks(CControlUI* control) {
  return control && (control->getInterface(L"Button") || control->getInterface(L"Edit") ||
                     control->getInterface(L"Text"));
}

}  // namespace

// Builds an event and hands it straight to the control. keyState carries the low word of the mouse
// message's wParam.
void CPaintManagerUI::sendEvent(CControlUI* control, UIEvent type, POINT pt, WPARAM wParam, WORD keyState) {
  TEventUI e;
  e.type = type;
  e.sender = control;
  e.point = pt;
  e.wParam = wParam;
  e.keyState = keyState;
  control->event(e);
}

void CPaintManagerUI::trackMouse() {
  TRACKMOUSEEVENT track = {};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE | TME_HOVER;
  track.hwndTrack = window_;
  track.dwHoverTime = HOVER_DEFAULT;
  // Asked again on every move: the hover time then counts from the last move.
  TrackMouseEvent(&track);
}

void CPaintManagerUI::setHover(CControlUI* control, POINT pt) {
  if (control == hover_) return;
  tooltip_.hide();
  // The new hover is stored before the leave goes out, so a leave handler already sees the new
  // control as hovered.
  CControlUI* left = hover_;
  hover_ = control;
  if (left) sendEvent(left, UIEvent::MOUSE_LEAVE, pt);
  // The leave may have changed the tree; only a control still hovered enters.
  if (control && hover_ == control) sendEvent(control, UIEvent::MOUSE_ENTER, pt);
}

void CPaintManagerUI::showToolTip() {
  if (!hover_ || hover_->getToolTip().empty()) return;
  POINT cursor = {};
  GetCursorPos(&cursor);
  tooltip_.show(window_, windowkit::resolveLanguageTokens(hover_->getToolTip()), cursor);
}

// Walks up from the clicked control, starting with itself, to the first one that takes Tab stops
// and is enabled and keyboard-enabled. Null means the focus is cleared.
CControlUI* CPaintManagerUI::focusTargetFor(CControlUI* control) const {
  for (CControlUI* c = control; c; c = c->getParent())
    if (c->wantsTabStop() && c->isEnabled() && c->isKeyboardEnabled()) return c;
  return nullptr;
}

void CPaintManagerUI::setFocus(CControlUI* control) {
  if (control == focus_) return;
  // A hidden or disabled control can't take focus; null is accepted and clears the focus.
  if (control && (!control->isShown() || !control->isEnabled())) return;
  changingFocus_ = true;
  // A native child (an edit typing) gives the keyboard back to the window first.
  HWND keyboard = GetFocus();
  if (window_ && keyboard && IsChild(window_, keyboard)) SetFocus(window_);
  CControlUI* old = focus_;
  focus_ = control;
  if (old) {
    sendEvent(old, UIEvent::KILL_FOCUS, lastMouse_);
    sendNotify(old, NOTIFY_KILLFOCUS);
  }
  // focus_ is checked again because the kill-focus handlers may have moved the focus elsewhere.
  if (control && focus_ == control) {
    sendEvent(control, UIEvent::SET_FOCUS, lastMouse_);
    sendNotify(control, NOTIFY_SETFOCUS);
  }
  changingFocus_ = false;
}

void CPaintManagerUI::moveFocus(bool forward) {
  if (!root_) return;
  std::vector<CControlUI*> stops;
  root_->findFirst(
      [&stops](CControlUI* c) {
        // Collects every visible, enabled, keyboard-enabled tab stop in tree order; returning
        // false keeps the search going through all controls.
        if (c->wantsTabStop() && c->isVisible() && c->isEnabled() && c->isKeyboardEnabled()) stops.push_back(c);
        return false;
      },
      true);
  if (stops.empty()) return;
  int count = static_cast<int>(stops.size());
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (stops[static_cast<size_t>(i)] == focus_) at = i;
  // With no focused stop, forward starts at the first stop and backward at the last. Otherwise the
  // index wraps: with 3 stops, going backward from index 0 gives (0+2)%3 = 2.
  int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
  setFocus(stops[static_cast<size_t>(next)]);
}

LRESULT CPaintManagerUI::captionHitTest(POINT client) {
  RECT area = {};
  GetClientRect(window_, &area);
  // The strip spans from caption_.left to caption_.right pixels short of the right edge. For
  // example, a 400-wide client with caption {0,0,100,30} drags over x 0..299 and y 0..29.
  bool inStrip = client.x >= caption_.left && client.x < area.right - caption_.right && client.y >= caption_.top &&
                 client.y < caption_.bottom;
  // HTCAPTION lets the system drag the window; HTCLIENT leaves the point to the controls.
  if (!inStrip || takesCaptionClicks(findControlAt(client))) return HTCLIENT;
  return HTCAPTION;
}

bool CPaintManagerUI::handleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      POINT pt = pointOf(lParam);
      lastMouse_ = pt;
      trackMouse();
      setHover(findControlAt(pt), pt);
      // While a control is pressed it gets every move, even with the mouse over another control.
      if (pressed_) {
        sendEvent(pressed_, UIEvent::MOUSE_MOVING, pt, 0, LOWORD(wParam));
      } else if (hover_) {
        sendEvent(hover_, UIEvent::MOUSE_MOVING, pt, 0, LOWORD(wParam));
      }
      return true;
    }
    case WM_MOUSELEAVE:
    case WM_NCMOUSEMOVE:
      tooltip_.hide();
      // A pressed control keeps the hover until the button is released.
      if (!pressed_) setHover(nullptr, lastMouse_);
      // WM_NCMOUSEMOVE returns false so the default handling still runs.
      return message == WM_MOUSELEAVE;
    case WM_MOUSEHOVER:
      showToolTip();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt = pointOf(lParam);
      lastMouse_ = pt;
      CControlUI* target = findControlAt(pt);
      // Focus moves before the press is sent, so the press arrives with the focus already settled.
      setFocus(focusTargetFor(target));
      // The focus change may have removed the control (it is deleted later, not now).
      if (!target || !target->isShown()) return true;
      pressed_ = target;
      // Capture keeps moves and the release coming to this window when the mouse leaves it.
      SetCapture(window_);
      sendEvent(target, message == WM_LBUTTONDBLCLK ? UIEvent::DOUBLE_PRESS : UIEvent::BUTTON_DOWN, pt, 0,
                LOWORD(wParam));
      return true;
    }
    case WM_LBUTTONUP: {
      POINT pt = pointOf(lParam);
      lastMouse_ = pt;
      CControlUI* released = pressed_;
      pressed_ = nullptr;
      // The release goes to the pressed control wherever the mouse is now; nothing is sent if no
      // press was recorded.
      if (GetCapture() == window_) ReleaseCapture();
      if (released) sendEvent(released, UIEvent::BUTTON_UP, pt, 0, LOWORD(wParam));
      return true;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the pressed control is released outside itself.
      if (pressed_ && reinterpret_cast<HWND>(lParam) != window_) {
        CControlUI* released = pressed_;
        pressed_ = nullptr;
        sendEvent(released, UIEvent::BUTTON_UP, POINT{-1, -1});
      }
      return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      POINT pt = pointOf(lParam);
      lastMouse_ = pt;
      if (CControlUI* target = findControlAt(pt))
        sendEvent(target, message == WM_RBUTTONDOWN ? UIEvent::RIGHT_BUTTON_DOWN : UIEvent::RIGHT_BUTTON_UP, pt,
                  0, LOWORD(wParam));
      return true;
    }
    case WM_MOUSEWHEEL: {
      POINT pt = pointOf(lParam);  // screen co-ordinates
      ScreenToClient(window_, &pt);
      if (CControlUI* target = findControlAt(pt))
        sendEvent(target, UIEvent::SCROLL_WHEEL, pt, wParam, LOWORD(wParam));
      return true;
    }
    case WM_SETCURSOR: {
      // Outside the client area the system goes on choosing the cursor.
      if (LOWORD(lParam) != HTCLIENT) return false;
      POINT pt = {};
      GetCursorPos(&pt);
      ScreenToClient(window_, &pt);
      CControlUI* control = findControlAt(pt);
      SetCursor(control ? control->getCursor() : LoadCursorW(nullptr, IDC_ARROW));
      return true;
    }
    default:
      return false;
  }
}

bool CPaintManagerUI::handleKeyboard(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        // With Shift held (the key state's high bit) the focus moves backward.
        moveFocus((GetKeyState(VK_SHIFT) & 0x8000) == 0);
        return true;
      }
      // Keys other than Tab go only to the focused control, and they are consumed even when
      // nothing has focus.
      if (focus_) sendEvent(focus_, UIEvent::KEY_DOWN, lastMouse_, wParam);
      return true;
    case WM_CHAR:
      if (focus_) sendEvent(focus_, UIEvent::CHAR, lastMouse_, wParam);
      return true;
    default:
      return false;
  }
}

}  // namespace windowkit
