/*
 * Owns a window's control tree and drives it. The tree is laid out when flagged or when the client
 * size changes, and painted through a back buffer. Window messages are routed to filters, deferred
 * work, painting and input, and notifications are delivered to registered notifiers. Work that
 * must wait until the current call returns (async notifications, control deletion, window init and
 * a lost native focus) is queued and run from one registered message, with at most one post of
 * each kind pending. Controls being removed are forgotten from focus, hover, press, queued
 * notifications and option groups.
 */
#include "windowkit/PaintManagerUI.h"

#include <algorithm>

namespace windowkit {

namespace {

// The one message the kit posts to itself; wParam says what is due.
const wchar_t DEFERRED_MESSAGE_NAME[] = L"windowkit.Deferred";

SIZE clientSize(HWND window, SIZE fallback) {
  RECT client = {};
  // Without a window, or when the size can't be read, the caller's fallback size is used.
  if (!window || !GetClientRect(window, &client)) return fallback;
  return SIZE{client.right, client.bottom};
}

template <typename T>
void eraseValue(std::vector<T>& values, const T& value) {
  values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

}  // namespace

// Registering by name gives a message number that doesn't clash with the system's own messages.
CPaintManagerUI::CPaintManagerUI() : deferredMessage_(RegisterWindowMessageW(DEFERRED_MESSAGE_NAME)) {}

CPaintManagerUI::~CPaintManagerUI() {
  // Nothing is delivered while the window goes; the controls go first, while the manager's
  // parts (fonts, images, hosts) are still there for their destructors.
  notifiers_.clear();
  filters_.clear();
  queuedNotifies_.clear();
  focus_ = hover_ = pressed_ = nullptr;
  root_.reset();
  pendingDelete_.clear();
  // Puts the DC's original bitmap back, so the back bitmap is no longer selected into it.
  if (backDc_ && backOldBitmap_) SelectObject(backDc_.get(), backOldBitmap_);
}

void CPaintManagerUI::attach(HWND window) { window_ = window; }

void CPaintManagerUI::setDefaultAttributes(const std::wstring& className, const std::wstring& attributeList) {
  defaultAttributes_[className] = attributeList;
}

const std::wstring* CPaintManagerUI::getDefaultAttributes(const std::wstring& className) const {
  auto it = defaultAttributes_.find(className);
  return it == defaultAttributes_.end() ? nullptr : &it->second;
}

void CPaintManagerUI::setRoundCorner(SIZE size) {
  roundCorner_ = size;
  applyRoundCorner();
}

void CPaintManagerUI::applyRoundCorner() {
  // Both corner sizes must be positive; otherwise the window region is left alone.
  if (!window_ || roundCorner_.cx <= 0 || roundCorner_.cy <= 0) return;
  RECT rect = {};
  GetWindowRect(window_, &rect);
  // The region's size is the window size plus one; a 300x200 window gets a region from 0,0 to
  // 301,201.
  base::UniqueRegion region(CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1,
                                               roundCorner_.cx, roundCorner_.cy));
  // The system owns the region once it takes it.
  if (region && SetWindowRgn(window_, region.get(), TRUE)) region.release();
}

void CPaintManagerUI::setRoot(std::unique_ptr<CControlUI> root) {
  root_ = std::move(root);
  // The new root is given this manager with init set; a layout and a full repaint follow.
  if (root_) root_->setManager(this, nullptr, true);
  needUpdate();
}

CControlUI* CPaintManagerUI::findControl(const std::wstring& name) const {
  return root_ ? root_->findSubControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::findSubControl(CControlUI* parent, const std::wstring& name) const {
  return parent ? parent->findSubControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::findControlAt(POINT pt) {
  // Hit-testing lays the tree out first, so positions match the current size.
  updateLayout();
  return root_ ? root_->findControlAt(pt) : nullptr;
}

void CPaintManagerUI::needUpdate() {
  layoutNeeded_ = true;
  invalidateAll();
}

void CPaintManagerUI::invalidate(const RECT& rect) {
  // Empty or inverted rectangles are ignored.
  if (!window_ || rect.right <= rect.left || rect.bottom <= rect.top) return;
  // The pacer may hold the rectangle to paint later; the window is invalidated now only if the
  // pacer declines it.
  if (!pacer_.defer(window_, &rect)) InvalidateRect(window_, &rect, FALSE);
}

void CPaintManagerUI::invalidateAll() {
  if (window_ && !pacer_.defer(window_, nullptr)) InvalidateRect(window_, nullptr, FALSE);
}

void CPaintManagerUI::updateLayout() {
  if (!root_) return;
  SIZE size = clientSize(window_, initSize_);
  // Layout runs only when flagged or when the client size differs from the last laid-out size. For
  // example, with the flag clear, seeing 800x600 twice lays out nothing the second time.
  if (!layoutNeeded_ && size.cx == laidOutSize_.cx && size.cy == laidOutSize_.cy) return;
  layoutNeeded_ = false;
  laidOutSize_ = size;
  root_->setPos(RECT{0, 0, size.cx, size.cy});
  // Native child windows are moved to follow their controls' new positions.
  syncNativeWindows();
  // At once, not at the frame's end: the paint about to run must show every moved control.
  InvalidateRect(window_, nullptr, FALSE);
}

RECT CPaintManagerUI::pendingPaintBounds() const {
  RECT invalid = {};
  if (window_) GetUpdateRect(window_, &invalid, FALSE);
  const RECT deferred = pacer_.deferredBounds();
  RECT bounds = {};
  // The bounds cover both the window's invalid area and the area the pacer still holds.
  UnionRect(&bounds, &invalid, &deferred);
  return bounds;
}

void CPaintManagerUI::paintInto(HDC dc, const RECT& area) {
  updateLayout();
  if (!root_) return;
  // The DC's state is saved so the clip set here doesn't outlast this paint.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  root_->doPaint(dc, area);
  RestoreDC(dc, saved);
}

void CPaintManagerUI::ensureBackBuffer(int width, int height) {
  // The back buffer is reused while its size stays the same.
  if (backBitmap_ && backSize_.cx == width && backSize_.cy == height) return;
  if (!backDc_) backDc_.reset(CreateCompatibleDC(nullptr));
  if (!backDc_) return;
  // The current bitmap is deselected before backBitmap_ is replaced.
  if (backOldBitmap_) SelectObject(backDc_.get(), backOldBitmap_);
  backOldBitmap_ = nullptr;
  uint32_t* bits = nullptr;
  backBitmap_ = createPixelBitmap(width, height, &bits);
  if (!backBitmap_) return;
  backOldBitmap_ = SelectObject(backDc_.get(), backBitmap_.get());
  backSize_ = SIZE{width, height};
}

void CPaintManagerUI::onPaint() {
  // A layout repaints everything: do it before BeginPaint takes the invalid area.
  updateLayout();
  const DWORD start = GetTickCount();
  PAINTSTRUCT ps = {};
  HDC dc = BeginPaint(window_, &ps);
  SIZE size = clientSize(window_, initSize_);
  RECT area = {};
  RECT client = {0, 0, size.cx, size.cy};
  // Only the part of the update area inside the client area is painted; an empty window draws
  // nothing.
  if (dc && size.cx > 0 && size.cy > 0 && IntersectRect(&area, &ps.rcPaint, &client)) {
    ensureBackBuffer(size.cx, size.cy);
    if (backBitmap_) {
      // Whatever the controls leave undrawn is white, not the last frame.
      renderer_.fill(backDc_.get(), area, 0xFFFFFFFF);
      paintInto(backDc_.get(), area);
      // Only the painted area is copied to the screen.
      BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, backDc_.get(),
             area.left, area.top, SRCCOPY);
    }
  }
  EndPaint(window_, &ps);
  // The frame's start tick goes to the pacer.
  pacer_.painted(start);
}

void CPaintManagerUI::addNotifier(INotifyUI* notifier) {
  // Null and duplicates are ignored, so a notifier is called at most once per notification.
  if (notifier && std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end())
    notifiers_.push_back(notifier);
}

void CPaintManagerUI::removeNotifier(INotifyUI* notifier) { eraseValue(notifiers_, notifier); }

void CPaintManagerUI::addMessageFilter(IMessageFilterUI* filter) {
  if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end())
    filters_.push_back(filter);
}

void CPaintManagerUI::removeMessageFilter(IMessageFilterUI* filter) { eraseValue(filters_, filter); }

void CPaintManagerUI::sendNotify(CControlUI* sender, const wchar_t* type, WPARAM wParam, LPARAM lParam,
                                 bool async) {
  TNotifyUI msg;
  msg.type = type;
  msg.sender = sender;
  msg.point = lastMouse_;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // An async notification waits in the queue until the deferred message runs, after the current
  // call has returned.
  if (async) {
    queuedNotifies_.push_back(msg);
    postDeferred(DEFERRED_NOTIFY);
    return;
  }
  deliver(msg);
}

void CPaintManagerUI::deliver(TNotifyUI& msg) {
  // A copy: a notifier may remove itself or another while it runs.
  std::vector<INotifyUI*> notifiers = notifiers_;
  // Each notifier is looked up in the live list before it is called, so one removed during
  // delivery is skipped.
  for (INotifyUI* notifier : notifiers)
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->notify(msg);
}

void CPaintManagerUI::postWindowInit() { postDeferred(DEFERRED_WINDOWINIT); }

void CPaintManagerUI::nativeFocusLost() { postDeferred(DEFERRED_FOCUS_LOST); }

void CPaintManagerUI::postDeferred(DeferredKind kind) {
  // Each kind is one bit; for example, kind 2 is bit value 4. A kind already posted isn't posted
  // again, and its bit is set only if the post succeeded.
  WPARAM bit = WPARAM(1) << kind;
  if (!window_ || (postedKinds_ & bit)) return;
  if (PostMessageW(window_, deferredMessage_, kind, 0)) postedKinds_ |= bit;
}

void CPaintManagerUI::runDeferred(WPARAM kind) {
  // The bit is cleared first, so work run here can post the same kind again.
  postedKinds_ &= ~(WPARAM(1) << kind);
  switch (kind) {
    case DEFERRED_NOTIFY: {
      std::vector<TNotifyUI> queued;
      // The queue is swapped out, so notifications queued during delivery wait for the next post
      // instead of extending this loop.
      queued.swap(queuedNotifies_);
      for (TNotifyUI& msg : queued) deliver(msg);
      break;
    }
    case DEFERRED_DELETE: {
      std::vector<std::unique_ptr<CControlUI>> doomed;
      doomed.swap(pendingDelete_);
      // The doomed controls are destroyed when the local vector goes out of scope.
      break;
    }
    case DEFERRED_WINDOWINIT:
      updateLayout();
      sendNotify(root_.get(), NOTIFY_WINDOWINIT);
      break;
    case DEFERRED_FOCUS_LOST: {
      HWND keyboard = GetFocus();
      // Focus is cleared only when the keyboard has gone outside this window and its children.
      if (keyboard != window_ && !IsChild(window_, keyboard)) setFocus(nullptr);
      break;
    }
    default:
      break;
  }
}

void CPaintManagerUI::releaseControl(CControlUI* control) {
  if (!control) return;
  // Every control in the removed subtree is forgotten; returning false makes the search visit them
  // all.
  control->findFirst(
      [this](CControlUI* c) {
        forget(c);
        return false;
      },
      false);
}

void CPaintManagerUI::forget(CControlUI* control) {
  if (focus_ == control) {
    focus_ = nullptr;
    // An edit that was typing closes its native window.
    sendEvent(control, UIEvent::KILL_FOCUS, lastMouse_);
  }
  if (hover_ == control) {
    hover_ = nullptr;
    tooltip_.hide();
  }
  if (pressed_ == control) {
    pressed_ = nullptr;
    if (GetCapture() == window_) ReleaseCapture();
  }
  // Queued notifications from this control are dropped, so none is delivered for a sender that is
  // gone.
  if (!queuedNotifies_.empty())
    queuedNotifies_.erase(std::remove_if(queuedNotifies_.begin(), queuedNotifies_.end(),
                                         [control](const TNotifyUI& m) { return m.sender == control; }),
                          queuedNotifies_.end());
  // The control is removed from every option group; an emptied group keeps its entry.
  for (auto& group : optionGroups_) eraseValue(group.second, control);
}

void CPaintManagerUI::deleteLater(std::unique_ptr<CControlUI> control) {
  if (!control) return;
  pendingDelete_.push_back(std::move(control));
  postDeferred(DEFERRED_DELETE);
  // Without a window nothing would ever run the deletion: do it now.
  if (!window_) pendingDelete_.clear();
}

void CPaintManagerUI::controlStateChanged(CControlUI*) {
  // After a state change, focus is dropped from a hidden or disabled control, and hover and press
  // from a hidden one.
  if (focus_ && (!focus_->isShown() || !focus_->isEnabled())) setFocus(nullptr);
  if (hover_ && !hover_->isShown()) {
    CControlUI* left = hover_;
    hover_ = nullptr;
    tooltip_.hide();
    // The hover is cleared before the leave is sent, as setHover does.
    sendEvent(left, UIEvent::MOUSE_LEAVE, lastMouse_);
  }
  if (pressed_ && !pressed_->isShown()) {
    pressed_ = nullptr;
    if (GetCapture() == window_) ReleaseCapture();
  }
}

void CPaintManagerUI::addOptionToGroup(const std::wstring& group, CControlUI* option) {
  std::vector<CControlUI*>& members = optionGroups_[group];
  // A group is created on first use, and each option appears in it only once.
  if (std::find(members.begin(), members.end(), option) == members.end()) members.push_back(option);
}

void CPaintManagerUI::removeOptionFromGroup(const std::wstring& group, CControlUI* option) {
  auto it = optionGroups_.find(group);
  if (it != optionGroups_.end()) eraseValue(it->second, option);
}

std::vector<CControlUI*> CPaintManagerUI::getOptionGroup(const std::wstring& group) const {
  auto it = optionGroups_.find(group);
  // A copy is returned, so callers can change selections while they iterate.
  return it == optionGroups_.end() ? std::vector<CControlUI*>() : it->second;
}

void CPaintManagerUI::addNativeWindowHost(INativeWindowHost* host) {
  if (host && std::find(nativeHosts_.begin(), nativeHosts_.end(), host) == nativeHosts_.end())
    nativeHosts_.push_back(host);
}

void CPaintManagerUI::removeNativeWindowHost(INativeWindowHost* host) { eraseValue(nativeHosts_, host); }

void CPaintManagerUI::syncNativeWindows() {
  // The host list is copied first because a sync may add or remove hosts.
  std::vector<INativeWindowHost*> hosts = nativeHosts_;
  for (INativeWindowHost* host : hosts) host->syncNativeWindow();
}

bool CPaintManagerUI::childMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND child = reinterpret_cast<HWND>(lParam);
  // Only messages that name a child window in lParam go to the hosts; the first host that claims
  // one ends the search.
  if (!child) return false;
  std::vector<INativeWindowHost*> hosts = nativeHosts_;
  for (INativeWindowHost* host : hosts)
    if (host->childMessage(child, message, wParam, lParam, result)) return true;
  return false;
}

bool CPaintManagerUI::messageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Filters see every message first; the first one to mark it handled ends the processing with its
  // own result.
  std::vector<IMessageFilterUI*> filters = filters_;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    LRESULT filtered = filter->messageHandler(message, wParam, lParam, handled);
    if (handled) {
      result = filtered;
      return true;
    }
  }
  // The deferred message carries its kind in wParam.
  if (message == deferredMessage_) {
    runDeferred(wParam);
    result = 0;
    return true;
  }
  switch (message) {
    case WM_PAINT:
      onPaint();
      result = 0;
      return true;
    case WM_TIMER:
      // Timers the pacer doesn't own are left unhandled here.
      if (!pacer_.onTimer(window_, wParam)) break;
      result = 0;
      return true;
    case WM_PRINTCLIENT: {
      SIZE size = clientSize(window_, initSize_);
      // The whole client area is painted straight into the given DC, without the back buffer.
      paintInto(reinterpret_cast<HDC>(wParam), RECT{0, 0, size.cx, size.cy});
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;  // the paint covers everything
      return true;
    case WM_SIZE:
      needUpdate();
      applyRoundCorner();
      result = 0;
      return true;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // Only positive limits replace the system's track sizes.
      if (minInfo_.cx > 0) info->ptMinTrackSize.x = minInfo_.cx;
      if (minInfo_.cy > 0) info->ptMinTrackSize.y = minInfo_.cy;
      if (maxInfo_.cx > 0) info->ptMaxTrackSize.x = maxInfo_.cx;
      if (maxInfo_.cy > 0) info->ptMaxTrackSize.y = maxInfo_.cy;
      result = 0;
      return true;
    }
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // These messages go to the native-window hosts; any that no host claims are left unhandled.
      return childMessage(message, wParam, lParam, result);
    default:
      break;
  }
  if (handleMouse(message, wParam, lParam) || handleKeyboard(message, wParam, lParam)) {
    result = 0;
    // WM_SETCURSOR returns TRUE so the system doesn't set the cursor again.
    if (message == WM_SETCURSOR) result = TRUE;
    return true;
  }
  return false;
}

}  // namespace windowkit
