#pragma once
// The window's icon in the notification area: added once the window exists, given a
// balloon when a connection comes up or ends, and removed when the process ends.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

namespace ui {

// Shell_NotifyIconW, or what a test puts in its place.
using TrayCall = std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)>;

// The shell's text fields: the balloon text and its title, with their terminating NUL.
constexpr size_t BALLOON_TEXT_MAX_CHARS = 255;
constexpr size_t BALLOON_TITLE_MAX_CHARS = 63;

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  void setCall(TrayCall call) { call_ = std::move(call); }
  // Adds the icon (message, icon and tip); false when the shell refused it.
  bool add(HWND window, HICON icon, UINT callbackMessage, const std::wstring& tip);
  // A balloon with the information icon, shown for 3 s; texts cut to the fields.
  void showBalloon(const std::wstring& text, const std::wstring& title);
  void remove();
  bool isAdded() const { return added_; }
  const NOTIFYICONDATAW& record() const { return data_; }

 private:
  BOOL call(DWORD message);

  NOTIFYICONDATAW data_ = {};
  bool added_ = false;
  TrayCall call_;
};

}  // namespace ui
