// The built client as a person meets it, against the local service on the address its
// payload names (127.0.0.1:18080): the login page, a refused and an accepted sign-in, the
// workspace with its areas and lines, the tray, and the ways the client ends. Input goes
// through SendInput at the places the shipped skin gives the controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/window/ClientRoad.h"
#include "ui/VpnView.h"
#include "tests/windowkit/KitTestSupport.h"
#include "tests/windowkit/WindowChecks.h"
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

class WindowRoad : public ClientRoad {
 protected:
  void SetUp() override { startRoad(localservice::demoData(), programPath(CLIENT_PROGRAM)); }
};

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
  const std::string loginPath = localservice::pathOfSlot(1);
  service_->setOutcome(loginPath, httpserver::Outcome::stall());
  fillLoginForm(window_, *layout_, L"demo", L"demo123");
  moveAway(window_);
  // The waiting panel's cancel button lies over the form's login button.
  const RECT loginButton = login(L"login_info", L"btn_login");
  const RECT cancelButton = login(L"login_wait", L"btn_cancel_login");
  const std::vector<uint32_t> form = clientPixels(window_, loginButton);
  const std::vector<uint32_t> formUnderCancel = clientPixels(window_, cancelButton);
  // The sign-in waits on the service, and the waiting panel shows. (One click: a second
  // would land on the waiting panel's cancel button.)
  click(window_, centreOf(loginButton));
  moveAway(window_);
  ASSERT_TRUE(client_.waitFor([&] { return service_->hits(loginPath) > 0; }))
      << "the login click never reached the service";
  ASSERT_TRUE(client_.waitFor([&] { return clientPixels(window_, cancelButton) != formUnderCancel; }))
      << "no waiting panel";
  click(window_, centreOf(cancelButton));
  moveAway(window_);
  // The form is back: its login button looks as it did before the sign-in.
  EXPECT_TRUE(client_.waitFor([&] { return clientPixels(window_, loginButton) == form; }))
      << "the form did not come back";
  service_->clearOutcome(loginPath);
  Sleep(2000);
  EXPECT_TRUE(hasClientSize(window_, LOGIN_SIZE.cx, LOGIN_SIZE.cy));
}

constexpr DWORD MINIMISE_BOUND_MS = 15000;
// How long one click waits for what it shows.
constexpr DWORD CLICK_EFFECT_BOUND_MS = 15000;

TEST_F(WindowRoad, TryOutSignsInAndMinimiseHidesToTheTrayWhoseIconBringsItBack) {
  click(window_, centreOf(login(L"login_info", L"btn_tryout")));
  ASSERT_TRUE(client_.waitForPage(WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) << "try-out did not sign in";
  // The page has just grown to the workspace: a click that lands while the screen still
  // shows the old size is lost, so it is repeated.
  EXPECT_TRUE(clickUntil(window_, centreOf(workspace(L"minbtn")), [&] { return !IsWindowVisible(window_); },
                         MINIMISE_BOUND_MS));
  trayMouse(window_, WM_LBUTTONDOWN);
  EXPECT_TRUE(client_.waitFor([&] { return IsWindowVisible(window_) != FALSE; }));
}

TEST_F(WindowRoad, TrayMenuExitEndsTheProcess) {
  trayMouse(window_, WM_RBUTTONUP);
  HWND menu = waitForPopupMenu();
  ASSERT_NE(nullptr, menu) << "no tray menu";
  ASSERT_TRUE(clickMenuItem(menu, ui::TRAY_POPUP, ID_EXIT));
  EXPECT_EQ(0u, client_.waitForExit());
}

TEST_F(WindowRoad, CloseButtonEndsTheProcess) {
  click(window_, centreOf(login(L"login_info", L"closebtn")));
  EXPECT_EQ(0u, client_.waitForExit());
}

TEST_F(WindowRoad, ConnectOnALineWithoutConnectionEngineReturnsToIdle) {
  ASSERT_NO_FATAL_FAILURE(reachWorkspace());
  const RECT tunnel = workspace(L"Opt_pptp");
  const RECT connect = workspace(L"Btn_lianjie");
  const RECT disconnect = workspace(L"Btn_duankai");
  moveAway(window_);
  const std::vector<uint32_t> tunnelUnselected = clientPixels(window_, tunnel);
  const std::vector<uint32_t> idleConnect = clientPixels(window_, connect);
  const std::vector<uint32_t> idleDisconnect = clientPixels(window_, disconnect);
  const auto idle = [&] {
    return clientPixels(window_, connect) == idleConnect && clientPixels(window_, disconnect) == idleDisconnect;
  };
  ASSERT_TRUE(clickUntil(window_, centreOf(tunnel), [&] { return clientPixels(window_, tunnel) != tunnelUnselected; },
                         CLICK_EFFECT_BOUND_MS))
      << "the tunnel mode was not chosen";
  // Connecting: the disconnect button enabled. (The connect button is no sign: a click it
  // ignored can leave it looking focused.)
  ASSERT_TRUE(clickUntil(window_, centreOf(connect), [&] { return clientPixels(window_, disconnect) != idleDisconnect; },
                         CLICK_EFFECT_BOUND_MS))
      << "the window never showed the connecting state";
  // Wine's RAS has no dial: each line's attempt ends at once, the automatic switch tries the
  // next ones, and the buttons come back as they were.
  EXPECT_TRUE(client_.waitFor(idle)) << "the connect button did not come back";
  EXPECT_TRUE(IsWindowVisible(window_));
}

}  // namespace
}  // namespace windowtest
