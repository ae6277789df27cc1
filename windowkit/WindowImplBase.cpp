/*
 * Ties a CWindowWnd to a paint manager built from its skin. WM_CREATE builds the skin and fails
 * creation when it cannot, then calls onWindowInit and postWindowInit. Other messages pass through
 * the subclass hooks, then the manager, then default processing. The window registers itself as
 * notifier and message filter of its own manager. Its notify map adds a close-on-click rule for
 * the close button.
 */
#include "windowkit/WindowImplBase.h"

#include <windowsx.h>

namespace windowkit {

namespace {
// The close button's name in every skin.
const wchar_t CLOSE_BUTTON_NAME[] = L"closebtn";
// wParam of the WM_CLOSE that the close button posts.
constexpr UINT CLOSE_BUTTON_RESULT = 1;
}  // namespace

const NotifyMapEntry WindowImplBase::NOTIFY_ENTRIES[] = {
    {NOTIFY_CLICK, nullptr, notifyHandler(&WindowImplBase::onClick)},
    {nullptr, nullptr, nullptr},
};

// Names CNotifyPump's map as the base of this window's map.
const NotifyMap WindowImplBase::NOTIFY_MAP = {&CNotifyPump::NOTIFY_MAP, NOTIFY_ENTRIES};

WindowImplBase::~WindowImplBase() {
  // The controls go while the window still exists: they destroy their child windows.
  manager_.reset();
}

CControlUI* WindowImplBase::findControl(const std::wstring& name) const {
  return manager_ ? manager_->findControl(name) : nullptr;
}

CControlUI* WindowImplBase::findSubControl(CControlUI* parent, const std::wstring& name) const {
  return manager_ ? manager_->findSubControl(parent, name) : nullptr;
}

void WindowImplBase::notify(TNotifyUI& msg) { loopDispatch(msg); }

LRESULT WindowImplBase::messageHandler(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

CControlUI* WindowImplBase::createCustomControl(const std::wstring&) { return nullptr; }

LRESULT WindowImplBase::onWindowClose(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::onCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

// A click on any control named closebtn closes the window; the 1 arrives as wParam of the WM_CLOSE
// that onWindowClose sees.
void WindowImplBase::onClick(TNotifyUI& msg) {
  if (msg.sender && msg.sender->getName() == CLOSE_BUTTON_NAME) close(CLOSE_BUTTON_RESULT);
}

// A fresh manager is attached to the window before the build, since the builder is handed that
// manager.
bool WindowImplBase::buildSkin() {
  skinError_.clear();
  manager_ = std::make_unique<CPaintManagerUI>();
  manager_->attach(getHWND());
  SkinError error;
  std::unique_ptr<CControlUI> root = buildSkinFile(skinFolder(), skinFile(), this, *manager_, error);
  if (!root) {
    // On failure the error text is kept and the manager dropped, so getPaintManager and
    // findControl answer nullptr.
    skinError_ = error.text();
    manager_.reset();
    return false;
  }
  // Only a successfully built root is hooked up: the window becomes notifier and message filter,
  // then the manager takes ownership of the root.
  manager_->addNotifier(this);
  manager_->addMessageFilter(this);
  manager_->setRoot(std::move(root));
  SIZE size = manager_->getInitSize();
  // A skin without a positive initial size leaves the window at the size create gave it.
  if (size.cx > 0 && size.cy > 0) resizeClient(size.cx, size.cy);
  return true;
}

LRESULT WindowImplBase::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE:
      // Returning -1 from WM_CREATE makes CreateWindowExW fail, so create returns nullptr and
      // skinError tells why.
      if (!buildSkin()) return -1;
      onWindowInit();
      // Guarded in case onWindowInit has dropped the manager.
      if (manager_) manager_->postWindowInit();
      return 0;
    case WM_CLOSE:
      result = onWindowClose(message, wParam, lParam, handled);
      break;
    case WM_NCHITTEST: {
      result = CWindowWnd::handleMessage(message, wParam, lParam);
      // Only points that default processing places in the client area are passed to the manager's
      // caption test; frame and border hits stay as they are.
      if (result != HTCLIENT || !manager_) return result;
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(getHWND(), &pt);
      return manager_->captionHitTest(pt);
    }
    default:
      result = onCustomMessage(message, wParam, lParam, handled);
      break;
  }
  // A hook that marks a message handled ends its path here, WM_DESTROY included, so the manager is
  // then neither asked nor reset.
  if (handled) return result;
  if (message == WM_DESTROY) {
    manager_.reset();  // the controls go with their window, before its children do
  } else if (manager_ && manager_->messageHandler(message, wParam, lParam, result)) {
    return result;
  }
  return CWindowWnd::handleMessage(message, wParam, lParam);
}

}  // namespace windowkit
