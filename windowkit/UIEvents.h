#pragma once
// What passes between the window, its controls and the program: the input events the
// window hands a control (CControlUI::doEvent) and the notifications controls send to the
// program (INotifyUI, notify maps).
#include <windows.h>

#include <string>

namespace windowkit {

class CControlUI;

enum class UIEvent {
  MOUSE_ENTER,
  MOUSE_LEAVE,
  MOUSE_MOVING,
  BUTTON_DOWN,
  BUTTON_UP,
  DOUBLE_PRESS,  // the second press of a double click, in place of BUTTON_DOWN
  RIGHT_BUTTON_DOWN,
  RIGHT_BUTTON_UP,
  SCROLL_WHEEL,
  SET_FOCUS,
  KILL_FOCUS,
  KEY_DOWN,
  CHAR,
};

struct TEventUI {
  UIEvent type = UIEvent::MOUSE_MOVING;
  CControlUI* sender = nullptr;  // the control the window gave the event to
  POINT point = {};              // client co-ordinates of the window
  WPARAM wParam = 0;  // KEY_DOWN: the virtual key; CHAR: the character; SCROLL_WHEEL: the delta
  LPARAM lParam = 0;
  WORD keyState = 0;  // MK_ flags of the mouse messages
};

// Notification types the kit's controls send.
inline constexpr wchar_t NOTIFY_WINDOWINIT[] = L"windowinit";
inline constexpr wchar_t NOTIFY_CLICK[] = L"click";
inline constexpr wchar_t NOTIFY_SELECTCHANGED[] = L"selectchanged";
inline constexpr wchar_t NOTIFY_SETFOCUS[] = L"setfocus";
inline constexpr wchar_t NOTIFY_KILLFOCUS[] = L"killfocus";
inline constexpr wchar_t NOTIFY_TABSELECT[] = L"tabselect";     // wParam new index, lParam old
inline constexpr wchar_t NOTIFY_ITEMSELECT[] = L"itemselect";   // wParam new row, lParam old
inline constexpr wchar_t NOTIFY_ITEMCLICK[] = L"itemclick";     // sender: the row
inline constexpr wchar_t NOTIFY_ITEMACTIVATE[] = L"itemactivate";  // double click; sender: the row
inline constexpr wchar_t NOTIFY_TEXTCHANGED[] = L"textchanged";
inline constexpr wchar_t NOTIFY_RETURN[] = L"return";  // Enter typed into an edit
// Sent by controls that choose to (the kit's own controls do not): a program's control
// sends them from its doEvent on MOUSE_ENTER and MOUSE_LEAVE.
inline constexpr wchar_t NOTIFY_MOUSEENTER[] = L"mouseenter";
inline constexpr wchar_t NOTIFY_MOUSELEAVE[] = L"mouseleave";

struct TNotifyUI {
  std::wstring type;
  CControlUI* sender = nullptr;
  POINT point = {};  // the mouse in client co-ordinates when it was sent
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

}  // namespace windowkit
