// update.exe itself, started the way the client starts it (the client then closes): the
// new version comes up; a failure restarts the old client and says why in a box; the
// close box cancels; a line it refuses ends it at once.
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/startup/ProgramPaths.h"
#include "tests/updater/UpdateFixture.h"
#include "updater/UpdateResources.h"

namespace {

// This bound covers waits for a window and waits for exit once a window has been answered. The
// whole update is held to UPDATE_END_BOUND_MS instead.
constexpr DWORD WINDOW_BOUND_MS = 60000;
// The static text of a message box.
constexpr int MESSAGE_BOX_TEXT_ID = 0xFFFF;

class UpdaterProgramTest : public UpdateFixture {
 protected:
  // A fatal failure in the base setup returns at once, so no copy is attempted into a work folder
  // that may not exist.
  void SetUp() override {
    UpdateFixture::SetUp();
    if (HasFatalFailure()) return;
    // The payload puts the updater in the client's work folder.
    ASSERT_TRUE(CopyFileW(programPath(L"update.exe").c_str(), updaterPath().c_str(), FALSE));
  }

  std::wstring updaterPath() const { return workFolder() + L"\\update.exe"; }

  // The client's own road: it runs, starts the updater, and closes.
  HANDLE startUpdaterFromClient(const updater::UpdaterArgs& args) {
    // The client is started with an empty line and its window is awaited. The updater is started
    // next, and only then is WM_CLOSE posted, so the updater starts while the client still runs.
    // The args must be ones formatUpdaterArgs accepts, as its result is dereferenced.
    HANDLE client = programs.start(target(), L"");
    EXPECT_NE(client, nullptr);
    HWND window = client ? waitForClientWindow(GetProcessId(client), CLIENT_START_BOUND_MS) : nullptr;
    EXPECT_NE(window, nullptr);
    HANDLE update = startUpdater(*updater::formatUpdaterArgs(args));
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    return update;
  }

  HANDLE startUpdater(const std::wstring& line) {
    HANDLE update = programs.start(updaterPath(), line);
    EXPECT_NE(update, nullptr);
    return update;
  }
};

TEST_F(UpdaterProgramTest, OfferedUpdateEndsWithTheNewVersionRunning) {
  ASSERT_TRUE(startService(true));
  HANDLE update = startUpdaterFromClient(offeredUpdate());
  ASSERT_NE(update, nullptr);
  // Exit codes as these tests expect them: 0 for success, 1 for a refused line, 2 after a failure
  // box and 3 after a cancel.
  EXPECT_EQ(waitForExit(update, UPDATE_END_BOUND_MS), 0u) << logText();
  EXPECT_TRUE(clientRunsWithVersion(DRELK_UPDATE_DEMO_VERSION_TEXT));
  EXPECT_NE(logText().find("updated: the new client started"), std::string::npos) << logText();
}

TEST_F(UpdaterProgramTest, FailureRestartsTheOldClientThenShowsWhy) {
  ASSERT_TRUE(startService(false));
  HANDLE update =
      startUpdaterFromClient(argsFor(service->url("/files/missing.zip"), md5Of("package")));
  ASSERT_NE(update, nullptr);
  // The wait is for a dialog-class window (#32770) of the updater process with the failure
  // caption.
  HWND box = support::waitForWindow({GetProcessId(update), L"#32770", L"升级失败", nullptr, true}, UPDATE_END_BOUND_MS);
  ASSERT_NE(box, nullptr) << logText();
  wchar_t text[64] = {};
  // The message box's text has 64 wide characters of room; longer text would be cut.
  GetDlgItemTextW(box, MESSAGE_BOX_TEXT_ID, text, 64);
  EXPECT_STREQ(text, L"请检查网络");
  // Already back while the box is up.
  EXPECT_TRUE(clientRunsWithVersion(DRELK_CLIENT_VERSION_TEXT));
  EXPECT_TRUE(oldClientIntact());
  // Posting IDOK as WM_COMMAND dismisses the box, and only then does the updater end with 2.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(waitForExit(update, WINDOW_BOUND_MS), 2u);
  EXPECT_NE(logText().find("HTTP status 404"), std::string::npos) << logText();
}

TEST_F(UpdaterProgramTest, ClosingTheProgressDialogCancelsAndRestartsTheOldClient) {
  ASSERT_TRUE(startService(false));
  // The stalled package keeps the download unfinished, so the progress dialog stays up to be
  // inspected.
  service->setOutcome(PACKAGE_PATH, httpserver::Outcome::stall());
  HANDLE update = startUpdaterFromClient(argsFor(service->url(PACKAGE_PATH), md5Of("package")));
  ASSERT_NE(update, nullptr);
  HWND dialog = support::waitForWindow({GetProcessId(update), L"#32770", L"升级程序", nullptr, true}, WINDOW_BOUND_MS);
  ASSERT_NE(dialog, nullptr) << logText();
  RECT place = {};
  GetWindowRect(dialog, &place);
  // The dialog is expected at screen position 200,200.
  EXPECT_EQ(place.left, 200);
  EXPECT_EQ(place.top, 200);
  for (int bar : {IDC_DOWNLOAD_PROGRESS, IDC_TOTAL_PROGRESS}) {
    wchar_t className[32] = {};
    GetClassNameW(GetDlgItem(dialog, bar), className, 32);
    EXPECT_STREQ(className, L"msctls_progress32") << bar;
  }
  wchar_t label[32] = {};
  GetDlgItemTextW(dialog, IDC_PERCENT_LABEL, label, 32);
  EXPECT_STREQ(label, L"已完成");

  // WM_CLOSE acts as a cancel: the updater exits with 3 and restarts the old client.
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(waitForExit(update, UPDATE_END_BOUND_MS), 3u) << logText();
  EXPECT_TRUE(clientRunsWithVersion(DRELK_CLIENT_VERSION_TEXT));
  EXPECT_TRUE(oldClientIntact());
  EXPECT_NE(logText().find("cancelled by the user"), std::string::npos) << logText();
}

TEST_F(UpdaterProgramTest, RefusedCommandLineEndsWithOneAndTouchesNothing) {
  // The three lines are empty, two fields, and a line whose name field holds commas; all three are
  // refused, each ending with 1.
  for (const wchar_t* line : {L"", L"http://127.0.0.1/a.zip,C:\\x.exe",
                              L"http://127.0.0.1/a.zip,C:\\Windows\\x.exe,0123456789abcdef0123456789abcdef,"
                              L"C:\\Drelk\\DrelkVpn.exe,0123456789abcdef0123456789abcdef,DrelkVpn.exe"}) {
    SCOPED_TRACE(testing::Message() << line);
    HANDLE update = startUpdater(line);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(waitForExit(update, WINDOW_BOUND_MS), 1u);
    EXPECT_TRUE(oldClientIntact());
    // No process of the client's path runs, so a refused line restarts nothing.
    EXPECT_TRUE(processesRunning(target()).empty());
  }
  EXPECT_NE(logText().find("command line refused"), std::string::npos) << logText();
}

}  // namespace
