#pragma once
// The kit's side of one window: the control tree, its layout and painting through one
// back buffer, the skin's fonts and decoded images, mouse and keyboard input turned into
// control events, focus, and the notifications controls send to the program. Everything
// here belongs to the window and goes with it.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "windowkit/ControlUI.h"
#include "windowkit/FontTable.h"
#include "windowkit/ImageCache.h"
#include "windowkit/PaintPacer.h"
#include "windowkit/Renderer.h"
#include "windowkit/Tooltip.h"
#include "windowkit/UIEvents.h"

namespace windowkit {

// Receives the notifications of a window's controls.
class INotifyUI {
 public:
  virtual void notify(TNotifyUI& msg) = 0;

 protected:
  ~INotifyUI() = default;
};

// Sees the window's messages before the kit's controls do; setting handled stops them.
class IMessageFilterUI {
 public:
  virtual LRESULT messageHandler(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

 protected:
  ~IMessageFilterUI() = default;
};

// A control that shows a native child window (an edit while typing, an ActiveX host): the
// window follows the control's place and visibility after every layout.
class INativeWindowHost {
 public:
  virtual void syncNativeWindow() = 0;
  // A message a child window sent the window (WM_COMMAND, WM_CTLCOLOREDIT...); true when
  // the host took it.
  virtual bool childMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

 protected:
  ~INativeWindowHost() = default;
};

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // The window whose client area the manager paints and whose input it takes.
  void attach(HWND window);
  HWND getPaintWindow() const { return window_; }

  // The skin: where its files lie in the archive, its fonts, images and class defaults.
  FontTable& fonts() { return fonts_; }
  ImageCache& images() { return images_; }
  Renderer& renderer() { return renderer_; }
  void setDefaultAttributes(const std::wstring& className, const std::wstring& attributeList);
  // The attribute list every control of the class starts from, or nullptr.
  const std::wstring* getDefaultAttributes(const std::wstring& className) const;

  // The window element's attributes.
  SIZE getInitSize() const { return initSize_; }
  void setInitSize(SIZE size) { initSize_ = size; }
  // The strip that drags the window: left, top, right (0: the full width less left) and
  // bottom from the top edge.
  const RECT& getCaptionRect() const { return caption_; }
  void setCaptionRect(const RECT& rect) { caption_ = rect; }
  SIZE getRoundCorner() const { return roundCorner_; }
  void setRoundCorner(SIZE size);
  SIZE getMinInfo() const { return minInfo_; }
  void setMinInfo(SIZE size) { minInfo_ = size; }
  SIZE getMaxInfo() const { return maxInfo_; }
  void setMaxInfo(SIZE size) { maxInfo_ = size; }
  UIColor getDefaultTextColor() const { return defaultTextColor_; }
  void setDefaultTextColor(UIColor color) { defaultTextColor_ = color; }
  UIColor getDefaultDisabledColor() const { return defaultDisabledColor_; }
  void setDefaultDisabledColor(UIColor color) { defaultDisabledColor_ = color; }

  // The control tree. The root fills the client area.
  void setRoot(std::unique_ptr<CControlUI> root);
  CControlUI* getRoot() const { return root_.get(); }
  // The first control with the name in tree order (depth first, parents before their
  // children), hidden ones included; nullptr when there is none.
  CControlUI* findControl(const std::wstring& name) const;
  // The same, under parent only.
  CControlUI* findSubControl(CControlUI* parent, const std::wstring& name) const;
  // The control that takes the mouse at pt (client co-ordinates).
  CControlUI* findControlAt(POINT pt);

  // Layout and painting.
  void needUpdate();
  void invalidate(const RECT& rect);
  void invalidateAll();
  // The bounds of what is to be painted: the window's invalid area, and changes kept for
  // the end of the frame (a window paints at most once a frame).
  RECT pendingPaintBounds() const;
  // Lays the tree out now when something asked for it.
  void updateLayout();
  // Paints area of the client into dc (a bitmap for tests, the back buffer for the window).
  void paintInto(HDC dc, const RECT& area);

  void addNotifier(INotifyUI* notifier);
  void removeNotifier(INotifyUI* notifier);
  void addMessageFilter(IMessageFilterUI* filter);
  void removeMessageFilter(IMessageFilterUI* filter);
  // Delivers a notification to every notifier: at once, or queued until the current
  // message is done (a queued one is dropped when its sender leaves the window first).
  void sendNotify(CControlUI* sender, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0,
                  bool async = false);
  // Sends "windowinit" once the messages queued so far are handled (layout done).
  void postWindowInit();

  // The window's messages for the kit; true when the kit handled the message.
  bool messageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // HTCAPTION inside the caption strip except over buttons, options, edits and text
  // controls; HTCLIENT elsewhere.
  LRESULT captionHitTest(POINT client);

  CControlUI* getFocus() const { return focus_; }
  // Moves the focus, with "killfocus" for the old control and "setfocus" for the new.
  void setFocus(CControlUI* control);
  // Tab: the next (or previous) shown, enabled control that takes tab stops.
  void moveFocus(bool forward);
  CControlUI* getHover() const { return hover_; }
  // True while setFocus runs (a native child losing the keyboard then is no loss of focus).
  bool isChangingFocus() const { return changingFocus_; }
  // A native child lost the keyboard to another window: the kit's focus goes too, once
  // the current message is done.
  void nativeFocusLost();

  // A control leaves the window (removed from its container): the manager forgets it.
  void releaseControl(CControlUI* control);
  // Deletes a removed control once the current message is done, so a control can be
  // removed by a handler of its own notification.
  void deleteLater(std::unique_ptr<CControlUI> control);
  // A control was hidden, shown or disabled: focus, hover and the mouse press leave it.
  void controlStateChanged(CControlUI* control);

  // Options of one group select exclusively, window-wide.
  void addOptionToGroup(const std::wstring& group, CControlUI* option);
  void removeOptionFromGroup(const std::wstring& group, CControlUI* option);
  std::vector<CControlUI*> getOptionGroup(const std::wstring& group) const;

  void addNativeWindowHost(INativeWindowHost* host);
  void removeNativeWindowHost(INativeWindowHost* host);

 private:
  enum DeferredKind : WPARAM {
    DEFERRED_NOTIFY = 1,
    DEFERRED_DELETE = 2,
    DEFERRED_WINDOWINIT = 3,
    DEFERRED_FOCUS_LOST = 4,
  };

  void postDeferred(DeferredKind kind);
  void runDeferred(WPARAM kind);
  void deliver(TNotifyUI& msg);
  void onPaint();
  void ensureBackBuffer(int width, int height);
  void applyRoundCorner();
  void syncNativeWindows();
  bool childMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Forgets one control that leaves the window.
  void forget(CControlUI* control);
  // Input (PaintManagerInput.cpp).
  bool handleMouse(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleKeyboard(UINT message, WPARAM wParam, LPARAM lParam);
  void setHover(CControlUI* control, POINT pt);
  void sendEvent(CControlUI* control, UIEvent type, POINT pt, WPARAM wParam = 0, WORD keyState = 0);
  void trackMouse();
  void showToolTip();
  CControlUI* focusTargetFor(CControlUI* control) const;

  HWND window_ = nullptr;
  UINT deferredMessage_ = 0;
  std::unique_ptr<CControlUI> root_;
  FontTable fonts_;
  ImageCache images_;
  Renderer renderer_;
  Tooltip tooltip_;
  std::map<std::wstring, std::wstring> defaultAttributes_;

  SIZE initSize_ = {};
  RECT caption_ = {};
  SIZE roundCorner_ = {};
  SIZE minInfo_ = {};
  SIZE maxInfo_ = {};
  UIColor defaultTextColor_ = 0xFF000000;
  UIColor defaultDisabledColor_ = 0xFFA7A6AA;

  bool layoutNeeded_ = true;
  SIZE laidOutSize_ = {};
  base::UniqueMemoryDc backDc_;
  base::UniqueBitmap backBitmap_;
  HGDIOBJ backOldBitmap_ = nullptr;
  SIZE backSize_ = {};
  PaintPacer pacer_;

  std::vector<INotifyUI*> notifiers_;
  std::vector<IMessageFilterUI*> filters_;
  std::vector<TNotifyUI> queuedNotifies_;
  std::vector<std::unique_ptr<CControlUI>> pendingDelete_;
  WPARAM postedKinds_ = 0;  // bit (1 << kind) for each deferred kind posted and not yet run
  std::map<std::wstring, std::vector<CControlUI*>> optionGroups_;
  std::vector<INativeWindowHost*> nativeHosts_;

  CControlUI* focus_ = nullptr;
  CControlUI* hover_ = nullptr;
  CControlUI* pressed_ = nullptr;
  bool changingFocus_ = false;
  POINT lastMouse_ = {-1, -1};
};

}  // namespace windowkit
