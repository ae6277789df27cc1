// The built client as a person meets it, against the local service on the address its
// payload names (127.0.0.1:18080): the login page, a refused and an accepted sign-in, the
// workspace with its areas and lines, the tray, and the ways the client ends. Input goes
// through SendInput at the places the shipped skin gives the controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/window/ClientDriver.h"
#include "ui/VpnView.h"
#include "tests/windowkit/KitTestSupport.h"
#include "tests/windowkit/WindowChecks.h"
#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServicePaths.h"

namespace windowtest {
namespace {

using kittest::rectText;

bool hasChinese(const std::wstring& text) {
  for (wchar_t c : text) {
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
  }
  return false;
}

std::wstring windowTitle(HWND window) {
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  return title;
}

// Pictures the tests take go beside the test program (the build keeps them).
std::wstring picturePath(const wchar_t* name) {
  std::wstring folder = programPath(L"..\\window-screenshots");
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\" + name;
}

class WindowRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    layout_ = new SkinLayout;
    ASSERT_TRUE(layout_->load()) << base::utf16ToUtf8(layout_->lastError);
  }

  void SetUp() override {
    ASSERT_TRUE(service_.start(localservice::DEFAULT_SERVICE_PORT))
        << "127.0.0.1:" << localservice::DEFAULT_SERVICE_PORT
        << " is taken: the client's payload names this address";
    removeClientData();
    ASSERT_TRUE(client_.start());
    window_ = client_.window();
    ASSERT_NE(nullptr, window_);
    ASSERT_TRUE(client_.waitForPage(LOGIN_SIZE.cx, LOGIN_SIZE.cy, START_BOUND_MS)) << "no login page";
  }

  void TearDown() override {
    if (client_.process() && WaitForSingleObject(client_.process(), 0) == WAIT_TIMEOUT) {
      PostMessageW(window_, WM_CLOSE, 0, 0);
      client_.waitForExit();
    }
    service_.stop();
  }

  RECT login(const wchar_t* panel, const wchar_t* name) { return layout_->login(panel, name); }
  RECT workspace(const wchar_t* name, std::initializer_list<const wchar_t*> shown = {}) {
    return layout_->workspace(name, shown);
  }

  void signIn(const std::wstring& name, const std::wstring& password) {
    windowtest::signIn(window_, *layout_, name, password);
  }

  void reachWorkspace() {
    signIn(L"demo", L"demo123");
    ASSERT_TRUE(client_.waitForPage(WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) << "no workspace";
    ASSERT_TRUE(client_.waitFor([&] { return workspaceLinesDrawn(window_, *layout_); }, LINES_BOUND_MS));
  }

  static SkinLayout* layout_;
  localservice::LocalService service_;
  Client client_;
  HWND window_ = nullptr;
};

SkinLayout* WindowRoad::layout_ = nullptr;

TEST_F(WindowRoad, LoginPageIsCentredWithChineseTextsThenWrongPasswordShowsTheServiceMessage) {
  EXPECT_TRUE(hasClientSize(window_, LOGIN_SIZE.cx, LOGIN_SIZE.cy));
  EXPECT_TRUE(isCentredOnWorkArea(window_));
  EXPECT_TRUE(hasChinese(windowTitle(window_))) << base::utf16ToUtf8(windowTitle(window_));
  // The form's texts are drawn (language texts, not empty labels).
  EXPECT_TRUE(client_.waitFor([&] { return drawnShare(window_, login(L"login_info", L"btn_login")) > 0.05; }));
  EXPECT_TRUE(saveWindowPicture(window_, picturePath(L"login.png")));

  signIn(L"demo", L"wrong-password");
  HWND box = client_.waitForMessageBox();
  ASSERT_NE(nullptr, box) << "no message for the refused sign-in";
  EXPECT_EQ(L"用户登陆账号密码不正确", messageBoxText(box));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(client_.waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
  EXPECT_TRUE(hasClientSize(window_, LOGIN_SIZE.cx, LOGIN_SIZE.cy));
}

TEST_F(WindowRoad, DemoSignInShowsTheWorkspaceWithLinesAndAreaSwitchListsOtherLines) {
  ASSERT_NO_FATAL_FAILURE(reachWorkspace());
  EXPECT_TRUE(isCentredOnWorkArea(window_));
  // The account panel shows the name and the time left.
  const RECT name = workspace(L"lab_name");
  EXPECT_TRUE(client_.waitFor([&] { return drawnShare(window_, name) > 0.01; })) << rectText(name);
  // Let the ping sweep fill the delays before the picture.
  Sleep(3000);
  EXPECT_TRUE(saveWindowPicture(window_, picturePath(L"workspace.png")));

  RECT list = workspace(L"list_servers");
  const std::vector<uint32_t> eastLines = clientPixels(window_, list);
  click(window_, centreOf(workspace(L"line_1", {L"line_0", L"line_1", L"line_2"})));
  EXPECT_TRUE(client_.waitFor([&] { return clientPixels(window_, list) != eastLines; }))
      << "the list did not change with the area";
}

TEST_F(WindowRoad, CancelDuringSignInBringsTheFormBack) {
  service_.setOutcome(localservice::pathOfSlot(1), httpserver::Outcome::stall());
  signIn(L"demo", L"demo123");
  Sleep(1000);
  click(window_, centreOf(login(L"login_wait", L"btn_cancel_login")));
  // The form is back: its login button is drawn where the waiting panel had none.
  EXPECT_TRUE(client_.waitFor([&] { return drawnShare(window_, login(L"login_info", L"btn_login")) > 0.05; }));
  service_.clearOutcome(localservice::pathOfSlot(1));
  Sleep(2000);
  EXPECT_TRUE(hasClientSize(window_, LOGIN_SIZE.cx, LOGIN_SIZE.cy));
}

// The shell's part of the tray (where Wine draws the icon) is not found from here: the
// tests send the icon's mouse messages as the shell does and use the real menu.
void trayMouse(HWND window, UINT mouseMessage) { PostMessageW(window, ui::MSG_TRAY_NOTIFY, 0, mouseMessage); }

TEST_F(WindowRoad, TryOutSignsInAndMinimiseHidesToTheTrayWhoseIconBringsItBack) {
  click(window_, centreOf(login(L"login_info", L"btn_tryout")));
  ASSERT_TRUE(client_.waitForPage(WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) << "try-out did not sign in";
  click(window_, centreOf(workspace(L"minbtn")));
  EXPECT_TRUE(client_.waitFor([&] { return !IsWindowVisible(window_); }));
  trayMouse(window_, WM_LBUTTONDOWN);
  EXPECT_TRUE(client_.waitFor([&] { return IsWindowVisible(window_) != FALSE; }));
}

TEST_F(WindowRoad, TrayMenuExitEndsTheProcess) {
  trayMouse(window_, WM_RBUTTONUP);
  HWND menu = nullptr;
  ASSERT_TRUE(client_.waitFor([&] { return (menu = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(menu); }))
      << "no tray menu";
  pressKey(VK_UP);  // the last item: exit
  pressKey(VK_RETURN);
  EXPECT_EQ(0u, client_.waitForExit());
}

TEST_F(WindowRoad, CloseButtonEndsTheProcess) {
  click(window_, centreOf(login(L"login_info", L"closebtn")));
  EXPECT_EQ(0u, client_.waitForExit());
}

TEST_F(WindowRoad, ConnectOnALineWithoutConnectionEngineReturnsToIdle) {
  ASSERT_NO_FATAL_FAILURE(reachWorkspace());
  const RECT connect = workspace(L"Btn_lianjie");
  moveAway(window_);
  const std::vector<uint32_t> idle = clientPixels(window_, connect);
  click(window_, centreOf(workspace(L"Opt_pptp")));
  click(window_, centreOf(connect));
  moveAway(window_);
  // This build has no tunnel dial: each line's attempt ends at once, the automatic switch
  // tries the next ones, and the connect button comes back as it was.
  Sleep(3000);
  EXPECT_TRUE(client_.waitFor([&] { return clientPixels(window_, connect) == idle; }))
      << "the connect button did not come back";
  EXPECT_TRUE(IsWindowVisible(window_));
}

}  // namespace
}  // namespace windowtest
