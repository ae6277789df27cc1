/*
 * Keeps one notification-area record and sends it to the shell through call, which uses the
 * TrayCall set by setCall when there is one and Shell_NotifyIconW otherwise. add rebuilds the
 * whole record and marks the icon added only when the shell accepts it. showBalloon and remove do
 * nothing until then, and the destructor removes an added icon.
 */
#include "ui/TrayIcon.h"

#include "base/portable/FixedText.h"
#include "ui/portable/WindowAction.h"

namespace ui {

TrayIcon::~TrayIcon() { remove(); }

BOOL TrayIcon::call(DWORD message) { return call_ ? call_(message, &data_) : Shell_NotifyIconW(message, &data_); }

bool TrayIcon::add(HWND window, HICON icon, UINT callbackMessage, const std::wstring& tip) {
  data_ = {};
  data_.cbSize = sizeof(data_);
  data_.hWnd = window;
  data_.uID = 0;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = icon;
  base::copyToField(data_.szTip, tip);
  added_ = call(NIM_ADD) != FALSE;
  return added_;
}

void TrayIcon::showBalloon(const std::wstring& text, const std::wstring& title) {
  if (!added_) return;
  data_.uFlags = BALLOON_RECORD_FLAGS;
  base::copyToField(data_.szInfo, text.substr(0, BALLOON_TEXT_MAX_CHARS));
  base::copyToField(data_.szInfoTitle, title.substr(0, BALLOON_TITLE_MAX_CHARS));
  data_.dwInfoFlags = BALLOON_ICON_INFO;
  data_.uTimeout = BALLOON_TIMEOUT_MS;
  call(NIM_MODIFY);
}

void TrayIcon::remove() {
  if (!added_) return;
  call(NIM_DELETE);
  added_ = false;
}

}  // namespace ui
