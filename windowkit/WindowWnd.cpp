/*
 * Binds an HWND to its CWindowWnd. create passes the object as the creation parameter, and
 * windowProc stores it in GWLP_USERDATA on WM_NCCREATE and clears it on WM_NCDESTROY. Every
 * message in between goes to the virtual handleMessage. Exceptions from handlers are stored and
 * raised again by create once CreateWindowExW has returned. The show, centre, resize and close
 * helpers do nothing once the window is gone.
 */
#include "windowkit/WindowWnd.h"

#include "windowkit/KitResources.h"
#include "windowkit/MessageLoop.h"

namespace windowkit {

CWindowWnd::~CWindowWnd() {
  HWND hwnd = hwnd_;
  // A window already destroyed, with hwnd_ cleared on WM_NCDESTROY, leaves nothing to do.
  if (!hwnd || !IsWindow(hwnd)) return;
  // Detach first: the messages DestroyWindow sends must not reach this half-destroyed
  // object.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  DestroyWindow(hwnd);
}

bool CWindowWnd::registerWindowClass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = classStyle();
  wc.lpfnWndProc = &CWindowWnd::windowProc;
  wc.hInstance = instance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = windowClassName();
  // A class that is already registered counts as success, so every window of the class name shares
  // one registration; the existing class keeps the style and procedure it was registered with.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x,
                        int y, int cx, int cy, HMENU menu) {
  // One object owns at most one window: a second create while hwnd_ is set returns nullptr.
  if (hwnd_ || !registerWindowClass()) return nullptr;
  HWND hwnd = CreateWindowExW(exStyle, windowClassName(), name, style, x, y, cx, cy, parent, menu,
                              instance(), this);
  // Raised only after CreateWindowExW has returned, so the exception does not unwind through the
  // system's call into windowProc.
  rethrowCallbackException();
  return hwnd;
}

void CWindowWnd::showWindow(bool show, bool takeFocus) {
  if (!IsWindow(hwnd_)) return;
  ShowWindow(hwnd_, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::centerWindow() {
  if (!IsWindow(hwnd_)) return;
  RECT window = {};
  GetWindowRect(hwnd_, &window);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT area = monitor.rcWork;
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  // A visible owner replaces the work area as the rectangle to centre on; a hidden or absent owner
  // leaves the monitor's work area.
  if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  int x = (area.left + area.right - width) / 2;
  int y = (area.top + area.bottom - height) / 2;
  // Keep the whole window on the work area when it fits there.
  if (x + width > monitor.rcWork.right) x = monitor.rcWork.right - width;
  if (y + height > monitor.rcWork.bottom) y = monitor.rcWork.bottom - height;
  if (x < monitor.rcWork.left) x = monitor.rcWork.left;
  if (y < monitor.rcWork.top) y = monitor.rcWork.top;
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::resizeClient(int cx, int cy) {
  if (!IsWindow(hwnd_)) return;
  RECT rect = {0, 0, cx, cy};
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  // Grows the rectangle by the frame, caption and menu bar of the current styles, so the outer
  // size passed on gives a client area of exactly cx by cy.
  AdjustWindowRectEx(&rect, style, GetMenu(hwnd_) != nullptr, exStyle);
  SetWindowPos(hwnd_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::close(UINT result) {
  // Posted, not sent, so the close is handled after the current message returns; result travels as
  // the wParam of WM_CLOSE.
  if (IsWindow(hwnd_)) PostMessageW(hwnd_, WM_CLOSE, result, 0);
}

LRESULT CWindowWnd::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  // WM_NCCREATE is the first message carrying the creation parameter; messages before it find no
  // pointer in GWLP_USERDATA and get default processing.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<CWindowWnd*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->handleMessage(message, wParam, lParam);
  } catch (...) {
    // Kept rather than let through the system's frames; create raises it again.
    storeCallbackException(std::current_exception());
    // A failure while the window is being made fails its creation.
    if (message == WM_NCCREATE) result = FALSE;
    if (message == WM_CREATE) result = -1;
  }
  // WM_NCDESTROY is the last message, so the pointer is cleared first and no later message reaches
  // the object; onFinalMessage comes after hwnd_ is already nullptr.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->onFinalMessage(hwnd);
  }
  return result;
}

}  // namespace windowkit
