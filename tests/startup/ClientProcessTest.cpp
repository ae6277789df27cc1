// The client as a process under the real start-up: work folder, single instance,
// logging switch and the close path.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/SystemError.h"
#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ProcessWindows.h"
#include "tests/windowkit/WindowChecks.h"

using support::JobProcess;
using support::startInJob;

namespace {

const wchar_t MARKER[] = L"{1558C4B1-E877-4867-ADE5-905B0D2A60C3}drelk";
// Generous bounds for a start under the i386 emulator; reaching one is a failure.
constexpr DWORD CLIENT_START_BOUND_MS = 60000;
constexpr DWORD CLIENT_END_BOUND_MS = 60000;
// The client's own bound on waiting for its dispatcher at exit.
constexpr DWORD DISPATCHER_STOP_WAIT_MS = 25000;
// A client's log from start to close is a few kilobytes.
constexpr size_t LOG_READ_MAX_BYTES = 1 << 20;

// A window of the process; marked: the main window, which carries the marker.
HWND windowOf(DWORD pid, bool marked) {
  return support::findWindow({pid, nullptr, nullptr, marked ? MARKER : nullptr});
}

std::wstring workFolder() {
  wchar_t appData[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE);
  return std::wstring(appData) + L"\\Drelk_vpn\\V30";
}

void deleteTree(const std::wstring& folder) {
  std::wstring from = folder + L'\0';  // the shell wants a double-terminated list
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

// One client process started by the test, in a job that ends it with the test whatever
// happens; on the way out it is first asked to close, as a user would.
class Client {
 public:
  explicit Client(const std::wstring& args) {
    std::wstring commandLine = L"\"" + programPath(L"DrelkVpn.exe") + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    if (!startInJob(nullptr, commandLine, false, si, process_))
      ADD_FAILURE() << "cannot start the client in a job: "
                    << base::utf16ToUtf8(base::systemErrorText(GetLastError()));
  }
  ~Client() {
    if (!started() || WaitForSingleObject(process(), 0) == WAIT_OBJECT_0) return;
    if (HWND window = windowOf(pid(), true)) PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process(), CLIENT_END_BOUND_MS);
  }
  bool started() const { return static_cast<bool>(process_.process); }
  DWORD pid() const { return process_.pid; }
  HANDLE process() const { return process_.process.get(); }
  // Lets go of the job, as the end of the test program would.
  void dropJob() { process_.job.reset(); }

  // The client's marked main window, once it exists; nullptr when the process ended
  // first or the bound passed.
  HWND waitForMarkedWindow() const {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < CLIENT_START_BOUND_MS) {
      if (HWND window = windowOf(pid(), true)) return window;
      if (WaitForSingleObject(process(), 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }
  // False when the process ended first or the bound passed.
  bool waitUntilShown(HWND window) const {
    DWORD start = GetTickCount();
    while (!IsWindowVisible(window)) {
      if (GetTickCount() - start >= CLIENT_START_BOUND_MS || WaitForSingleObject(process(), 50) == WAIT_OBJECT_0)
        return false;
    }
    return true;
  }
  // The exit code, or STILL_ACTIVE when it did not end within the bound.
  DWORD waitForExit(DWORD boundMs = CLIENT_END_BOUND_MS) const {
    WaitForSingleObject(process(), boundMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process(), &code);
    return code;
  }

 private:
  JobProcess process_;
};

TEST(ClientProcess, FirstClientCreatesWorkFolderAndHiddenCentredMarkedWindow) {
  deleteTree(workFolder());
  ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(workFolder().c_str()));
  Client client(L"");
  ASSERT_TRUE(client.started());
  HWND window = client.waitForMarkedWindow();
  ASSERT_NE(nullptr, window);
  DWORD attributes = GetFileAttributesW(workFolder().c_str());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);

  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  EXPECT_STREQ(L"VPNWndUI", className);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(hasClientSize(window, 600, 200));
  EXPECT_TRUE(isCentredOnWorkArea(window));
}

// What a test program that ends before its client leaves behind: nothing.
TEST(ClientProcess, ClientEndsWithItsJob) {
  Client client(L"");
  ASSERT_TRUE(client.started());
  ASSERT_NE(nullptr, client.waitForMarkedWindow());
  client.dropJob();
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(client.process(), CLIENT_END_BOUND_MS));
}

TEST(ClientProcess, SecondStartRaisesFirstWindowAndEndsWithOneWithoutWindow) {
  Client first(L"");
  ASSERT_TRUE(first.started());
  HWND firstWindow = first.waitForMarkedWindow();
  ASSERT_NE(nullptr, firstWindow);
  // Once it shows its login page, it goes to the tray as its minimise button sends it; a
  // window still hidden could be shown by the first client itself.
  ASSERT_TRUE(first.waitUntilShown(firstWindow));
  ShowWindow(firstWindow, SW_HIDE);
  ASSERT_FALSE(IsWindowVisible(firstWindow));

  Client second(L"");
  ASSERT_TRUE(second.started());
  bool secondHadWindow = false;
  DWORD start = GetTickCount();
  while (WaitForSingleObject(second.process(), 20) == WAIT_TIMEOUT &&
         GetTickCount() - start < CLIENT_END_BOUND_MS) {
    if (windowOf(second.pid(), false)) secondHadWindow = true;
  }
  EXPECT_EQ(1u, second.waitForExit());
  EXPECT_FALSE(secondHadWindow);
  EXPECT_TRUE(IsWindowVisible(firstWindow));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(first.process(), 0));
}

TEST(ClientProcess, HeldMutexWithoutMarkedWindowStillStartsFully) {
  // Another holder of the mutex (here the test) that has no marked window.
  base::UniqueHandle mutex(CreateMutexW(nullptr, FALSE, MARKER));
  ASSERT_TRUE(mutex);
  Client client(L"");
  ASSERT_TRUE(client.started());
  EXPECT_NE(nullptr, client.waitForMarkedWindow());
}

TEST(ClientProcess, CloseEndsProcessWellWithinDispatcherBound) {
  Client client(L"");
  ASSERT_TRUE(client.started());
  HWND window = client.waitForMarkedWindow();
  ASSERT_NE(nullptr, window);
  DWORD start = GetTickCount();
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD code = client.waitForExit(DISPATCHER_STOP_WAIT_MS + 10000);
  DWORD elapsed = GetTickCount() - start;
  printf("close to process end: %lu ms\n", static_cast<unsigned long>(elapsed));
  RecordProperty("close_to_exit_ms", static_cast<int>(elapsed));
  EXPECT_EQ(0u, code);
  // Ending near the bound would mean shut-down waited out the dispatcher instead of
  // stopping it.
  EXPECT_LT(elapsed, DISPATCHER_STOP_WAIT_MS / 2);
}

struct LogCase {
  const char* label;
  const wchar_t* args;
  bool logs;
};

// Cases print as their names in test lists.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.label; }

class ClientLogSwitch : public ::testing::TestWithParam<LogCase> {};

// The clients' log files: the logging kit names each after the program, the start time
// and the process id. Other tests' clients log into the same folder and Wine reuses ids,
// so a client's own log is the one with its id that was not there before it started.
std::set<std::wstring> clientLogFiles() {
  std::set<std::wstring> found;
  const std::wstring folder = programPath(L"log");
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\DrelkVpn_*.log").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do found.insert(folder + L"\\" + data.cFileName);
  while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

std::wstring newLogFileOf(DWORD pid, const std::set<std::wstring>& before) {
  const std::wstring ending = L"_" + std::to_wstring(pid) + L".log";
  for (const std::wstring& path : clientLogFiles())
    if (!before.count(path) && path.size() > ending.size() &&
        path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
      return path;
  return std::wstring();
}

TEST_P(ClientLogSwitch, LogsOnlyWhenFirstArgumentIsExactlyLog) {
  const LogCase& c = GetParam();
  const std::set<std::wstring> logsBefore = clientLogFiles();
  Client client(c.args);
  ASSERT_TRUE(client.started());
  HWND window = client.waitForMarkedWindow();
  ASSERT_NE(nullptr, window);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(0u, client.waitForExit());

  std::wstring log = newLogFileOf(client.pid(), logsBefore);
  if (!c.logs) {
    EXPECT_TRUE(log.empty()) << "the client logged into " << base::utf16ToUtf8(log);
    return;
  }
  ASSERT_FALSE(log.empty());
  std::string text;
  ASSERT_EQ(base::readWholeFile(log, FILE_SHARE_READ | FILE_SHARE_WRITE, LOG_READ_MAX_BYTES, text),
            base::FileRead::OK);
  EXPECT_NE(std::string::npos, text.find("client starting"));
  EXPECT_NE(std::string::npos, text.find("message loop ended"));
  DeleteFileW(log.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientLogSwitch,
                         ::testing::Values(LogCase{"first", L"-log", true},
                                           LogCase{"first_with_more", L"-log update", true},
                                           LogCase{"second", L"update -log", false},
                                           LogCase{"capitals", L"-LOG", false},
                                           LogCase{"none", L"", false}),
                         [](const ::testing::TestParamInfo<LogCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
