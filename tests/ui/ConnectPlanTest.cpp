// Starting and ending connections from the workspace: connectServer's refusals and
// posts, the connect button, a double click, disconnect and close.
#include <gtest/gtest.h>

#include "tests/ui/ScriptedWindow.h"

namespace {

using Log = std::vector<std::string>;
using uitest::ScriptedWindow;
using namespace core;  // the acceleration modes
using namespace ui;

// Each case feeds planConnect a view and the user's options, then checks the result code and each
// action as described. Only the membership and line refusals show anything: "message sur_timeout"
// and "list message". A missing connection or acceleration mode gives CONNECT_NO_OPTION with no
// action.
TEST(ConnectPlan, ConnectServerRefusesOrPostsByOptionsAndState) {
  struct Case {
    const char* name;
    bool isVip;
    bool usable;
    ConnectionMode mode;
    AccelMode accel;
    int32_t state;
    bool attemptOpen;
    int32_t result;
    Log log;
  };
  // A tunnel may replace a connected or logging-in connection by posting DISCONNECT before DIAL.
  // The engine is refused as busy while setting up or switching line. An attempt still open while
  // the state is idle (a command with no event yet) is busy for either mode.
  const Case cases[] = {
      {"no membership", false, true, ConnectionMode::TUNNEL, ACCEL_ALL, STATE_IDLE, false, CONNECT_NOT_MEMBER,
       {"message sur_timeout"}},
      {"refused line", true, false, ConnectionMode::TUNNEL, ACCEL_ALL,
       STATE_IDLE, false, CONNECT_LINE_REFUSED, {"list message"}},
      {"no connection mode", true, true, ConnectionMode::NONE, ACCEL_ALL,
       STATE_IDLE, false, CONNECT_NO_OPTION, {}},
      {"no acceleration mode", true, true, ConnectionMode::TUNNEL, ACCEL_NONE,
       STATE_IDLE, false, CONNECT_NO_OPTION, {}},
      {"tunnel, all", true, true, ConnectionMode::TUNNEL, ACCEL_ALL, STATE_IDLE, false, CONNECT_POSTED,
       {"post DIAL all s1 event", "busy controls"}},
      {"engine, part", true, true, ConnectionMode::ENGINE, ACCEL_PART, STATE_IDLE, false, CONNECT_POSTED,
       {"post START_ENGINE part s1 event", "busy controls"}},
      {"tunnel while connected", true, true, ConnectionMode::TUNNEL, ACCEL_ALL,
       STATE_CONNECTED, true, CONNECT_POSTED,
       {"post DISCONNECT 0 event", "post DIAL all s1 event", "busy controls"}},
      {"engine while connected", true, true, ConnectionMode::ENGINE, ACCEL_ALL,
       STATE_CONNECTED, true, CONNECT_POSTED,
       {"post DISCONNECT 0 event", "post START_ENGINE all s1 event", "busy controls"}},
      {"tunnel while setting up", true, true, ConnectionMode::TUNNEL, ACCEL_ALL,
       STATE_LOGGING_IN, true, CONNECT_POSTED,
       {"post DISCONNECT 0 event", "post DIAL all s1 event", "busy controls"}},
      {"engine while setting up", true, true, ConnectionMode::ENGINE, ACCEL_ALL,
       STATE_LOGGING_IN, true, CONNECT_BUSY, {}},
      {"engine while switching line", true, true, ConnectionMode::ENGINE, ACCEL_ALL,
       STATE_SWITCHING_LINE, true, CONNECT_BUSY, {}},
      {"command out, no event yet", true, true, ConnectionMode::TUNNEL, ACCEL_ALL,
       STATE_IDLE, true, CONNECT_BUSY, {}},
  };
  // switchCounter starts at 4 so the last check can show that planConnect leaves it as given.
  for (const Case& c : cases) {
    ConnectionView view;
    view.connectionState = c.state;
    view.attemptOpen = c.attemptOpen;
    view.switchCounter = 4;
    ConnectOutcome out =
        planConnect(view, {c.isVip, c.mode, c.accel}, {L"s1", c.usable}, true);
    EXPECT_EQ(out.result, c.result) << c.name;
    Log log;
    for (const WindowAction& action : out.actions) log.push_back(uitest::describe(action));
    EXPECT_EQ(log, c.log) << c.name;
    // A posted connect opens an attempt, and an attempt already open stays open even when the plan
    // is refused as busy.
    EXPECT_EQ(out.view.attemptOpen, c.result == CONNECT_POSTED || c.attemptOpen) << c.name;
    EXPECT_EQ(out.view.switchCounter, 4) << c.name << ": the counter is the caller's";
  }
}

TEST(ConnectPlan, AutomaticSwitchShowsNoMessages) {
  ConnectOutcome member = planConnect({}, {false, ConnectionMode::TUNNEL, ACCEL_ALL},
                                      {L"s1", true}, false);
  ConnectOutcome line = planConnect({}, {true, ConnectionMode::TUNNEL, ACCEL_ALL},
                                    {L"s1", false}, false);
  EXPECT_EQ(member.result, CONNECT_NOT_MEMBER);
  EXPECT_EQ(line.result, CONNECT_LINE_REFUSED);
  EXPECT_TRUE(member.actions.empty());
  EXPECT_TRUE(line.actions.empty());
}

// The click selects the current row if it lies in the list, or row 0 when nothing is selected, and
// dials "l<row>". An empty list, or a selection of 5 among 2 lines, does nothing and leaves the
// counter at 0; a posted dial sets it to 1.
TEST(ConnectPlan, ConnectButtonSelectsAndConnectsTheSelectedOrFirstRow) {
  struct Case {
    int32_t lines;
    int32_t selection;
    Log log;
  };
  const Case cases[] = {
      {3, 2, {"select 2", "post DIAL all l2 event", "busy controls"}},
      {3, -1, {"select 0", "post DIAL all l0 event", "busy controls"}},
      {0, -1, {}},
      {2, 5, {}},
  };
  for (const Case& c : cases) {
    ScriptedWindow window;
    window.setLines(c.lines);
    window.currentRow = c.selection;
    window.connectClick();
    EXPECT_EQ(window.takeLog(), c.log) << c.lines << " lines, selection " << c.selection;
    EXPECT_EQ(window.view.switchCounter, c.log.empty() ? 0 : 1);
  }
}

// From idle, the double click sets the counter to 1, as the connect button does. With an attempt
// already open in STATE_OPENING, it sets -1 instead of counting.
TEST(ConnectPlan, DoubleClickArmsOneSwitchFromIdleAndAReplacementOtherwise) {
  ScriptedWindow idle;
  idle.setLines(2);
  idle.activate(1);
  EXPECT_EQ(idle.view.switchCounter, 1);
  ScriptedWindow busy;
  busy.setLines(2);
  busy.view.connectionState = STATE_OPENING;
  busy.view.attemptOpen = true;
  busy.activate(1);
  EXPECT_EQ(busy.view.switchCounter, -1);
}

// While the window waits to quit after disconnecting, a new connect is refused as busy and asks
// for nothing.
TEST(ConnectPlan, ConnectWhileClosingIsRefused) {
  ScriptedWindow window;
  window.setLines(2);
  window.view.quitWhenDisconnected = true;
  EXPECT_EQ(window.activate(0).result, CONNECT_BUSY);
  EXPECT_TRUE(window.takeLog().empty());
}

// With nothing open, the button only brings the idle controls back and the service gets no action.
// With an attempt open, either source posts DISCONNECT 0. Each source clears the counter from 3 to
// 0, and stopAsked is set exactly when an attempt was open.
TEST(ConnectPlan, DisconnectByButtonOrService) {
  struct Case {
    const char* name;
    DisconnectSource source;
    int32_t state;
    bool attemptOpen;
    Log log;
  };
  const Case cases[] = {
      {"button, idle", DisconnectSource::BUTTON, STATE_IDLE, false, {"idle controls"}},
      {"service, idle", DisconnectSource::SERVICE, STATE_IDLE, false, {}},
      {"button, connected", DisconnectSource::BUTTON, STATE_CONNECTED, true, {"post DISCONNECT 0"}},
      {"service, connected", DisconnectSource::SERVICE, STATE_CONNECTED, true, {"post DISCONNECT 0"}},
      {"service, command out", DisconnectSource::SERVICE, STATE_IDLE, true, {"post DISCONNECT 0"}},
  };
  for (const Case& c : cases) {
    ConnectionView view;
    view.connectionState = c.state;
    view.attemptOpen = c.attemptOpen;
    view.switchCounter = 3;
    ConnectionOutcome out = planDisconnect(view, c.source);
    Log log;
    for (const WindowAction& action : out.actions) log.push_back(uitest::describe(action));
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(out.view.switchCounter, 0) << c.name;
    EXPECT_EQ(out.view.stopAsked, c.attemptOpen) << c.name;
  }
}

}  // namespace
