#pragma once
// A skinned window: the subclass names its class, skin folder and skin file; the kit
// registers the class (arrow cursor, no background, double clicks), builds the skin into
// the window's paint manager when the window is created, calls onWindowInit once, and
// sends "windowinit" once the window's first messages are handled. WM_CLOSE goes to
// onWindowClose; every other message the kit does not handle itself goes first to
// onCustomMessage, then (unless that marks it handled) to the kit's controls, then to the
// default processing. Notifications of the controls go through the window's notify map,
// whose base map closes the window on a click of "closebtn" (WM_CLOSE with wParam 1).
#include <memory>
#include <string>

#include "windowkit/DialogBuilder.h"
#include "windowkit/NotifyPump.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/WindowWnd.h"

namespace windowkit {

class WindowImplBase : public windowkit::CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
 public:
  WindowImplBase() = default;
  ~WindowImplBase() override;

  // Why the last skin build failed ("" when it did not): file, line, column and what.
  const std::wstring& skinError() const { return skinError_; }
  // The window's paint manager while the window exists, else nullptr.
  CPaintManagerUI* getPaintManager() const { return manager_.get(); }
  // The first control of the name in the window (or under parent); nullptr when none.
  CControlUI* findControl(const std::wstring& name) const;
  CControlUI* findSubControl(CControlUI* parent, const std::wstring& name) const;

  // INotifyUI: through the notify map.
  void notify(TNotifyUI& msg) override;
  // IMessageFilterUI: sees the window's messages before the controls; nothing by default.
  LRESULT messageHandler(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  // IDialogBuilderCallback: nothing of its own by default.
  CControlUI* createCustomControl(const std::wstring& className) override;

  static const NotifyMap NOTIFY_MAP;

 protected:
  virtual std::wstring skinFolder() const = 0;
  virtual std::wstring skinFile() const = 0;
  virtual void onWindowInit() {}
  virtual LRESULT onWindowClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT onCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  // The base map's click handler.
  virtual void onClick(TNotifyUI& msg);

  const NotifyMap* notifyMap() const override { return &NOTIFY_MAP; }
  UINT classStyle() const override { return CS_DBLCLKS; }
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Builds the skin into a new paint manager; false (and skinError_) when it cannot.
  bool buildSkin();

  static const NotifyMapEntry NOTIFY_ENTRIES[];

  std::unique_ptr<CPaintManagerUI> manager_;
  std::wstring skinError_;
};

}  // namespace windowkit
