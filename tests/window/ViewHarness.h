#pragma once
// The client's window in the test's process: the real CVpnView over the shipped skin,
// posting to a queue of the test's own (no dispatcher), reading a store of the test's own,
// with its message boxes, tray calls and menus recorded. The test plays the workers: it
// sends results and connection events as they would, and reads what the window posted.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/portable/ServerRecord.h"
#include "tests/support/TestFiles.h"
#include "ui/VpnView.h"

namespace windowtest {

// A command as the window posted it.
struct Posted {
  int32_t code;
  int32_t flags;
  int32_t value;
  std::wstring text;
  bool hasText;
  UINT replyMessage;
};

struct Box {
  std::wstring text;
  std::wstring caption;
  UINT type;
};

struct TrayRecord {
  DWORD message;
  UINT flags;
  std::wstring info;
  std::wstring infoTitle;
};

// A line of the demo kind: id, area, name, load, latency.
core::ServerRecord makeLine(const wchar_t* id, const wchar_t* area, const wchar_t* name, int32_t load,
                      int32_t latency, bool refused = false);

class ViewHarness : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the window (the loading page posts UNPACK_PAYLOAD).
  void open();
  HWND hwnd() const { return view->getHWND(); }
  // A worker's answer, sent as the workers send it.
  void result(int32_t code, int32_t status, int32_t flags = 0, const wchar_t* text = nullptr,
              const void* data = nullptr, int32_t value = 0);
  // A connection event, as RAS and the connection threads send it.
  void event(uint32_t event);
  // The commands posted since the last call.
  std::vector<Posted> takePosted();
  std::vector<int32_t> takePostedCodes();
  // A notification of a control, as the kit sends it.
  void notify(const wchar_t* name, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0);
  void notify(windowkit::CControlUI* control, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0);
  template <typename Control>
  Control* control(const wchar_t* name) {
    return dynamic_cast<Control*>(view->findControl(name));
  }
  std::wstring textOf(const wchar_t* name);
  // The language text the harness stores under id: "T" and the id.
  static std::wstring storedText(core::TextId id) { return L"T" + std::to_wstring(id); }
  bool visible(const wchar_t* name);
  // The quit message the window posted, taken from the thread's queue.
  bool takeQuit();

  // Up to the login page; then signed in (demo) up to the workspace with three areas and
  // three lines of the first one listed.
  void toLoginPage();
  void toWorkspace();
  void listLines(const std::vector<core::ServerRecord>& lines);
  // Connects the selected (or first) line with the connection button.
  void connectClick();

  support::TempFolder folder;
  std::unique_ptr<core::CommandQueue> queue;
  std::unique_ptr<core::AppState> state;
  std::unique_ptr<ui::CVpnView> view;
  std::vector<Box> boxes;
  int boxAnswer = IDOK;
  std::vector<TrayRecord> tray;
  UINT menuChoice = 0;
  std::vector<core::ServerRecord> lines;
  UINT rasEventMessage = 0;
};

}  // namespace windowtest
