// The high-speed mode through the built client, as a person uses it: sign in, keep the
// high-speed option, connect; the client starts the engine stand-in, serves the PAC
// scripts, switches the proxy settings and starts the watchdog; a page fetched through
// the proxy the served script names arrives through Debian's ss-server; disconnect, a
// killed client, and a client and watchdog killed together each end with the user's own
// settings back. The client runs with its options file in place of WinINet (Wine keeps
// no script URL there), which the test reads and seeds.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/portable/Utf8.h"
#include "connection/FileProxyStore.h"
#include "connection/ProcessStamp.h"
#include "connection/ProxySession.h"
#include "connection/StaleEngine.h"
#include "connection/portable/EngineArgs.h"
#include "tests/connection/LineServers.h"
#include "tests/connection/RecordingProxyStore.h"
#include "tests/support/TestFiles.h"
#include "tests/window/ClientRoad.h"
#include "testtools/pacfetch/PacFetch.h"
#include "ui/VpnView.h"

namespace windowtest {
namespace {

using namespace connection;

const char PAGE_TEXT[] = "page served on loopback, fetched through the line";
// Engine and watchdog starts under the emulator take seconds each; the ready sequence
// pauses up to two more.
constexpr DWORD CONNECT_BOUND_MS = 120000;
// A click's effect on the window shows within this, on a loaded machine too.
constexpr DWORD CLICK_EFFECT_MS = 10000;
// Ending the engine and restoring the settings takes a second or two.
constexpr DWORD DISCONNECT_BOUND_MS = 30000;
// Generous: the restore itself takes a fraction of a second (the figure is printed).
constexpr DWORD RESTORE_DEADLINE_MS = 10000;
// The kill comes once the watchdog waits for the client, so the figure is its reaction.
constexpr DWORD WATCHDOG_SETTLE_MS = 8000;

// A line of the first area on one server, with the engine's method for it.
localservice::ServerLine lineOn(const char* id, const char* name, const LineServer& server,
                                const std::string& method) {
  localservice::ServerLine l;
  l.id = id;
  l.name = name;
  l.digest = std::string(name) + " (ss-server on loopback)";
  l.ips = server.address;
  l.ports = std::to_string(server.port);
  l.methods = method;
  l.sskey = "demo-ss-key";
  l.load = "30";
  l.protocols = {"3"};
  return l;
}

// The demo data with one area whose first line's engine cannot start (a method the
// stand-in does not speak, which the client accepts), then a line on each server. The
// account's connection password is the servers' key.
localservice::ServiceData highSpeedData(const std::vector<LineServer>& servers) {
  localservice::ServiceData data = localservice::demoData();
  for (localservice::Account& account : data.accounts) account.connectPassword = servers[0].key;
  localservice::Area area{"华东", {}};
  area.lines.push_back(lineOn("911", "cfb", servers[0], "aes-256-cfb"));
  area.lines.push_back(lineOn("912", servers[0].method.c_str(), servers[0], servers[0].method));
  area.lines.push_back(lineOn("913", servers[1].method.c_str(), servers[1], servers[1].method));
  data.areas = {area};
  return data;
}

class HighSpeedRoad : public ClientRoad {
 protected:
  void SetUp() override {
    servers_ = lineServers();
    ASSERT_GE(servers_.size(), 2u) << "the line_servers fixture did not run";
    ASSERT_TRUE(web_.start());
    web_.setRoute("/page.html", httpserver::Outcome::reply(200, PAGE_TEXT));
    // The client with the options file in place of WinINet.
    ASSERT_TRUE(copyProgram(L"DrelkVpn.exe", programs_.path()));
    ASSERT_TRUE(support::writeBytes(programs_ / L"settings.ini", "[settings]\r\nPROXY_OPTION_STORE=file\r\n"));
    startRoad(highSpeedData(servers_), programs_ / L"DrelkVpn.exe");
  }

  void TearDown() override {
    ClientRoad::TearDown();
    // The engine and the watchdog are the client's children, outside the test's job.
    for (const wchar_t* program : {MONITOR_PROGRAM_NAME, ENGINE_PROGRAM_NAME}) {
      for (base::UniqueHandle p = findProgram(program, dataFolder_); p; p = findProgram(program, dataFolder_)) {
        TerminateProcess(p.get(), 1);
        WaitForSingleObject(p.get(), RESTORE_DEADLINE_MS);
      }
    }
    web_.stop();
  }

  std::wstring journal() const { return proxyJournalPath(clientWorkFolder()); }

  PerConnectionOptions lan() {
    PerConnectionOptions options;
    options.flags = 0;  // unreadable: matches no settings of the table
    optionsFile_.read(L"", options);
    return options;
  }

  std::vector<size_t> serverLogSizes() const {
    std::vector<size_t> sizes;
    for (const LineServer& server : servers_) sizes.push_back(support::readBytes(server.logPath).size());
    return sizes;
  }

  // Whether the log of a server has the text after the size it had.
  bool anyServerLogGained(const std::vector<size_t>& sizesBefore, const std::string& text) const {
    for (size_t i = 0; i < servers_.size(); ++i) {
      if (support::readBytes(servers_[i].logPath).find(text, sizesBefore[i]) != std::string::npos) return true;
    }
    return false;
  }

  int runningEngines() const { return runningPrograms(ENGINE_PROGRAM_NAME, dataFolder_); }

  // Selects an acceleration option (the skin starts with "Opt_part"): its radio changes.
  bool selectAccel(const wchar_t* option) {
    if (accel_ == option) return true;
    const RECT rect = workspace(option);
    moveAway(window_);
    const std::vector<uint32_t> before = clientPixels(window_, rect);
    if (!clickUntil(window_, centreOf(rect), [&] { return clientPixels(window_, rect) != before; }, CLICK_EFFECT_MS))
      return false;
    accel_ = option;
    return true;
  }

  // Picks the acceleration option and clicks connect; the script's URL once connected:
  // the options file names it and the window went to the tray. Empty when it did not.
  std::wstring connect(const wchar_t* accelOption) {
    if (!selectAccel(accelOption)) return std::wstring();
    // The click took when the button no longer looks idle (it is disabled while connecting).
    const RECT button = workspace(L"Btn_lianjie");
    moveAway(window_);
    const std::vector<uint32_t> idle = clientPixels(window_, button);
    const DWORD clicked = GetTickCount();
    if (!clickUntil(window_, centreOf(button),
                    [&] { return !IsWindowVisible(window_) || clientPixels(window_, button) != idle; },
                    CLICK_EFFECT_MS))
      return std::wstring();
    std::wstring pacUrl;
    const bool connected = client_.waitFor(
        [&] {
          const PerConnectionOptions now = lan();
          pacUrl = (now.flags & PROXY_FLAG_AUTO_PROXY_URL) ? now.autoConfigUrl.value_or(L"") : L"";
          return !pacUrl.empty() && !IsWindowVisible(window_);
        },
        CONNECT_BOUND_MS);
    printf("connect click to connected: %lu ms\n", static_cast<unsigned long>(GetTickCount() - clicked));
    return connected ? pacUrl : std::wstring();
  }

  // Brings the window back from the tray, as its icon does (and takes its picture when
  // named), and clicks disconnect until the session's journal is gone (the settings were
  // put back).
  void disconnect(const wchar_t* pictureName = nullptr) {
    PostMessageW(window_, ui::MSG_TRAY_NOTIFY, 0, WM_LBUTTONDOWN);
    ASSERT_TRUE(client_.waitFor([&] { return IsWindowVisible(window_) != FALSE; }));
    Sleep(500);  // the first paint after showing
    if (pictureName) {
      EXPECT_TRUE(saveWindowPicture(window_, picturePath(pictureName)));
    }
    EXPECT_TRUE(clickUntil(window_, centreOf(workspace(L"Btn_duankai")),
                           [&] { return !base::fileExists(journal()); }, DISCONNECT_BOUND_MS));
  }

  bool restoredTo(const PerConnectionOptions& previous) {
    return lan() == previous && !base::fileExists(journal()) && runningEngines() == 0;
  }

  // Connected in the all-lines mode with these settings before; the engine of the
  // session, for the kill tests.
  base::UniqueHandle connectOver(const PerConnectionOptions& previous) {
    if (!optionsFile_.write(L"", previous) || connect(L"Opt_all").empty()) return {};
    ProxyJournal session;
    if (readProxyJournal(journal(), session) != JournalRead::OK) return {};
    return openStampedProcess(session.engine, SYNCHRONIZE);
  }

  base::UniqueHandle waitForWatchdog() {
    base::UniqueHandle found;
    client_.waitFor([&] { return static_cast<bool>(found = findProgram(MONITOR_PROGRAM_NAME, dataFolder_)); });
    return found;
  }

  std::wstring accel_ = L"Opt_part";
  std::vector<LineServer> servers_;
  httpserver::HttpServer web_;
  support::TempFolder programs_;
  const std::wstring dataFolder_ = clientDataFolder();
  FileProxyStore optionsFile_{proxyOptionsPath(proxyJournalPath(clientWorkFolder()))};
};

}  // namespace

TEST_F(HighSpeedRoad, ConnectServesTheScriptsFetchesThroughTheLineAndDisconnectRestoresEachPreviousSetting) {
  ASSERT_NO_FATAL_FAILURE(reachWorkspace());
  const RECT list = workspace(L"list_servers");
  const RECT firstRows = {list.left, list.top + 30, list.right, list.top + 30 + 2 * 30};
  const std::vector<uint32_t> unselected = clientPixels(window_, firstRows);
  size_t cycle = 0;
  for (const PreviousSettings& previous : previousSettingsTable()) {
    SCOPED_TRACE(previous.name);
    ASSERT_TRUE(optionsFile_.write(L"", previous.options));
    const wchar_t* script = cycle % 2 == 0 ? L"part.pac" : L"all.pac";
    const std::wstring pac = connect(cycle % 2 == 0 ? L"Opt_part" : L"Opt_all");
    ASSERT_FALSE(pac.empty()) << "not connected";
    // The settings name the client's own PAC server, on loopback, and its script.
    const std::wstring pacBase = pac.substr(0, pac.rfind(L'/') + 1);
    EXPECT_EQ(pacBase.rfind(L"http://127.0.0.1:", 0), 0u) << base::utf16ToUtf8(pac);
    EXPECT_EQ(pac.substr(pacBase.size()), script);
    EXPECT_EQ(lan().proxyBypass.value_or(L""), L"<local>");
    EXPECT_TRUE(base::fileExists(journal()));

    // Both scripts are served, naming the engine's proxy port.
    const std::string proxy = "PROXY 127.0.0.1:" + std::to_string(ENGINE_HTTP_PORT);
    for (const wchar_t* name : {L"all.pac", L"part.pac"}) {
      const std::string served = pacfetch::httpGet(base::utf16ToUtf8(pacBase + name));
      EXPECT_EQ(served.rfind("HTTP/1.1 200 OK", 0), 0u) << base::utf16ToUtf8(name);
      EXPECT_NE(pacfetch::bodyOf(served).find(proxy), std::string::npos) << base::utf16ToUtf8(name);
    }
    // A page fetched through that proxy arrives through a line's server. The first
    // line's engine cannot start, so the window switched to the second line; on a loaded
    // machine that line's engine can stay silent past the client's bound too, and the
    // switch goes on to the third line, on the other server.
    const std::vector<size_t> logSizes = serverLogSizes();
    pacfetch::PacFetchResult fetched;
    ASSERT_TRUE(pacfetch::fetchThroughPac(base::utf16ToUtf8(pac), web_.url("/page.html"), fetched));
    EXPECT_EQ(fetched.proxyPort, ENGINE_HTTP_PORT);
    EXPECT_EQ(pacfetch::bodyOf(fetched.page), PAGE_TEXT);
    EXPECT_TRUE(anyServerLogGained(logSizes, "connect to 127.0.0.1:" + std::to_string(web_.port())));

    ASSERT_NO_FATAL_FAILURE(disconnect(cycle == 0 ? L"high-speed-connected.png" : nullptr));
    EXPECT_TRUE(client_.waitFor([&] { return restoredTo(previous.options); }));
    EXPECT_EQ(lan(), previous.options);
    // The switch left a later row selected.
    if (cycle == 0) {
      EXPECT_NE(clientPixels(window_, firstRows), unselected);
    }
    ++cycle;
  }
}

TEST_F(HighSpeedRoad, AKilledClientsWatchdogEndsTheEngineAndRestoresTheSettings) {
  ASSERT_NO_FATAL_FAILURE(reachWorkspace());
  const PerConnectionOptions previous = previousSettingsTable()[1].options;
  base::UniqueHandle engine = connectOver(previous);
  ASSERT_TRUE(engine) << "not connected";
  base::UniqueHandle watchdog = waitForWatchdog();
  ASSERT_TRUE(watchdog);
  Sleep(WATCHDOG_SETTLE_MS);

  const DWORD killedAt = GetTickCount();
  TerminateProcess(client_.process(), 1);
  DWORD restoredAfter = RESTORE_DEADLINE_MS;
  while (GetTickCount() - killedAt < RESTORE_DEADLINE_MS) {
    if (lan() == previous && WaitForSingleObject(engine.get(), 0) == WAIT_OBJECT_0) {
      restoredAfter = GetTickCount() - killedAt;
      break;
    }
    Sleep(10);
  }
  printf("client killed: engine ended and settings restored after %lu ms\n", static_cast<unsigned long>(restoredAfter));
  RecordProperty("restoredAfterMs", static_cast<int>(restoredAfter));
  EXPECT_LT(restoredAfter, RESTORE_DEADLINE_MS);
  ASSERT_EQ(WaitForSingleObject(watchdog.get(), RESTORE_DEADLINE_MS), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(watchdog.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(base::fileExists(journal()));
}

TEST_F(HighSpeedRoad, ClientAndWatchdogKilledTogetherTheNextStartRestoresFirst) {
  ASSERT_NO_FATAL_FAILURE(reachWorkspace());
  const PerConnectionOptions previous = previousSettingsTable()[2].options;
  base::UniqueHandle engine = connectOver(previous);
  ASSERT_TRUE(engine) << "not connected";
  base::UniqueHandle watchdog = waitForWatchdog();
  ASSERT_TRUE(watchdog);
  TerminateProcess(watchdog.get(), 1);
  WaitForSingleObject(watchdog.get(), RESTORE_DEADLINE_MS);
  TerminateProcess(client_.process(), 1);
  WaitForSingleObject(client_.process(), RESTORE_DEADLINE_MS);
  // Nobody is left to restore: the settings still name the PAC server that is gone.
  EXPECT_NE(lan(), previous);
  EXPECT_TRUE(base::fileExists(journal()));

  // The next start restores before its window exists.
  Client next;
  const DWORD started = GetTickCount();
  ASSERT_TRUE(next.start(programs_ / L"DrelkVpn.exe"));
  HWND nextWindow = next.window();
  ASSERT_NE(nullptr, nextWindow);
  printf("next start to its window, settings restored: %lu ms\n", static_cast<unsigned long>(GetTickCount() - started));
  EXPECT_EQ(lan(), previous);
  EXPECT_FALSE(base::fileExists(journal()));
  EXPECT_EQ(WaitForSingleObject(engine.get(), RESTORE_DEADLINE_MS), WAIT_OBJECT_0);
  PostMessageW(nextWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(next.waitForExit(), 0u);
}

}  // namespace windowtest
