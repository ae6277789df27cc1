// The connection state machine event by event: states and status texts, the two ends of
// a connection, and the automatic switch.
#include <gtest/gtest.h>

#include "tests/ui/ScriptedWindow.h"

namespace {

using Log = std::vector<std::string>;
using uitest::ScriptedWindow;
using namespace core;  // the connection events
using namespace ui;

// A window whose connect click posted DIAL for row `row` of `lines` lines.
ScriptedWindow dialling(int32_t lines, int32_t row) {
  // The click arms the switch (counter 1) and opens an attempt; the log and the looked-up rows are
  // then cleared, so a test sees only what its own events cause.
  ScriptedWindow window;
  window.setLines(lines);
  window.currentRow = row;
  EXPECT_EQ(window.connectClick().result, CONNECT_POSTED);
  window.takeLog();
  window.rowsLookedAt.clear();
  return window;
}

// The state is forced to STATE_CONNECTING on a window that dialled, so each event applies to the
// window's own connection. The status numbers do not follow the order of the states: opening is 2
// and authenticating is 1.
TEST(ConnectionEvents, EveryEventGivesItsStateAndStatusText) {
  struct Case {
    uint32_t event;
    int32_t state;
    const char* status;
  };
  const Case cases[] = {
      {EVENT_OPEN_PORT, STATE_OPENING, "status stb_status2"},
      {EVENT_CONNECT_DEVICE, STATE_CONNECTING, "status stb_status3"},
      {EVENT_AUTHENTICATE, STATE_AUTHENTICATING, "status stb_status1"},
      {EVENT_AUTH_PROJECT, STATE_LOGGING_IN, "status stb_status4"},
      {CONN_DISCONNECTING, STATE_DISCONNECTING, "status stb_status6"},
      {CONN_SWITCHING_LINE, STATE_SWITCHING_LINE, "status stb_status8"},
      {EVENT_CONNECTED, STATE_CONNECTED, "status stb_status7"},
      {EVENT_DISCONNECTED, STATE_IDLE, "status stb_status0"},
  };
  for (const Case& c : cases) {
    ScriptedWindow window = dialling(1, 0);
    window.view.connectionState = STATE_CONNECTING;
    window.event(c.event);
    EXPECT_EQ(window.view.connectionState, c.state) << c.event;
    ASSERT_FALSE(window.log.empty());
    EXPECT_EQ(window.log.back(), c.status) << c.event;
  }
}

// Unknown event values keep the state and repeat the text of the current one, here stb_status4 for
// logging in.
TEST(ConnectionEvents, OtherEventsOnlyRefreshTheStatusText) {
  for (uint32_t event : {1u, 3u, 9u, 0x1000u, 0x2004u}) {
    ScriptedWindow window = dialling(1, 0);
    window.view.connectionState = STATE_LOGGING_IN;
    window.event(event);
    EXPECT_EQ(window.view.connectionState, STATE_LOGGING_IN);
    EXPECT_EQ(window.takeLog(), (Log{"status stb_status4"})) << event;
  }
}

TEST(ConnectionEvents, ProgressWithoutAConnectionOfTheWindowChangesNothing) {
  // RAS posts its states, so a late one can follow the thread's last event.
  for (uint32_t event : {EVENT_OPEN_PORT, EVENT_AUTHENTICATE, EVENT_CONNECTED,
                         CONN_DISCONNECTING, CONN_SWITCHING_LINE, EVENT_DISCONNECTED}) {
    ScriptedWindow window;
    window.setLines(2);
    window.event(event);
    EXPECT_EQ(window.view.connectionState, STATE_IDLE);
    EXPECT_EQ(window.takeLog(), (Log{"status stb_status0"})) << event;
  }
}

// A tunnel's Connected posts SET_ROUTING with its route bit (0x1 all, 0x2 part) plus 0x10000, and
// its end posts the bit alone. The engine gets no routing posts. SAVE_LOGIN_FIELD carries the
// window's areaIndex, 4. A repeated Connected only refreshes the status, and routingOn is false
// again after the end.
TEST(ConnectionEvents, ConnectedSetsUpTunnelsWithTheirRouteModeAndTheEngineWithoutRoutes) {
  struct Case {
    ConnectionMode mode;
    AccelMode accel;
    Log connectedLog;
    Log endLog;
  };
  const Case cases[] = {
      {ConnectionMode::TUNNEL, ACCEL_PART,
       {"accline", "post SET_ROUTING 0x10002", "hide", "balloon ni_coninfo",
        "post SAVE_LOGIN_FIELD 0x3 value 4", "status stb_status7"},
       {"idle controls", "post SET_ROUTING 0x2", "accline", "balloon ni_cutinfo", "status stb_status0"}},
      {ConnectionMode::TUNNEL, ACCEL_ALL,
       {"accline", "post SET_ROUTING 0x10001", "hide", "balloon ni_coninfo",
        "post SAVE_LOGIN_FIELD 0x3 value 4", "status stb_status7"},
       {"idle controls", "post SET_ROUTING 0x1", "accline", "balloon ni_cutinfo", "status stb_status0"}},
      {ConnectionMode::ENGINE, ACCEL_PART,
       {"accline", "hide", "balloon ni_coninfo", "post SAVE_LOGIN_FIELD 0x3 value 4", "status stb_status7"},
       {"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"}},
  };
  for (const Case& c : cases) {
    ScriptedWindow window;
    window.options.mode = c.mode;
    window.options.accel = c.accel;
    window.areaIndex = 4;
    window.setLines(2);
    window.connectClick();
    window.takeLog();
    window.event(EVENT_CONNECTED);
    EXPECT_EQ(window.takeLog(), c.connectedLog);
    EXPECT_EQ(window.view.routingOn, c.mode == ConnectionMode::TUNNEL);
    window.event(EVENT_CONNECTED);
    EXPECT_EQ(window.takeLog(), (Log{"status stb_status7"})) << "a second Connected changes nothing";
    window.event(CONN_DISCONNECTING);
    window.takeLog();
    window.event(EVENT_DISCONNECTED);
    EXPECT_EQ(window.takeLog(), c.endLog);
    EXPECT_FALSE(window.view.routingOn);
  }
}

// A Disconnected while an attempt is open searches from the row after the failed one and wraps
// round, trying the failed row last. Refused rows are looked up but skipped without a message.
// Example: failed row 1 with rows 2 and 3 refused looks at 2, 3, then 0, and dials l0. Each switch
// adds one to the counter: 5 still switches and goes to 6, while 6 or 0 ends idle with the counter
// cleared. The attempt stays open only while the counter is nonzero.
TEST(ConnectionEvents, FailureSwitchesToTheNextAcceptedLine) {
  struct Case {
    const char* name;
    int32_t lines;
    std::vector<int32_t> refused;
    int32_t failedRow;
    int32_t counter;
    Log log;
    std::vector<int32_t> rowsLookedAt;
    int32_t counterAfter;
  };
  const Case cases[] = {
      {"next row", 3, {}, 1, 1,
       {"select 2", "post DIAL all l2 event", "busy controls", "status stb_status0"}, {2}, 2},
      {"wraps after the last row", 3, {}, 2, 3,
       {"select 0", "post DIAL all l0 event", "busy controls", "status stb_status0"}, {0}, 4},
      {"no selection starts at the first row", 2, {}, -1, 1,
       {"select 0", "post DIAL all l0 event", "busy controls", "status stb_status0"}, {0}, 2},
      {"refused rows are skipped silently", 4, {2, 3}, 1, 5,
       {"select 0", "post DIAL all l0 event", "busy controls", "status stb_status0"}, {2, 3, 0}, 6},
      {"the failed line is tried last", 3, {0, 2}, 1, 1,
       {"select 1", "post DIAL all l1 event", "busy controls", "status stb_status0"}, {2, 0, 1}, 2},
      {"every row refused: idle", 3, {0, 1, 2}, 1, 1,
       {"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"}, {2, 0, 1}, 0},
      {"empty list: idle", 0, {}, -1, 1,
       {"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"}, {}, 0},
      {"sixth failure: idle", 3, {}, 1, 6,
       {"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"}, {}, 0},
      {"switch off: idle", 3, {}, 1, 0,
       {"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"}, {}, 0},
  };
  for (const Case& c : cases) {
    ScriptedWindow window;
    window.setLines(c.lines, c.refused);
    window.view.connectionState = STATE_LOGGING_IN;
    window.view.attemptOpen = true;
    window.view.switchCounter = c.counter;
    window.currentRow = c.failedRow;
    window.event(EVENT_DISCONNECTED);
    EXPECT_EQ(window.takeLog(), c.log) << c.name;
    EXPECT_EQ(window.rowsLookedAt, c.rowsLookedAt) << c.name;
    EXPECT_EQ(window.view.switchCounter, c.counterAfter) << c.name;
    EXPECT_EQ(window.view.attemptOpen, c.counterAfter != 0) << c.name;
  }
}

// The options are changed after the dial, so the failure meets them during the switch. The switch
// ends idle before any line is looked up and without the message boxes that planConnect shows on a
// user action.
TEST(ConnectionEvents, SwitchStopsWhenNoModeOrMembershipRemains) {
  struct Case {
    const char* name;
    bool isVip;
    ConnectionMode mode;
    AccelMode accel;
  };
  const Case cases[] = {
      {"no membership", false, ConnectionMode::TUNNEL, ACCEL_ALL},
      {"no connection mode", true, ConnectionMode::NONE, ACCEL_ALL},
      {"no acceleration mode", true, ConnectionMode::TUNNEL, ACCEL_NONE},
  };
  for (const Case& c : cases) {
    ScriptedWindow window = dialling(3, 0);
    window.options = {c.isVip, c.mode, c.accel};
    window.event(EVENT_DISCONNECTED);
    EXPECT_EQ(window.takeLog(), (Log{"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"}))
        << c.name << ": no message box during a switch";
    EXPECT_TRUE(window.rowsLookedAt.empty()) << c.name << ": no line is looked up";
  }
}

// Seven failed attempts after the click to l0 produce five dials, l1 l2 l0 l1 l2, as the counter
// goes from 1 to 6. The sixth failure goes idle and the seventh dials nothing.
TEST(ConnectionEvents, UserActionLeadsToAtMostFiveSwitches) {
  ScriptedWindow window = dialling(3, 0);
  Log dials;
  for (int attempt = 0; attempt < 7; ++attempt) {
    window.event(EVENT_OPEN_PORT);
    window.event(EVENT_AUTHENTICATE);
    window.event(CONN_DISCONNECTING);
    window.event(EVENT_DISCONNECTED);
    for (const std::string& line : window.takeLog()) {
      if (line.rfind("post DIAL", 0) == 0) dials.push_back(line);
    }
  }
  EXPECT_EQ(dials, (Log{"post DIAL all l1 event", "post DIAL all l2 event",
                        "post DIAL all l0 event", "post DIAL all l1 event",
                        "post DIAL all l2 event"}));
  EXPECT_EQ(window.view.switchCounter, 0);
  EXPECT_FALSE(window.view.attemptOpen);
}

}  // namespace
