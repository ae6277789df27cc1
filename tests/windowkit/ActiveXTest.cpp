// The ActiveX host: the WebBrowser control in place inside an "ActiveXWnd" child. Under
// Wine the browser object exists but its engine (mshtml) is switched off: pages do not
// load, and nothing may wait on it.
#include <ole2.h>

#include <gtest/gtest.h>

#include "tests/support/MessagePump.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ActiveXUI.h"
#include "windowkit/ContainerUI.h"

namespace {

using namespace windowkit;

const char SKIN[] =
    "<Window size='400,300'><TabLayout name='tabs'>"
    "<HorizontalLayout><ActiveX name='web' clsid='{8856F961-340A-11D0-A96B-00C04FD705A2}' delaycreate='false'/>"
    "<ActiveX name='none' clsid='{00000000-1111-2222-3333-444444444444}' width='100'/></HorizontalLayout>"
    "<Control name='other'/></TabLayout></Window>";

class ActiveXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    kittest::useSkinArchive({{"skin.xml", SKIN}});
  }
  void TearDown() override { OleUninitialize(); }

  static HWND childOfClass(HWND parent, const wchar_t* className) {
    return parent ? FindWindowExW(parent, nullptr, className, nullptr) : nullptr;
  }
};

TEST_F(ActiveXTest, WebBrowserLivesInActiveXWndAndNothingWaits) {
  kittest::TestWindow window;
  HWND hwnd = window.open(false);
  ASSERT_NE(nullptr, hwnd);
  window.manager().updateLayout();
  auto* web = window.control<CActiveXUI>(L"web");
  HWND host = web->getHostWindow();
  ASSERT_NE(nullptr, host);
  EXPECT_EQ(host, childOfClass(hwnd, L"ActiveXWnd"));
  EXPECT_EQ(hwnd, GetParent(host));
  RECT placed = {};
  GetWindowRect(host, &placed);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(kittest::rectText(web->getPos()), kittest::rectText(placed));
  if (web->isCreated()) {
    // The browser made its own window inside the host.
    EXPECT_NE(nullptr, childOfClass(host, L"Shell Embedding"));
    EXPECT_TRUE(web->setSilent(true));
  }
  DWORD start = GetTickCount();
  web->navigate(L"http://127.0.0.1:9/notice.html");
  support::pumpUntil([] { return false; }, 1000);
  EXPECT_LT(GetTickCount() - start, 10000u);
  // No prompt or other window came up for the missing engine.
  EXPECT_EQ(nullptr, FindWindowW(nullptr, L"Wine Gecko Installer"));

  // A tab that is not shown hides the host; showing it again shows it.
  window.control<CTabLayoutUI>(L"tabs")->selectItem(1);
  window.manager().updateLayout();
  EXPECT_FALSE(IsWindowVisible(host));
  window.control<CTabLayoutUI>(L"tabs")->selectItem(0);
  window.manager().updateLayout();
  EXPECT_TRUE(GetWindowLongPtrW(host, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(ActiveXTest, ControlThatCannotBeMadeLeavesItsHostEmpty) {
  kittest::TestWindow window;
  ASSERT_NE(nullptr, window.open(false));
  window.manager().updateLayout();  // "none" is made at its first layout
  auto* none = window.control<CActiveXUI>(L"none");
  EXPECT_FALSE(none->isCreated());
  ASSERT_NE(nullptr, none->getHostWindow());
  EXPECT_EQ(nullptr, GetWindow(none->getHostWindow(), GW_CHILD));
  EXPECT_FALSE(none->navigate(L"http://127.0.0.1:9/"));
  EXPECT_FALSE(none->setSilent(true));
}

TEST_F(ActiveXTest, HostAndBrowserGoWithTheWindow) {
  int windows = kittest::threadWindowCount();
  {
    kittest::TestWindow window;
    ASSERT_NE(nullptr, window.open(false));
    window.manager().updateLayout();
    EXPECT_GT(kittest::threadWindowCount(), windows + 2);
  }
  support::pumpUntil([&] { return kittest::threadWindowCount() == windows; }, 3000);
  EXPECT_EQ(windows, kittest::threadWindowCount());
}

}  // namespace
