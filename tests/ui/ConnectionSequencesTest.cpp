// Whole connection stories: what the user does and the events that follow, against
// everything the window is asked to do, step by step.
#include <gtest/gtest.h>

#include "tests/ui/ScriptedWindow.h"

namespace {

using Log = std::vector<std::string>;
using uitest::ScriptedWindow;
using namespace core;  // the connection events
using namespace ui;

// One step of a story: a user action or an event, its value (the event code or the row), and
// exactly the actions that step alone must produce.
struct Step {
  enum Kind { EVENT, SELECT, CLICK, DOUBLE_CLICK, DISCONNECT, CLOSE, DEADLINE } kind;
  uint32_t value = 0;  // the event or the row
  Log expected;        // the actions of this step
};

// Builders for each step kind; selectRow expects no actions, because it only moves the current
// row.
Step event(uint32_t e, Log expected) { return {Step::EVENT, e, std::move(expected)}; }
Step selectRow(uint32_t row) { return {Step::SELECT, row, {}}; }
Step click(Log expected) { return {Step::CLICK, 0, std::move(expected)}; }
Step doubleClick(uint32_t row, Log expected) {
  return {Step::DOUBLE_CLICK, row, std::move(expected)};
}
Step disconnectClick(Log expected) { return {Step::DISCONNECT, 0, std::move(expected)}; }
Step closeWindow(Log expected) { return {Step::CLOSE, 0, std::move(expected)}; }
Step deadlineFires(Log expected) { return {Step::DEADLINE, 0, std::move(expected)}; }

// Applies a step to the window; the caller takes the log afterwards, so each step is checked apart
// from the others.
void run(ScriptedWindow& window, const Step& step) {
  switch (step.kind) {
    case Step::EVENT: window.event(step.value); break;
    case Step::SELECT: window.currentRow = static_cast<int32_t>(step.value); break;
    case Step::CLICK: window.connectClick(); break;
    case Step::DOUBLE_CLICK: window.activate(static_cast<int32_t>(step.value)); break;
    case Step::DISCONNECT: window.disconnectClick(); break;
    case Step::CLOSE: window.close(); break;
    case Step::DEADLINE: window.closeDeadline(); break;
  }
}

// A story over three lines l0, l1 and l2; refusedRows names the ones the line check refuses.
struct Sequence {
  const char* name;
  std::vector<int32_t> refusedRows;  // of the three lines l0, l1, l2
  std::vector<Step> steps;
};

const Log DIAL_L0 = {"select 0", "post DIAL all l0 event", "busy controls"};
// With the default tunnel and all modes, Connected posts route 0x10001. Without areaIndex set, the
// SAVE_LOGIN_FIELD post has no "value" part.
const Log CONNECTED = {"accline", "post SET_ROUTING 0x10001", "hide", "balloon ni_coninfo",
                       "post SAVE_LOGIN_FIELD 0x3", "status stb_status7"};
// ENDED_IDLE ends a connection that reached Connected, so routing is posted back to 0x1.
// FAILED_IDLE ends an attempt that never connected and posts no routing.
const Log ENDED_IDLE = {"idle controls", "post SET_ROUTING 0x1", "accline", "balloon ni_cutinfo",
                        "status stb_status0"};
const Log FAILED_IDLE = {"idle controls", "accline", "balloon ni_cutinfo", "status stb_status0"};

// An automatic switch: select and dial the row, then the idle status text of the Disconnected that
// caused it.
Log switchTo(int row) {
  const std::string line = std::to_string(row);
  return {"select " + line, "post DIAL all l" + line + " event", "busy controls",
          "status stb_status0"};
}

// After a replacement, the first Disconnected ends the old connection and gives only a status,
// with no switch. A disconnect asked before any event keeps the later Connected to a status text
// and ends idle. A close hides the window, posts DISCONNECT and sets a 10000 deadline. The
// connection's end or the deadline then quits, and a second close only hides again.
const Sequence SEQUENCES[] = {
    {"a connection that drops is not dialled again", {},
     {click(DIAL_L0), event(EVENT_OPEN_PORT, {"status stb_status2"}), event(EVENT_CONNECTED, CONNECTED),
      event(CONN_DISCONNECTING, {"status stb_status6"}), event(EVENT_DISCONNECTED, ENDED_IDLE)}},
    {"a failed dial moves to the next line, which connects", {},
     {click(DIAL_L0), event(EVENT_OPEN_PORT, {"status stb_status2"}),
      event(EVENT_AUTHENTICATE, {"status stb_status1"}), event(CONN_DISCONNECTING, {"status stb_status6"}),
      event(EVENT_DISCONNECTED, switchTo(1)), event(EVENT_OPEN_PORT, {"status stb_status2"}),
      event(EVENT_CONNECTED, CONNECTED)}},
    {"a connect that cannot start tries five other lines, then is idle", {},
     {click(DIAL_L0), event(EVENT_DISCONNECTED, switchTo(1)),
      event(EVENT_DISCONNECTED, switchTo(2)), event(EVENT_DISCONNECTED, switchTo(0)),
      event(EVENT_DISCONNECTED, switchTo(1)), event(EVENT_DISCONNECTED, switchTo(2)),
      event(EVENT_DISCONNECTED, FAILED_IDLE), event(EVENT_DISCONNECTED, {"status stb_status0"})}},
    {"refused lines are passed over by the switch", {1},
     {click(DIAL_L0), event(EVENT_DISCONNECTED, switchTo(2)),
      event(EVENT_DISCONNECTED, switchTo(0))}},
    {"connect click while connected keeps to the chosen line", {},
     {click(DIAL_L0), event(EVENT_CONNECTED, CONNECTED), selectRow(2),
      click({"select 2", "post DISCONNECT 0 event", "post DIAL all l2 event",
             "busy controls"}),
      event(CONN_DISCONNECTING, {"status stb_status6"}), event(EVENT_DISCONNECTED, {"status stb_status0"}),
      event(CONN_SWITCHING_LINE, {"status stb_status8"}), event(EVENT_OPEN_PORT, {"status stb_status2"}),
      event(EVENT_CONNECTED, CONNECTED)}},
    {"double click while connected: the new line fails and the switch goes on from it", {},
     {click(DIAL_L0), event(EVENT_CONNECTED, CONNECTED), selectRow(1),
      doubleClick(1, {"post DISCONNECT 0 event", "post DIAL all l1 event", "busy controls"}),
      event(EVENT_DISCONNECTED, {"status stb_status0"}), event(CONN_SWITCHING_LINE, {"status stb_status8"}),
      event(EVENT_DISCONNECTED, switchTo(2))}},
    {"a refused double click while connected arms no switch", {2},
     {click(DIAL_L0), event(EVENT_CONNECTED, CONNECTED), doubleClick(2, {"list message"}),
      event(EVENT_DISCONNECTED, ENDED_IDLE)}},
    {"a double click before the first event waits for it", {},
     {click(DIAL_L0), doubleClick(2, {}), event(EVENT_OPEN_PORT, {"status stb_status2"}),
      doubleClick(2, {"post DISCONNECT 0 event", "post DIAL all l2 event", "busy controls"})}},
    {"disconnect while connected", {},
     {click(DIAL_L0), event(EVENT_CONNECTED, CONNECTED), disconnectClick({"post DISCONNECT 0"}),
      event(CONN_DISCONNECTING, {"status stb_status6"}), event(EVENT_DISCONNECTED, ENDED_IDLE)}},
    {"disconnect before the first event is not lost", {},
     {click(DIAL_L0), disconnectClick({"post DISCONNECT 0"}), event(EVENT_OPEN_PORT, {"status stb_status2"}),
      event(EVENT_CONNECTED, {"status stb_status7"}), event(CONN_DISCONNECTING, {"status stb_status6"}),
      event(EVENT_DISCONNECTED, FAILED_IDLE)}},
    {"disconnect with nothing to end brings the idle controls back", {},
     {disconnectClick({"idle controls"})}},
    {"close while connected ends at the disconnect event", {},
     {click(DIAL_L0), event(EVENT_CONNECTED, CONNECTED),
      closeWindow({"hide", "post DISCONNECT 0 event", "deadline 10000"}),
      event(CONN_DISCONNECTING, {"status stb_status6"}),
      event(EVENT_DISCONNECTED, {"quit", "idle controls", "post SET_ROUTING 0x1", "accline",
                                 "balloon ni_cutinfo", "tray off", "status stb_status0"})}},
    {"close while connected ends at the deadline when no event comes", {},
     {click(DIAL_L0), event(EVENT_CONNECTED, CONNECTED),
      closeWindow({"hide", "post DISCONNECT 0 event", "deadline 10000"}), closeWindow({"hide"}),
      deadlineFires({"quit", "tray off"})}},
    {"close while dialling never switches to another line", {},
     {click(DIAL_L0), event(EVENT_OPEN_PORT, {"status stb_status2"}),
      closeWindow({"hide", "post DISCONNECT 0 event", "deadline 10000"}),
      event(EVENT_CONNECTED, {"status stb_status7"}),
      event(EVENT_DISCONNECTED,
            {"quit", "idle controls", "accline", "balloon ni_cutinfo", "tray off", "status stb_status0"})}},
    {"close before the first event waits for the connection's end", {},
     {click(DIAL_L0), closeWindow({"hide", "post DISCONNECT 0 event", "deadline 10000"}),
      event(EVENT_DISCONNECTED,
            {"quit", "idle controls", "accline", "balloon ni_cutinfo", "tray off", "status stb_status0"})}},
    {"close without a connection ends at once", {},
     {closeWindow({"hide", "quit", "tray off"}), deadlineFires({})}},
};

// Each story starts with row 0 selected among three lines, and failures name the story and the
// step counted from 1.
TEST(ConnectionSequences, EachStepAsksForItsActions) {
  for (const Sequence& sequence : SEQUENCES) {
    ScriptedWindow window;
    window.setLines(3, sequence.refusedRows);
    window.currentRow = 0;
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
      run(window, sequence.steps[i]);
      EXPECT_EQ(window.takeLog(), sequence.steps[i].expected)
          << sequence.name << ", step " << i + 1;
    }
  }
}

}  // namespace
