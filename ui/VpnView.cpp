#include "ui/VpnView.h"

#include "core/Language.h"
#include "windowkit/KitResources.h"

namespace ui {

namespace {
constexpr WORD IDI_APP_ICON = 102;
}  // namespace

CVpnView::CVpnView() {
  commandQueue = &core::CommandQueue::getInstance();
  core::Language::getInstance();
  appState = &core::AppState::getInstance();
  appState->setObserver(this);
}

CVpnView::~CVpnView() {
  // The store outlives the window: it must not call a destroyed listener.
  appState->setObserver(nullptr);
}

const wchar_t* CVpnView::windowClassName() const { return L"VPNWndUI"; }

std::wstring CVpnView::skinFolder() const { return L""; }

std::wstring CVpnView::skinFile() const { return L"view.xml"; }

void CVpnView::onWindowInit() {
  HWND hwnd = getHWND();
  SetWindowTextW(hwnd, L"TITLE");
  HICON icon = LoadIconW(windowkit::instance(), MAKEINTRESOURCEW(IDI_APP_ICON));
  if (icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

LRESULT CVpnView::onWindowClose(UINT, WPARAM, LPARAM, bool& handled) {
  // The window outlives the loop: it is destroyed with this object, after the
  // dispatcher has stopped, so a worker's reply sent during shut-down still finds it.
  showWindow(false);
  PostQuitMessage(0);
  handled = true;
  return 0;
}

void CVpnView::onDataChanged(int code) {
  // Posted, not sent: the notice is ignored, and a worker must never wait on a UI
  // thread that may itself be waiting for that worker. No window yet: nothing to tell
  // (a null window would post to the calling thread instead).
  HWND hwnd = getHWND();
  if (hwnd) PostMessageW(hwnd, MSG_DATA_CHANGED, static_cast<WPARAM>(code), 0);
}

}  // namespace ui
