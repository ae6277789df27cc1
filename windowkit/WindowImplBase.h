#pragma once
// A skinned window: the subclass names its class, skin folder and skin file; the kit
// registers the class (arrow cursor, no background, double clicks), builds the skin
// when the window is created and then calls onWindowInit once. WM_CLOSE goes to
// onWindowClose, every other message the kit does not handle itself to
// onCustomMessage; a message neither marks as handled gets the kit's default
// processing.
#include <string>

#include "windowkit/WindowWnd.h"

namespace windowkit {

class WindowImplBase : public CWindowWnd {
 public:
  // Why the last skin build failed ("" when it did not).
  const std::wstring& skinError() const { return skinError_; }

 protected:
  virtual std::wstring skinFolder() const = 0;
  virtual std::wstring skinFile() const = 0;
  virtual void onWindowInit() {}
  virtual LRESULT onWindowClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT onCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  UINT classStyle() const override { return CS_DBLCLKS; }
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Builds the skin into the new window; false (and skinError_) when it cannot.
  bool buildSkin();

  std::wstring skinError_;
};

}  // namespace windowkit
