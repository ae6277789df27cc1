// A tunnel dial against the scripted RAS: the state sequences and the events the window
// gets, the refusals, the address by the clock, the stop request and the gate.
#include <gtest/gtest.h>

#include "core/Language.h"
#include "tests/connection/DialFixture.h"
#include "tests/core/DispatcherHarness.h"
#include "core/LanguageTexts.h"
#include "core/portable/TextIds.h"

using namespace core;
using namespace support;

namespace connection {
namespace {

// Used as stopOn by cases in which the window never asks for a stop; no event in them matches it.
constexpr WPARAM NEVER = 0xFFFF;
constexpr DWORD WRONG_PASSWORD = 691;
constexpr DWORD NO_ANSWER = 800;

// notifications are what the scripted RAS sends to the window, statuses answer the status reads in
// order, and events are the window's expected event codes.
struct SequenceCase {
  const char* name;
  std::vector<WindowEvent> notifications;
  std::vector<StatusAnswer> statuses;
  WPARAM stopOn;  // the window asks to disconnect when this event arrives
  std::vector<WPARAM> events;
};

class RasDialSequences : public DialFixture {};

// Each case must end with exactly one dial and one hang-up, the entry deleted, no dial left
// active, and the account line shown as none. CONN_DISCONNECTING and then EVENT_DISCONNECTED close
// every sequence.
TEST_F(RasDialSequences, EachEndsWithHangUpAndTheEntryDeleted) {
  const std::vector<WindowEvent> upToConnected = {
      {RASCS_OpenPort, 0}, {RASCS_ConnectDevice, 0}, {RASCS_Authenticate, 0}, {RASCS_AuthProject, 0},
      {RASCS_Connected, 0}};
  const StatusAnswer connected = {NO_ERROR, RASCS_Connected, 0};
  const std::vector<WPARAM> upAndDown = {EVENT_OPEN_PORT,    EVENT_CONNECT_DEVICE, EVENT_AUTHENTICATE,
                                         EVENT_AUTH_PROJECT, EVENT_CONNECTED,      CONN_DISCONNECTING,
                                         EVENT_DISCONNECTED};
  const SequenceCase cases[] = {
      {"connected, then the user disconnects", upToConnected, {connected}, RASCS_Connected,
       upAndDown},
      {"wrong password",
       {{RASCS_OpenPort, 0}, {RASCS_ConnectDevice, 0}, {RASCS_Authenticate, 0}, {RASCS_Authenticate, WRONG_PASSWORD}},
       {{NO_ERROR, RASCS_Authenticate, WRONG_PASSWORD}}, NEVER,
       {EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, EVENT_AUTHENTICATE, EVENT_AUTHENTICATE, CONN_DISCONNECTING,
        EVENT_DISCONNECTED}},
      {"server unreachable",
       {{RASCS_OpenPort, 0}, {RASCS_ConnectDevice, 0}, {RASCS_ConnectDevice, NO_ANSWER}},
       {{NO_ERROR, RASCS_ConnectDevice, NO_ANSWER}}, NEVER,
       {EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, EVENT_CONNECT_DEVICE, CONN_DISCONNECTING, EVENT_DISCONNECTED}},
      {"user cancel: hung up outside the client", upToConnected,
       {connected, connected, {ERROR_INVALID_HANDLE, 0, 0}}, NEVER,
       upAndDown},
      {"dropped by the server", upToConnected, {connected, {NO_ERROR, RASCS_Disconnected, 0}}, NEVER,
       upAndDown},
      {"stop during the dial", {{RASCS_OpenPort, 0}, {RASCS_ConnectDevice, 0}},
       {{NO_ERROR, RASCS_ConnectDevice, 0}}, RASCS_ConnectDevice,
       {EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, CONN_DISCONNECTING, EVENT_DISCONNECTED}},
  };
  addLine(L"pptp", PROTO_PPTP);
  for (const SequenceCase& c : cases) {
    ras.reset();
    ras.notifications = c.notifications;
    ras.statuses = c.statuses;
    window.events.clear();
    // The window's callback requests a stop when the event whose code equals stopOn arrives.
    window.onEvent = [&](const WindowEvent& e) {
      if (e.event == c.stopOn) stop.request();
    };
    EXPECT_EQ(dial(L"pptp"), 0u) << c.name;
    EXPECT_EQ(window.eventCodes(), c.events) << c.name;
    ASSERT_EQ(ras.dials.size(), 1u) << c.name;
    EXPECT_EQ(ras.hungUp.size(), 1u) << c.name;
    EXPECT_EQ(ras.deletedEntries, std::vector<std::wstring>{L"_Drelk_VPN"}) << c.name;
    EXPECT_EQ(ras.activeDials, 0) << c.name;
    EXPECT_EQ(state.getAccLineText(), langToken(TEXT_STD_ACCLINENONE)) << c.name;
  }
}

TEST_F(RasDialSequences, ErrorCodesOfRasReachTheWindow) {
  addLine(L"pptp", PROTO_PPTP);
  ras.notifications = {{RASCS_OpenPort, 0}, {RASCS_Authenticate, WRONG_PASSWORD}};
  ras.statuses = {{NO_ERROR, RASCS_Authenticate, WRONG_PASSWORD}};
  dial(L"pptp");
  ASSERT_GE(window.events.size(), 2u);
  // The second event is the one whose notification carried the error; the final disconnected event
  // carries 0.
  EXPECT_EQ(window.events[1].error, static_cast<LPARAM>(WRONG_PASSWORD));
  EXPECT_EQ(window.events.back().error, 0);
}

TEST_F(RasDialSequences, AStopLeftFromAnEarlierDisconnectDoesNotEndTheNextDial) {
  addLine(L"pptp", PROTO_PPTP);
  // The stop is requested before the dial starts. The dial must ignore it and keep supervising
  // until a status read reports Disconnected, which is the third read.
  stop.request();  // a DISCONNECT that no dial took
  ras.notifications = {{RASCS_OpenPort, 0}, {RASCS_Connected, 0}};
  ras.statuses = {{NO_ERROR, RASCS_Connected, 0}, {NO_ERROR, RASCS_Connected, 0}, {NO_ERROR, RASCS_Disconnected, 0}};
  dial(L"pptp");
  EXPECT_EQ(ras.statusReads, 3);
  EXPECT_EQ(window.eventCodes(),
            (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECTED, CONN_DISCONNECTING, EVENT_DISCONNECTED}));
}

// Reads the account texts the window would show while the connection is supervised.
class TextReadingRas : public ScriptedRas {
 public:
  explicit TextReadingRas(AppState& state) : state_(state) {}
  std::wstring lineShown;
  DWORD connectStatus(HRASCONN connection, RasStatus& status) override {
    lineShown = state_.getAccLineText();
    return ScriptedRas::connectStatus(connection, status);
  }

 private:
  AppState& state_;
};

TEST_F(RasDialSequences, TheLineIsShownWhileItIsUp) {
  addLine(L"pptp", PROTO_PPTP);
  TextReadingRas reading(state);
  reading.statuses = {{NO_ERROR, RASCS_Connected, 0}, {NO_ERROR, RASCS_Disconnected, 0}};
  // The dial uses this RAS in place of the fixture's, so `reading` must live until dial returns.
  context.ras = &reading;
  dial(L"pptp");
  EXPECT_EQ(reading.lineShown, L"pptp");
  EXPECT_EQ(state.getAccLineText(), langToken(TEXT_STD_ACCLINENONE));
}

// Global, because the message box hook is a plain function pointer with no context to pass.
std::vector<std::wstring> g_boxes;

// Returns IDOK as if the user closed the box.
int WINAPI recordMessageBox(HWND, LPCWSTR text, LPCWSTR caption, UINT) {
  g_boxes.push_back(std::wstring(caption) + L"|" + text);
  return IDOK;
}

TEST_F(RasDialSequences, ImmediateFailuresHangUpDeleteTheEntryAndEndWithDisconnected) {
  context.messageBox = recordMessageBox;
  // Sets text 159 to the caption the recorded box is expected to show.
  core::languageTexts().setText(159, L"提示");
  addLine(L"pptp", PROTO_PPTP);
  for (DWORD failure : {static_cast<DWORD>(NO_ANSWER), RAS_ERROR_NEEDS_RESTART}) {
    ras.reset();
    ras.dialResult = failure;
    window.events.clear();
    // A failed RasDial returns 1. The window gets EVENT_DISCONNECTED alone, and the connection is
    // still hung up and its entry deleted.
    EXPECT_EQ(dial(L"pptp"), 1u);
    EXPECT_EQ(window.eventCodes(), std::vector<WPARAM>{EVENT_DISCONNECTED});
    EXPECT_EQ(ras.hungUp.size(), 1u);
    EXPECT_EQ(ras.deletedEntries.size(), 1u);
  }
  // Across both failures exactly one box was shown, so the NO_ANSWER failure shows none.
  EXPECT_EQ(g_boxes, std::vector<std::wstring>{L"提示|拨号连接出错，请重新启动计算机以解决该问题。"});
}

TEST_F(RasDialSequences, LinesThatCannotBeDialledEndWithDisconnectedAlone) {
  struct Case {
    const char* name;
    const wchar_t* id;
    DWORD setEntryResult;
    DWORD credentialsResult;
  };
  addLine(L"pptp", PROTO_PPTP);
  addLine(L"l2tp", PROTO_L2TP);
  addLine(L"ss-only", PROTO_SS);
  // A tunnel line with no address at all.
  addLine(L"no-address", PROTO_PPTP, {});
  const Case cases[] = {
      {"unknown line", L"missing", NO_ERROR, NO_ERROR},
      {"no tunnel protocol", L"ss-only", NO_ERROR, NO_ERROR},
      {"no address", L"no-address", NO_ERROR, NO_ERROR},
      {"entry refused", L"pptp", ERROR_CANNOT_SET_PORT_INFO, NO_ERROR},
      {"pre-shared key refused", L"l2tp", NO_ERROR, ERROR_CANNOT_SET_PORT_INFO},
  };
  for (const Case& c : cases) {
    ras.reset();
    ras.setEntryResult = c.setEntryResult;
    ras.credentialsResult = c.credentialsResult;
    window.events.clear();
    // These lines never reach RasDial: each returns 0 and the window gets EVENT_DISCONNECTED
    // alone.
    EXPECT_EQ(dial(c.id), 0u) << c.name;
    EXPECT_EQ(window.eventCodes(), std::vector<WPARAM>{EVENT_DISCONNECTED}) << c.name;
    EXPECT_TRUE(ras.dials.empty()) << c.name;
  }
}

TEST_F(RasDialSequences, TheEntryNamesTheFirstAddressAndTheDialOneByTheClock) {
  addLine(L"three", PROTO_PPTP, {L"127.0.0.21", L"127.0.0.22", L"127.0.0.23"});
  ras.statuses = {{NO_ERROR, RASCS_Disconnected, 0}};
  dial(L"three");
  EXPECT_STREQ(lastEntry().szLocalPhoneNumber, L"127.0.0.21");
  ASSERT_EQ(ras.dials.size(), 1u);
  EXPECT_EQ(ras.dials[0].phoneNumber, L"127.0.0.22");  // 7 seconds modulo 3 addresses
  EXPECT_EQ(ras.dials[0].entryName, L"_Drelk_VPN");
  EXPECT_EQ(ras.dials[0].userName, L"vpnuser");
  EXPECT_EQ(ras.dials[0].password, L"vpnsecret");
  // The notifier is the window, so the RAS state notifications reach it directly.
  EXPECT_EQ(ras.dials[0].notifier, window.handle());
}

// A newer dial waits for the thread of the one that works to end, so the window hears the
// older dial's end first; of two that wait, one dials and the other ends without a word;
// never two dials at once.
TEST_F(RasDialSequences, TheGateLetsOneDialWorkAtATime) {
  addLine(L"pptp", PROTO_PPTP);
  ras.notifications = {{RASCS_Connected, 0}};
  ras.statuses = {{NO_ERROR, RASCS_Connected, 0}};
  // One command is shared by the three threads; it is freed only after the block holding them
  // closes.
  Command command = dialCommand(window, L"pptp");
  {
    DialThread first(command, context);
    bool firstEndedBeforeSwitch = false;
    // Records whether the first thread had already ended when the next dial announced the line
    // switch.
    window.onEvent = [&](const WindowEvent& event) {
      if (event.event == CONN_SWITCHING_LINE)
        firstEndedBeforeSwitch = WaitForSingleObject(first.handle(), 0) == WAIT_OBJECT_0;
    };
    // Waits for the first dial's EVENT_CONNECTED.
    ASSERT_TRUE(pumpUntil([&] { return window.events.size() == 1; }));
    // The window's DISCONNECT comes before its new DIALs, so the dispatcher marks them after
    // it; here they reach the gate before the first dial hears the stop.
    DialContext afterTheStop = context;
    // The next stop request reaches this mark. Because the second and third take it as already
    // used, the stop at 674 ends only the first dial, and the one at 676 ends the dial that got
    // the gate.
    afterTheStop.stopMark = stop.requests() + 1;
    DialThread second(command, afterTheStop);
    DialThread third(command, afterTheStop);
    // Both wait for the first: nothing of theirs reaches the window.
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(window.events.size(), 1u);
    stop.request();
    // Five events are the first dial's connected, disconnecting and disconnected, then the switch
    // and the next dial's connected.
    ASSERT_TRUE(pumpUntil([&] { return window.events.size() >= 5; }));
    stop.request();
    // The third thread ends without dialing and without sending any event.
    ASSERT_TRUE(pumpUntil([&] {
      return WaitForSingleObject(second.handle(), 0) == WAIT_OBJECT_0 &&
             WaitForSingleObject(third.handle(), 0) == WAIT_OBJECT_0;
    }));
    window.onEvent = nullptr;
    EXPECT_TRUE(firstEndedBeforeSwitch);
  }
  freeCommandTexts(command);
  EXPECT_EQ(window.eventCodes(),
            (std::vector<WPARAM>{EVENT_CONNECTED, CONN_DISCONNECTING, EVENT_DISCONNECTED, CONN_SWITCHING_LINE,
                                 EVENT_CONNECTED, CONN_DISCONNECTING, EVENT_DISCONNECTED}));
  EXPECT_EQ(ras.dials.size(), 2u);
  // No more than one dial was ever active at once.
  EXPECT_EQ(ras.mostActiveDials, 1);
}

}  // namespace
}  // namespace connection
