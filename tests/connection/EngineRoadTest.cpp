// The high-speed mode under the window, end to end on loopback: START_ENGINE and
// DISCONNECT through the real dispatcher, the engine stand-in relaying through Debian's
// ss-server, the PAC scripts served, the proxy settings switched and put back.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/portable/Utf8.h"
#include "connection/ConnectManager.h"
#include "core/portable/ConnectionEventCodes.h"
#include "connection/StaleEngine.h"
#include "tests/connection/EngineRoadFixture.h"
#include "testtools/engine/StandInArgs.h"
#include "testtools/pacfetch/PacFetch.h"

using namespace core;
using namespace support;

using namespace connection;

namespace {

// The engines started meanwhile play an engine that never says a word.
class SilentEngines {
 public:
  SilentEngines() { SetEnvironmentVariableW(engine::SILENT_ENGINE_VARIABLE, L"1"); }
  ~SilentEngines() { SetEnvironmentVariableW(engine::SILENT_ENGINE_VARIABLE, nullptr); }
  SilentEngines(const SilentEngines&) = delete;
  SilentEngines& operator=(const SilentEngines&) = delete;
};

}  // namespace

TEST_F(EngineRoadFixture, ConnectServesThePacScriptsFetchesThroughTheLineAndDisconnectRestores) {
  const std::vector<LineServer> servers = lineServers();
  // The second server speaks a method longer than the old ten-unit field.
  storeLine(L"gcm", servers[0], base::utf8ToUtf16(servers[0].method));
  storeLine(L"chacha", servers[1], base::utf8ToUtf16(servers[1].method));
  size_t cycle = 0;
  for (const PreviousSettings& previous : previousSettingsTable()) {
    SCOPED_TRACE(previous.name);
    const LineServer& server = servers[cycle % 2];
    store.settings[L""] = previous.options;
    events.clear();
    post(START_ENGINE, cycle % 2 ? MODE_PART : MODE_ALL, cycle % 2 ? L"chacha" : L"gcm");
    ASSERT_TRUE(waitForEvent(EVENT_CONNECTED)) << "events so far: " << events.size();
    EXPECT_EQ(events, (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, EVENT_CONNECT_DEVICE,
                                           EVENT_AUTH_PROJECT, EVENT_CONNECTED}));
    // Connected came only with the system proxy naming the script.
    const std::wstring pac = pacUrl(cycle % 2 ? L"part.pac" : L"all.pac");
    EXPECT_TRUE(pointsAtPac(store.lan(), pac));
    EXPECT_EQ(store.lan().proxyBypass.value_or(L""), L"<local>");
    EXPECT_EQ(state.getAccLineText(), cycle % 2 ? L"chacha" : L"gcm");

    // Both scripts are served; the one the settings name leads through the line.
    for (const wchar_t* script : {L"all.pac", L"part.pac"}) {
      const std::string served = pacfetch::bodyOf(pacfetch::httpGet(base::utf16ToUtf8(pacUrl(script))));
      EXPECT_NE(served.find("PROXY 127.0.0.1:" + std::to_string(httpPort)), std::string::npos);
    }
    pacfetch::PacFetchResult fetched;
    ASSERT_TRUE(pacfetch::fetchThroughPac(base::utf16ToUtf8(pac), pageUrl(), fetched));
    EXPECT_EQ(fetched.proxyPort, httpPort);
    EXPECT_EQ(pacfetch::bodyOf(fetched.page), base::utf16ToUtf8(PAGE_TEXT));
    // ss-server itself connected to the page's server.
    EXPECT_NE(readBytes(server.logPath).find("connect to 127.0.0.1:" + std::to_string(web.port())), std::string::npos);

    post(DISCONNECT);
    ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED));
    EXPECT_EQ(events.back(), static_cast<WPARAM>(EVENT_DISCONNECTED));
    EXPECT_EQ(countOf(CONN_DISCONNECTING), 1u);
    EXPECT_EQ(store.lan(), previous.options);
    EXPECT_FALSE(base::fileExists(base / L"proxy-journal.json"));
    ++cycle;
  }
}

TEST_F(EngineRoadFixture, ARefusedLineOrMethodEndsWithDisconnectedAndLeavesNoEngine) {
  const LineServer server = lineServers()[0];
  // A method that would add a switch never reaches the engine; one of safe characters
  // that the engine does not speak (cut on the way here) is refused by the engine itself.
  storeLine(L"switch", server, L"aes-256-gcm -v");
  storeLine(L"cut", server, L"aes-256-c");
  for (const wchar_t* id : {L"switch", L"cut", L"not-in-the-store"}) {
    events.clear();
    post(START_ENGINE, MODE_ALL, id);
    ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED)) << id;
    EXPECT_EQ(events, (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, EVENT_DISCONNECTED})) << id;
    EXPECT_TRUE(store.writes.empty());
  }
  EXPECT_EQ(runningEngines(), 0);
}

TEST_F(EngineRoadFixture, ASecondStartReplacesTheFirstEngineAndNeverRunsTwo) {
  storeLine(L"gcm", lineServers()[0], base::utf8ToUtf16(lineServers()[0].method));
  const PerConnectionOptions previous = previousSettingsTable()[1].options;
  store.settings[L""] = previous;
  post(START_ENGINE, MODE_ALL, L"gcm");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED));
  EXPECT_EQ(runningEngines(), 1);
  post(START_ENGINE, MODE_PART, L"gcm");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED, 2));
  EXPECT_EQ(runningEngines(), 1);
  // The first ended before the second began.
  const std::vector<WPARAM> tail(events.begin() + 5, events.begin() + 8);
  EXPECT_EQ(tail, (std::vector<WPARAM>{CONN_DISCONNECTING, EVENT_DISCONNECTED, EVENT_OPEN_PORT}));
  EXPECT_TRUE(pointsAtPac(store.lan(), pacUrl(L"part.pac")));
  post(DISCONNECT);
  ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED, 2));
  EXPECT_EQ(store.lan(), previous);
}

TEST_F(EngineRoadFixture, AStoreThatCannotKeepTheScriptUrlNeverReportsConnected) {
  storeLine(L"gcm", lineServers()[0], base::utf8ToUtf16(lineServers()[0].method));
  const PerConnectionOptions previous = previousSettingsTable()[0].options;
  store.settings[L""] = previous;
  store.dropsAutoConfigUrl = true;
  post(START_ENGINE, MODE_ALL, L"gcm");
  ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED));
  EXPECT_EQ(countOf(EVENT_CONNECTED), 0u);
  EXPECT_EQ(countOf(CONN_DISCONNECTING), 1u);
  EXPECT_EQ(store.lan(), previous);
  EXPECT_EQ(runningEngines(), 0);
}

TEST_F(EngineRoadFixture, ShutDownWhileConnectedEndsTheEngineAndRestores) {
  storeLine(L"gcm", lineServers()[0], base::utf8ToUtf16(lineServers()[0].method));
  const PerConnectionOptions previous = previousSettingsTable()[2].options;
  store.settings[L""] = previous;
  post(START_ENGINE, MODE_ALL, L"gcm");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED));
  // Closing the client: STOP reaches the dispatcher, which shuts the manager down.
  post(STOP);
  ASSERT_TRUE(pumpUntil([&] { return WaitForSingleObject(dispatcher.get(), 0) == WAIT_OBJECT_0; }, EVENT_DEADLINE_MS));
  EXPECT_EQ(events.back(), static_cast<WPARAM>(EVENT_DISCONNECTED));
  EXPECT_EQ(store.lan(), previous);
  EXPECT_EQ(runningEngines(), 0);
  dispatcher.reset();
}

// An engine that says nothing: after about 2.5 s of silence the engine thread writes the
// stop word into the engine's output pipe, reads it back and ends the engine. Nothing was
// switched.
TEST_F(EngineRoadFixture, ASilentEngineIsStoppedAfterItsStartUpLimit) {
  storeLine(L"gcm", lineServers()[0], base::utf8ToUtf16(lineServers()[0].method));
  const SilentEngines silent;
  post(START_ENGINE, MODE_ALL, L"gcm");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECT_DEVICE));
  const DWORD startingAt = GetTickCount();
  ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED));
  EXPECT_GE(GetTickCount() - startingAt, 2500u);
  EXPECT_EQ(events, (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, CONN_DISCONNECTING,
                                         EVENT_DISCONNECTED}));
  EXPECT_TRUE(store.writes.empty());
  EXPECT_TRUE(pumpUntil([&] { return runningEngines() == 0; }, EVENT_DEADLINE_MS));
}

// The engine ends by itself while connected (ended from outside, as a crash would end
// it): the thread learns it from the process, sends no CONN_DISCONNECTING, ends the
// watchdog and puts the user's settings back.
TEST_F(EngineRoadFixture, AnEngineThatEndsByItselfEndsTheConnectionWithoutDisconnecting) {
  storeLine(L"gcm", lineServers()[0], base::utf8ToUtf16(lineServers()[0].method));
  const PerConnectionOptions previous = previousSettingsTable()[1].options;
  store.settings[L""] = previous;
  post(START_ENGINE, MODE_ALL, L"gcm");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED));
  ASSERT_TRUE(pumpUntil([&] { return runningPrograms(MONITOR_PROGRAM_NAME, base.path()) == 1; }, EVENT_DEADLINE_MS));
  const base::UniqueHandle engine = findProgram(ENGINE_PROGRAM_NAME, base.path());
  ASSERT_TRUE(engine);
  ASSERT_TRUE(TerminateProcess(engine.get(), 1));
  ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED));
  EXPECT_EQ(events, (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, EVENT_CONNECT_DEVICE,
                                         EVENT_AUTH_PROJECT, EVENT_CONNECTED, EVENT_DISCONNECTED}));
  EXPECT_EQ(store.lan(), previous);
  EXPECT_FALSE(base::fileExists(base / L"proxy-journal.json"));
  EXPECT_TRUE(pumpUntil([&] { return runningPrograms(MONITOR_PROGRAM_NAME, base.path()) == 0; }, EVENT_DEADLINE_MS));
}
