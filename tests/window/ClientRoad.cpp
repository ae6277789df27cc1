#include "tests/window/ClientRoad.h"

#include <cstdio>

#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "testtools/localservice/ServicePaths.h"

namespace windowtest {

namespace {
constexpr size_t CLIENT_LOG_TAIL_LINES = 60;
}  // namespace

SkinLayout* ClientRoad::layout_ = nullptr;

void ClientRoad::SetUpTestSuite() {
  layout_ = new SkinLayout;
  ASSERT_TRUE(layout_->load()) << base::utf16ToUtf8(layout_->lastError);
}

void ClientRoad::startRoad(localservice::ServiceData data, const std::wstring& program) {
  service_ = std::make_unique<localservice::LocalService>(std::move(data));
  ASSERT_TRUE(service_->start(localservice::DEFAULT_SERVICE_PORT))
      << "127.0.0.1:" << localservice::DEFAULT_SERVICE_PORT
      << " is taken: the client's payload names this address";
  removeClientData();
  const DWORD started = GetTickCount();
  // With its log, so that a road that fails tells what the client did.
  ASSERT_TRUE(client_.start(program, CLIENT_WINDOW_CLASS, L"-log"));
  window_ = client_.window();
  ASSERT_NE(nullptr, window_);
  ASSERT_TRUE(client_.waitForPage(LOGIN_SIZE.cx, LOGIN_SIZE.cy, START_BOUND_MS)) << "no login page";
  // A figure, not a check: the start to the login page, payload unpack included.
  printf("start to login page shown: %lu ms\n", static_cast<unsigned long>(GetTickCount() - started));
}

void ClientRoad::TearDown() {
  if (client_.process() && WaitForSingleObject(client_.process(), 0) == WAIT_TIMEOUT) {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    client_.waitForExit();
  }
  if (service_) service_->stop();
}

void ClientRoad::reachWorkspace() {
  fillLoginForm(window_, *layout_, L"demo", L"demo123");
  const DWORD clicked = GetTickCount();
  click(window_, centreOf(login(L"login_info", L"btn_login")));
  if (!client_.waitForPage(WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) {
    saveWindowPicture(window_, picturePath(L"no-workspace.png"));
    const HWND box = client_.messageBox();
    std::string requests;
    for (const localservice::ServiceRequest& request : service_->requests()) requests += " " + request.path;
    FAIL() << "no workspace (picture: no-workspace.png)"
           << (box ? "; the client shows: " + base::utf16ToUtf8(messageBoxText(box)) : std::string())
           << "\nthe service took:" << requests << "\nthe client's log ends:\n"
           << client_.logTail(CLIENT_LOG_TAIL_LINES);
  }
  ASSERT_TRUE(client_.waitFor([&] { return workspaceLinesDrawn(window_, *layout_); }, LINES_BOUND_MS));
  printf("sign-in click to workspace with lines drawn: %lu ms\n", static_cast<unsigned long>(GetTickCount() - clicked));
}

}  // namespace windowtest
