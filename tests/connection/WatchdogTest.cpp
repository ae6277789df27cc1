// The watchdog against a killed client: a process that plays the client (the real engine
// thread, engine stand-in and watchdog, writing the system's WinINet) is ended with
// TerminateProcess while the engine runs. Wine's WinINet keeps a manual proxy, so the
// user's settings here are one: its return is seen in the system's own store.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include "base/portable/Utf8.h"
#include "base/Files.h"
#include "connection/ProcessStamp.h"
#include "connection/ProxySession.h"
#include "connection/StaleEngine.h"
#include "monitor/Watchdog.h"
#include "tests/connection/EngineRoadFixture.h"
#include "tests/support/LoopbackClient.h"
#include "tests/support/JobProcess.h"

using namespace connection;
using namespace support;

namespace {

// Generous: the restore itself takes a fraction of a second (the figure is printed).
constexpr DWORD RESTORE_DEADLINE_MS = 10000;
// A program start under the emulator takes seconds.
constexpr DWORD WATCHDOG_START_DEADLINE_MS = 60000;
constexpr DWORD WATCHDOG_SETTLE_MS = 8000;

class WatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(lineServers().empty()) << "the line_servers fixture did not run";
    workDir = base / L"V30";
    CreateDirectoryW(workDir.c_str(), nullptr);
    ASSERT_TRUE(copyProgram(ENGINE_PROGRAM_NAME, workDir));
    ASSERT_TRUE(copyProgram(MONITOR_PROGRAM_NAME, workDir));
    CreateDirectoryW((workDir + L"\\pac").c_str(), nullptr);
    writeBytes(workDir + L"\\pac\\all.pac", "function FindProxyForURL(u, h) { return \"DIRECT\"; }");
    ASSERT_TRUE(systemProxyStore().read(L"", before));
    userSettings.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_PROXY;
    userSettings.proxyServer = L"127.0.0.9:3128";
    ASSERT_TRUE(systemProxyStore().write(L"", userSettings));
  }

  void TearDown() override {
    if (client.process) TerminateProcess(client.process.get(), 1);
    for (const wchar_t* program : {MONITOR_PROGRAM_NAME, ENGINE_PROGRAM_NAME}) {
      for (base::UniqueHandle p = findProgram(program, base.path()); p; p = findProgram(program, base.path())) {
        TerminateProcess(p.get(), 1);
        WaitForSingleObject(p.get(), RESTORE_DEADLINE_MS);
      }
    }
    systemProxyStore().write(L"", before);
  }

  // The watchdog starts as the client switches the proxy, just before it reports connected.
  base::UniqueHandle waitForWatchdog() {
    for (int i = 0; i < 600; ++i) {
      base::UniqueHandle found = findProgram(MONITOR_PROGRAM_NAME, base.path());
      if (found) return found;
      Sleep(100);
    }
    return {};
  }

  // Starts the stand-in client (with its optional last argument) and waits for its
  // "connected" line.
  bool startClient(const wchar_t* lastArgument = nullptr) {
    const LineServer server = lineServers()[0];
    std::wstring commandLine = L"\"" + std::wstring(DRELK_PROGRAMS_FROM_TESTS) + L"\\DrelkClientStandIn.exe\" \"" +
                               workDir + L"\" " + base::utf8ToUtf16(server.address) + L" " +
                               std::to_wstring(server.port) + L" " + base::utf8ToUtf16(server.method) + L" " +
                               base::utf8ToUtf16(server.key) + L" " + std::to_wstring(freeLoopbackPort()) + L" " +
                               std::to_wstring(freeLoopbackPort());
    commandLine += L" \"" + statusFile() + L"\"";
    if (lastArgument) commandLine += std::wstring(L" ") + lastArgument;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (!startInJob(nullptr, commandLine, false, startup, client)) return false;
    std::string said;
    const DWORD start = GetTickCount();
    while (said.find("connected") == std::string::npos && GetTickCount() - start < 120000) {
      Sleep(100);
      said = readBytes(statusFile());
    }
    const bool connected = said.find("connected") != std::string::npos;
    if (!connected) said += "\n" + processState(client.process.get());
    clientSaid = said;
    return connected;
  }

  static std::string processState(HANDLE process) {
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process, &exitCode)) return "the stand-in's state is unknown";
    if (exitCode == STILL_ACTIVE) return "the stand-in still runs";
    return "the stand-in ended with code " + std::to_string(exitCode);
  }

  std::wstring journal() const { return proxyJournalPath(workDir); }
  std::wstring statusFile() const { return base / L"client-status.txt"; }

  bool systemHasUserSettings() {
    PerConnectionOptions now;
    return systemProxyStore().read(L"", now) && (now.flags & PROXY_FLAG_PROXY) &&
           now.proxyServer.value_or(L"") == L"127.0.0.9:3128";
  }

  TempFolder base;
  std::wstring workDir;
  PerConnectionOptions before;
  PerConnectionOptions userSettings;
  JobProcess client;  // ends the stand-in with the test
  std::string clientSaid;
};

}  // namespace

TEST_F(WatchdogTest, AKilledClientsEngineEndsAndTheUsersSettingsReturn) {
  ASSERT_TRUE(startClient()) << clientSaid;
  ProxyJournal session;
  ASSERT_EQ(readProxyJournal(journal(), session), JournalRead::OK);
  EXPECT_FALSE(systemHasUserSettings());  // switched for the session
  base::UniqueHandle engine = openStampedProcess(session.engine, SYNCHRONIZE);
  ASSERT_TRUE(engine);
  base::UniqueHandle watchdog = waitForWatchdog();
  ASSERT_TRUE(watchdog);
  // A program start under the emulator takes seconds: the kill comes once the watchdog
  // waits, so the figure below is its reaction (a kill before that is restored as well).
  Sleep(WATCHDOG_SETTLE_MS);

  const DWORD killedAt = GetTickCount();
  TerminateProcess(client.process.get(), 1);
  DWORD restoredAfter = RESTORE_DEADLINE_MS;
  while (GetTickCount() - killedAt < RESTORE_DEADLINE_MS) {
    if (systemHasUserSettings() && WaitForSingleObject(engine.get(), 0) == WAIT_OBJECT_0) {
      restoredAfter = GetTickCount() - killedAt;
      break;
    }
    Sleep(10);
  }
  std::printf("engine ended and settings restored %lu ms after the kill\n", restoredAfter);
  RecordProperty("restoredAfterMs", static_cast<int>(restoredAfter));
  EXPECT_LT(restoredAfter, RESTORE_DEADLINE_MS);
  EXPECT_EQ(WaitForSingleObject(watchdog.get(), RESTORE_DEADLINE_MS), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(watchdog.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(base::fileExists(journal()));
}

// The client dies right after the switch: it ends itself the moment it hears connected,
// before a window could even hide. The watchdog, started before anything was switched,
// ends the engine and puts the user's settings back.
TEST_F(WatchdogTest, AClientKilledRightAfterTheSwitchGetsItsSettingsBackFromTheWatchdog) {
  ASSERT_TRUE(startClient(L"dies-when-connected")) << clientSaid;
  ASSERT_EQ(WaitForSingleObject(client.process.get(), RESTORE_DEADLINE_MS), WAIT_OBJECT_0);
  const DWORD diedAt = GetTickCount();
  while (GetTickCount() - diedAt < WATCHDOG_START_DEADLINE_MS &&
         !(systemHasUserSettings() && !base::fileExists(journal()) &&
           runningPrograms(ENGINE_PROGRAM_NAME, base.path()) == 0))
    Sleep(100);
  EXPECT_TRUE(systemHasUserSettings());
  EXPECT_FALSE(base::fileExists(journal()));
  EXPECT_EQ(runningPrograms(ENGINE_PROGRAM_NAME, base.path()), 0);
}

TEST_F(WatchdogTest, ClientAndWatchdogKilledTogetherTheNextStartRestores) {
  ASSERT_TRUE(startClient()) << clientSaid;
  ProxyJournal session;
  ASSERT_EQ(readProxyJournal(journal(), session), JournalRead::OK);
  base::UniqueHandle engine = openStampedProcess(session.engine, SYNCHRONIZE);
  base::UniqueHandle watchdog = waitForWatchdog();
  ASSERT_TRUE(engine && watchdog);
  TerminateProcess(watchdog.get(), 1);
  WaitForSingleObject(watchdog.get(), RESTORE_DEADLINE_MS);
  TerminateProcess(client.process.get(), 1);
  WaitForSingleObject(client.process.get(), RESTORE_DEADLINE_MS);
  // Nobody is left to restore: the system still points at the dead PAC server.
  EXPECT_FALSE(systemHasUserSettings());
  EXPECT_TRUE(base::fileExists(journal()));

  // What the client does at its next start, before anything else.
  EXPECT_EQ(restoreUnfinishedSession(systemProxyStore(), journal()), RestoreResult::RESTORED);
  EXPECT_TRUE(systemHasUserSettings());
  EXPECT_EQ(WaitForSingleObject(engine.get(), RESTORE_DEADLINE_MS), WAIT_OBJECT_0);
  EXPECT_FALSE(base::fileExists(journal()));
}

namespace {

// Runs the watchdog from `folder` as the client starts it; its exit code, or STILL_ACTIVE
// when it did not end within the bound.
DWORD runWatchdogFrom(const std::wstring& folder, const wchar_t* args) {
  std::wstring commandLine = args;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  const std::wstring program = folder + L"\\" + MONITOR_PROGRAM_NAME;
  if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &info))
    return STILL_ACTIVE;
  const base::UniqueHandle process(info.hProcess);
  const base::UniqueHandle thread(info.hThread);
  WaitForSingleObject(process.get(), 60000);
  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(process.get(), &exitCode);
  return exitCode;
}

}  // namespace

TEST(Watchdog, RefusesCommandLinesAndProcessesThatAreNotItsSession) {
  // Started as the client starts it, with ids of processes that do not run.
  TempFolder work;
  ASSERT_TRUE(copyProgram(MONITOR_PROGRAM_NAME, work.path()));
  for (const wchar_t* args : {L"", L" 12", L" 1 2 3", L" 4000000 4000001"})
    EXPECT_NE(runWatchdogFrom(work.path(), args), 0u) << args;
}

// A damaged journal (here, a time above 64 bits and nesting past the JSON reader's
// depth) names no session: the watchdog ends as for another's, leaves it as it is, and
// says why in its log beside it.
TEST(Watchdog, ADamagedJournalEndsItAndStaysAsItIs) {
  TempFolder base;
  const std::wstring workDir = base / L"V30";
  CreateDirectoryW(workDir.c_str(), nullptr);
  ASSERT_TRUE(copyProgram(MONITOR_PROGRAM_NAME, workDir));
  ProxyJournal session;
  session.client = {4000000, 1};
  session.engine = {4000001, 1};
  std::string hugeTime = journalText(session);
  hugeTime.replace(hugeTime.find("\"1\""), 3, "\"99999999999999999999\"");
  const std::string deep = "{\"version\":1,\"previous\":" + std::string(5000, '[');
  for (const std::string& damaged : {hugeTime, deep}) {
    ASSERT_TRUE(writeBytes(proxyJournalPath(workDir), damaged));
    EXPECT_EQ(runWatchdogFrom(workDir, L" 4000000 4000001"), static_cast<DWORD>(monitor::WATCHDOG_NOT_ITS_SESSION))
        << damaged.substr(0, 80);
    EXPECT_EQ(readBytes(proxyJournalPath(workDir)), damaged);
    const std::string log = readBytes(workDir + L"\\DrelkMonitor.log");
    EXPECT_NE(log.find("Session journal does not name these processes!"), std::string::npos) << log;
  }
}
