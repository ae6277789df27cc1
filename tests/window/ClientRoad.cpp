#include "tests/window/ClientRoad.h"

#include <cstdio>

#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "testtools/localservice/ServicePaths.h"

namespace windowtest {

namespace {

constexpr size_t CLIENT_LOG_TAIL_LINES = 60;
// The click's own effect (the form gives way to the waiting panel) shows within this
// even on a loaded machine; the sign-in itself may take longer.
constexpr DWORD CLICK_EFFECT_BOUND_MS = 20000;

// The path as the test machine's own shell names it: Wine maps drive Z: to the root.
std::string hostPath(const std::wstring& path) {
  wchar_t full[MAX_PATH] = {};
  std::wstring text = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr) ? full : path;
  if (text.size() > 2 && (text[0] == L'Z' || text[0] == L'z') && text[1] == L':') {
    text.erase(0, 2);
    for (wchar_t& c : text) {
      if (c == L'\\') c = L'/';
    }
  }
  return base::utf16ToUtf8(text);
}

// "Suite.Case-what.png": each failed test keeps its own picture.
std::wstring testPictureName(const char* what) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() + "-" : std::string();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return base::utf8ToUtf16(name + what + ".png");
}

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

std::string ClientRoad::failureReport(const char* what) const {
  std::string report;
  const std::wstring picture = picturePath(testPictureName(what).c_str());
  report += saveWindowPicture(window_, picture) ? "the window's picture: " + hostPath(picture)
                                                : std::string("no picture of the window could be taken");
  if (const HWND box = client_.messageBox()) report += "\nthe client shows: " + base::utf16ToUtf8(messageBoxText(box));
  std::string requests;
  for (const localservice::ServiceRequest& request : service_->requests()) requests += " " + request.path;
  report += "\nthe service accepted " + std::to_string(service_->accepted()) + " connections and took:" + requests;
  report += "\nthe client's log (" + hostPath(client_.logPath()) + ") ends:\n" + client_.logTail(CLIENT_LOG_TAIL_LINES);
  return report;
}

void ClientRoad::reachWorkspace() {
  fillLoginForm(window_, *layout_, L"demo", L"demo123");
  const DWORD clicked = GetTickCount();
  click(window_, centreOf(login(L"login_info", L"btn_login")));
  // The click's effect first: the form gives way to the waiting panel, unless the
  // workspace or a message already shows.
  if (!client_.waitFor([&] { return !loginFormShown(window_, *layout_) || client_.messageBox(); }, CLICK_EFFECT_BOUND_MS)) {
    FAIL() << "the sign-in click showed no effect: the login form still shows\n" << failureReport("click-lost");
  }
  if (!client_.waitForPage(WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) {
    FAIL() << "no workspace after the sign-in click\n" << failureReport("no-workspace");
  }
  ASSERT_TRUE(client_.waitFor([&] { return workspaceLinesDrawn(window_, *layout_); }, LINES_BOUND_MS))
      << "no lines drawn on the workspace\n" << failureReport("no-lines");
  printf("sign-in click to workspace with lines drawn: %lu ms\n", static_cast<unsigned long>(GetTickCount() - clicked));
}

}  // namespace windowtest
