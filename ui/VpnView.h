#pragma once
// The client's one top-level window. For now the frame only: its class and skin, the
// data-change notice and the close path; the pages, timers, tray and connection
// handling build on it.
#include <windows.h>

#include <string>

#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "windowkit/WindowImplBase.h"

constexpr UINT MSG_DATA_CHANGED = WM_APP + 3;  // wParam: the change code; ignored
static_assert(MSG_DATA_CHANGED == 0x8003, "data-change message id is fixed");

class CVpnView : public windowkit::WindowImplBase, public IDataChangeNotify {
 public:
  CVpnView();
  ~CVpnView() override;

  // Set by the start-up code when the command line asks for a full payload rewrite.
  bool forceUnpack = false;

  void onDataChanged(int code) override;

 protected:
  const wchar_t* windowClassName() const override;
  std::wstring skinFolder() const override;
  std::wstring skinFile() const override;
  void onWindowInit() override;
  LRESULT onWindowClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  CommandQueue* commandQueue = nullptr;
  AppState* appState = nullptr;
};
