#pragma once
// Hosts an ActiveX control (the WebBrowser control above all) by OLE in-place activation
// inside a child window of class "ActiveXWnd" that follows the control's place. When the
// control cannot be made (its server is missing, as the browser engine is under Wine),
// the host window stays empty and nothing waits.
#include <ole2.h>

#include <string>

#include "base/ComPtr.h"
#include "base/HandleOwner.h"
#include "windowkit/ControlUI.h"
#include "windowkit/PaintManagerUI.h"

namespace windowkit {

class OleSite;

class CActiveXUI : public CControlUI, public INativeWindowHost {
 public:
  static constexpr wchar_t HOST_CLASS_NAME[] = L"ActiveXWnd";

  CActiveXUI();
  ~CActiveXUI() override;
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  // The class to make; set before the control is created.
  void setClsid(const CLSID& clsid) { clsid_ = clsid; }
  // Made when the control first gets a place (true) or as soon as it joins a window.
  void setDelayCreate(bool delay) { delayCreate_ = delay; }
  // Makes the control now if it was not tried yet; true when it exists.
  bool createControl();
  bool isCreated() const { return static_cast<bool>(object_); }
  HWND getHostWindow() const { return host_.get(); }
  // WebBrowser helpers; false when there is no browser.
  bool navigate(const std::wstring& url);
  bool setSilent(bool silent);

  void doInit() override;
  void setPos(const RECT& rect) override;
  void setVisible(bool visible) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;
  void syncNativeWindow() override;
  bool childMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }

 private:
  bool makeHostWindow();
  void releaseControl();

  CLSID clsid_ = {};
  bool delayCreate_ = true;
  bool tried_ = false;
  base::UniqueWindow host_;
  OleSite* site_ = nullptr;  // one reference, released with the control
  base::ComPtr<IOleObject> object_;
  RECT placed_ = {};
};

}  // namespace windowkit
