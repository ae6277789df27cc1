/*
 * Tests WindowImplBase through ProbeWindow, whose overrides count calls and can be set to consume
 * WM_CLOSE, throw in init or throw on a private message. The fixture sets the module instance and
 * installs an in-memory skin archive with two members: a valid 321x123 View.xml, and a Broken.xml
 * whose root element is a Font rather than a Window. The tests cover creation, class registration,
 * centring, close routing, custom dispatch, and destruction together with the object. They also
 * cover skins that fail to build and exceptions raised in init or in a handler under messageLoop.
 */
#include "windowkit/WindowImplBase.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/windowkit/WindowChecks.h"
#include "tests/support/ZipWriter.h"
#include "windowkit/KitResources.h"
#include "windowkit/MessageLoop.h"

using namespace support;

namespace {

// A message in the WM_APP range that onCustomMessage can recognise as its own.
constexpr UINT MSG_PROBE = WM_APP + 77;

// A skinned window that records what the kit calls.
class ProbeWindow : public windowkit::WindowImplBase {
 public:
  int initCalls = 0;
  int closeCalls = 0;
  int probeCalls = 0;
  bool handleClose = true;
  bool throwInInit = false;
  bool throwOnProbe = false;
  // The default differs in case from the member View.xml, so creation depends on lookup ignoring
  // case.
  std::wstring file = L"view.xml";

 protected:
  const wchar_t* windowClassName() const override { return L"KitProbeWnd"; }
  std::wstring skinFolder() const override { return L""; }
  std::wstring skinFile() const override { return file; }
  void onWindowInit() override {
    ++initCalls;
    if (throwInInit) throw std::runtime_error("init failed");
  }
  // handleClose decides whether WM_CLOSE is consumed here or passed on to default processing.
  LRESULT onWindowClose(UINT, WPARAM, LPARAM, bool& handled) override {
    ++closeCalls;
    handled = handleClose;
    return 0;
  }
  // Other messages return 0 and leave handled untouched.
  LRESULT onCustomMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
    if (message != MSG_PROBE) return 0;
    ++probeCalls;
    if (throwOnProbe) throw std::logic_error("probe failed");
    handled = true;
    return 42;
  }
};

class WindowImplBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same module handle is used later to look up the registered class.
    windowkit::setInstance(GetModuleHandleW(nullptr));
    skin_ = makeZip({{"View.xml", "<?xml version=\"1.0\"?>\n<Window size=\"321,123\" caption=\"0,0,0,39\" roundcorner=\"4,4\">"
                                  "<TabLayout/></Window>"},
                     {"Broken.xml", "<Font id=\"1\"/>"}});
    ASSERT_TRUE(windowkit::setResourceArchive(skin_.data(), skin_.size()));
  }
  std::string skin_;
};

TEST_F(WindowImplBaseTest, CreationBuildsSkinSizeAndCallsInitOnce) {
  ProbeWindow window;
  // WS_POPUP without WS_VISIBLE creates the window hidden, and the 321x123 client size comes from
  // the skin's size attribute.
  HWND hwnd = window.create(nullptr, L"", WS_POPUP, 0);
  ASSERT_NE(nullptr, hwnd);
  EXPECT_EQ(1, window.initCalls);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(hasClientSize(hwnd, 321, 123));

  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"KitProbeWnd", &wc));
  // The class must allow double-click messages, have no background brush and use the arrow cursor.
  EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style & CS_DBLCLKS);
  EXPECT_EQ(nullptr, wc.hbrBackground);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), wc.hCursor);
}

TEST_F(WindowImplBaseTest, CentringPutsWindowInMiddleOfWorkArea) {
  ProbeWindow window;
  HWND hwnd = window.create(nullptr, L"", WS_POPUP, 0);
  ASSERT_NE(nullptr, hwnd);
  window.centerWindow();
  EXPECT_TRUE(isCentredOnWorkArea(hwnd));
}

TEST_F(WindowImplBaseTest, CloseIsRoutedAndHandledCloseKeepsWindow) {
  // Each pass uses a fresh window, once consuming the close and once passing it on.
  for (bool handled : {true, false}) {
    ProbeWindow window;
    window.handleClose = handled;
    HWND hwnd = window.create(nullptr, L"", WS_POPUP, 0);
    ASSERT_NE(nullptr, hwnd);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(1, window.closeCalls);
    // Unhandled, the default processing destroys the window.
    EXPECT_EQ(handled, IsWindow(hwnd) != FALSE);
    // getHWND follows the window's life and reads as null once the window has been destroyed.
    EXPECT_EQ(handled ? hwnd : nullptr, window.getHWND());
  }
}

TEST_F(WindowImplBaseTest, OtherMessagesReachCustomHandler) {
  ProbeWindow window;
  HWND hwnd = window.create(nullptr, L"", WS_POPUP, 0);
  ASSERT_NE(nullptr, hwnd);
  // The handler's return value of 42 becomes the result of SendMessageW.
  EXPECT_EQ(42, SendMessageW(hwnd, MSG_PROBE, 0, 0));
  EXPECT_EQ(1, window.probeCalls);
}

TEST_F(WindowImplBaseTest, DestroyingObjectDestroysItsWindow) {
  HWND hwnd = nullptr;
  {
    ProbeWindow window;
    hwnd = window.create(nullptr, L"", WS_POPUP, 0);
    ASSERT_NE(nullptr, hwnd);
  }
  // The destructor ran at the end of the scope above.
  EXPECT_FALSE(IsWindow(hwnd));
  // A late message to the old handle fails at once instead of reaching freed memory.
  EXPECT_EQ(0, SendMessageW(hwnd, MSG_PROBE, 0, 0));
}

TEST_F(WindowImplBaseTest, SkinThatCannotBeBuiltFailsCreation) {
  // missing.xml is absent and broken.xml has no Window root. In both cases init never runs, no
  // handle is kept, and skinError names the file.
  for (const wchar_t* file : {L"missing.xml", L"broken.xml"}) {
    ProbeWindow window;
    window.file = file;
    EXPECT_EQ(nullptr, window.create(nullptr, L"", WS_POPUP, 0)) << file;
    EXPECT_EQ(0, window.initCalls);
    EXPECT_NE(std::wstring::npos, window.skinError().find(file));
    EXPECT_EQ(nullptr, window.getHWND());
  }
}

TEST_F(WindowImplBaseTest, ExceptionInInitLeavesCreateAndNoWindow) {
  ProbeWindow window;
  window.throwInInit = true;
  // The exception escapes create itself, and no handle is left behind.
  EXPECT_THROW(window.create(nullptr, L"", WS_POPUP, 0), std::runtime_error);
  EXPECT_EQ(nullptr, window.getHWND());
}

TEST_F(WindowImplBaseTest, ExceptionInHandlerEndsLoopAndIsRaisedAgain) {
  ProbeWindow window;
  window.throwOnProbe = true;
  HWND hwnd = window.create(nullptr, L"", WS_POPUP, 0);
  ASSERT_NE(nullptr, hwnd);
  // The message is posted rather than sent, so it is dispatched inside messageLoop, which raises
  // the handler's exception to its caller.
  PostMessageW(hwnd, MSG_PROBE, 0, 0);
  EXPECT_THROW(windowkit::messageLoop(), std::logic_error);
  EXPECT_EQ(1, window.probeCalls);
  // Raised once: the next loop runs normally.
  PostQuitMessage(5);
  // messageLoop returns the exit code given to PostQuitMessage.
  EXPECT_EQ(5, windowkit::messageLoop());
}

}  // namespace
