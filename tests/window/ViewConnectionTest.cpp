// Connection events scripted as the connection threads and RAS send them, on the real
// window: states and status texts, the connected and idle set-ups, balloons, the automatic
// switch, and connecting or closing while a connection is up.
#include "core/Language.h"
#include "tests/window/ViewHarness.h"

namespace windowtest {
namespace {

using ConnectionEvents = ViewHarness;

bool enabled(windowkit::CControlUI* control) { return control && control->isEnabled(); }

TEST_F(ConnectionEvents, EveryEventShowsTheStatusTextOfItsState) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  connectClick();
  const struct {
    uint32_t event;
    int state;
  } cases[] = {{core::CONN_SWITCHING_LINE, ui::STATE_SWITCHING_LINE},
               {core::EVENT_OPEN_PORT, ui::STATE_OPENING},
               {core::EVENT_CONNECT_DEVICE, ui::STATE_CONNECTING},
               {core::EVENT_AUTHENTICATE, ui::STATE_AUTHENTICATING},
               {core::EVENT_AUTH_PROJECT, ui::STATE_LOGGING_IN},
               {core::EVENT_CONNECTED, ui::STATE_CONNECTED},
               {core::CONN_DISCONNECTING, ui::STATE_DISCONNECTING},
               {0x1234, ui::STATE_DISCONNECTING}};  // no event: the state stays
  for (const auto& c : cases) {
    event(c.event);
    EXPECT_EQ(c.state, view->connection().connectionState) << c.event;
    EXPECT_EQ(core::langToken(ui::statusTextId(c.state)), textOf(L"lab_status")) << c.event;
  }
}

TEST_F(ConnectionEvents, TunnelConnectedRoutesHidesToTrayWithBalloonAndSavesTheArea) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  control<windowkit::COptionUI>(L"Opt_pptp")->setSelected(true, false);
  control<windowkit::COptionUI>(L"Opt_part")->setSelected(true, false);
  ShowWindow(hwnd(), SW_SHOW);
  connectClick();
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(core::DIAL, posted[0].code);
  EXPECT_EQ(core::packAccelMode(core::ACCEL_PART), posted[0].flags);
  EXPECT_EQ(L"101", posted[0].text);
  EXPECT_EQ(rasEventMessage, posted[0].replyMessage);
  EXPECT_FALSE(enabled(control<windowkit::CButtonUI>(L"Btn_lianjie")));
  EXPECT_TRUE(enabled(control<windowkit::CButtonUI>(L"Btn_duankai")));

  event(core::EVENT_CONNECTED);
  event(core::EVENT_CONNECTED);  // a second one changes nothing
  posted = takePosted();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ(core::SET_ROUTING, posted[0].code);
  EXPECT_EQ(ui::ROUTING_APPLY_FLAG + core::ACCEL_PART, posted[0].flags);
  EXPECT_EQ(core::SAVE_LOGIN_FIELD, posted[1].code);
  EXPECT_EQ(core::FIELD_AREA_INDEX, posted[1].flags);
  EXPECT_EQ(0, posted[1].value);
  EXPECT_FALSE(IsWindowVisible(hwnd()));
  ASSERT_FALSE(tray.empty());
  EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), tray.back().message);
  EXPECT_EQ(storedText(core::TEXT_NI_CONINFO), tray.back().info);
  EXPECT_EQ(storedText(core::TEXT_NI_TITLE), tray.back().infoTitle);

  // The end of a connection that was up goes idle, restores the routing, tells the user.
  event(core::EVENT_DISCONNECTED);
  posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(core::SET_ROUTING, posted[0].code);
  EXPECT_EQ(2, posted[0].flags);
  EXPECT_EQ(storedText(core::TEXT_NI_CUTINFO), tray.back().info);
  EXPECT_TRUE(enabled(control<windowkit::CButtonUI>(L"Btn_lianjie")));
  EXPECT_FALSE(enabled(control<windowkit::CButtonUI>(L"Btn_duankai")));
}

TEST_F(ConnectionEvents, FailedConnectionsSwitchToTheNextLineAtMostFiveTimes) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  connectClick();
  EXPECT_EQ((std::vector<int32_t>{core::START_ENGINE}), takePostedCodes());
  std::vector<std::wstring> tried;
  for (int attempt = 0; attempt < 6; ++attempt) {
    event(core::EVENT_DISCONNECTED);
    for (const Posted& p : takePosted()) {
      if (p.code == core::START_ENGINE) tried.push_back(p.text);
    }
  }
  // After row 0: rows 1, 2, 0, 1, 2, then idle.
  EXPECT_EQ((std::vector<std::wstring>{L"102", L"103", L"101", L"102", L"103"}), tried);
  EXPECT_EQ(0, view->connection().switchCounter);
  EXPECT_TRUE(enabled(control<windowkit::CButtonUI>(L"Btn_lianjie")));
  EXPECT_EQ(storedText(core::TEXT_NI_CUTINFO), tray.back().info);
}

TEST_F(ConnectionEvents, RefusedLinesAreSkippedAndAnEmptyListGoesIdle) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  listLines({makeLine(L"101", L"华东", L"a", 1, 5), makeLine(L"102", L"华东", L"b", 1, 5, true)});
  connectClick();
  takePosted();
  event(core::EVENT_DISCONNECTED);
  // Row 1 is refused: the walk comes back to row 0 itself.
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(L"101", posted[0].text);
  listLines({});
  event(core::EVENT_DISCONNECTED);
  EXPECT_TRUE(takePosted().empty());
  EXPECT_EQ(ui::STATE_IDLE, view->connection().connectionState);
  EXPECT_TRUE(enabled(control<windowkit::CButtonUI>(L"Btn_lianjie")));
}

TEST_F(ConnectionEvents, ConnectWhileConnectedDoesNotSwitchWhenTheOldLinkEnds) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  control<windowkit::COptionUI>(L"Opt_ikev2")->setSelected(true, false);
  connectClick();
  event(core::EVENT_CONNECTED);
  takePosted();
  // A double click on another row replaces the connection.
  notify(view->findControl(L"list_servers") ? control<windowkit::CListUI>(L"list_servers")->getItemAt(2) : nullptr,
         L"itemactivate");
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ(core::DISCONNECT, posted[0].code);
  EXPECT_EQ(core::DIAL, posted[1].code);
  EXPECT_EQ(L"103", posted[1].text);
  // The old link's end: no other line is dialled, and the routing stays for the new one.
  event(core::EVENT_DISCONNECTED);
  posted = takePosted();
  for (const Posted& p : posted) EXPECT_NE(core::DIAL, p.code);
  EXPECT_EQ(1, view->connection().switchCounter);
}

TEST_F(ConnectionEvents, RefusedConnectWithoutEventLeavesTheWindowIdle) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  listLines({makeLine(L"101", L"华东", L"a", 1, 5)});
  connectClick();
  // What the dispatcher answers when no connection worker can run: the end event alone,
  // for the line and for each automatic retry of it.
  for (int attempt = 0; attempt < 6; ++attempt) event(core::EVENT_DISCONNECTED);
  EXPECT_EQ(ui::STATE_IDLE, view->connection().connectionState);
  EXPECT_FALSE(view->connection().attemptOpen);
  EXPECT_TRUE(enabled(control<windowkit::CButtonUI>(L"Btn_lianjie")));
  EXPECT_TRUE(enabled(control<windowkit::COptionUI>(L"Opt_ss")));
  EXPECT_FALSE(enabled(control<windowkit::CButtonUI>(L"Btn_duankai")));
}

TEST_F(ConnectionEvents, DisconnectBeforeTheFirstEventIsNotLost) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  connectClick();
  takePosted();
  notify(L"Btn_duankai", L"click");
  EXPECT_EQ((std::vector<int32_t>{core::DISCONNECT}), takePostedCodes());
}

TEST_F(ConnectionEvents, CloseWhileConnectedKeepsTheTrayIconUntilTheEnd) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  connectClick();
  event(core::EVENT_CONNECTED);
  takePosted();
  tray.clear();
  SendMessageW(hwnd(), WM_CLOSE, 0, 0);
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(core::DISCONNECT, posted[0].code);
  EXPECT_EQ(rasEventMessage, posted[0].replyMessage);
  EXPECT_FALSE(IsWindowVisible(hwnd()));
  EXPECT_TRUE(tray.empty()) << "the icon went before the process";
  EXPECT_FALSE(takeQuit());
  event(core::EVENT_DISCONNECTED);
  EXPECT_TRUE(takeQuit());
  ASSERT_FALSE(tray.empty());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), tray.back().message);
}

TEST_F(ConnectionEvents, CloseWhileConnectedEndsAtTheDeadlineWhenNoEventComes) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  connectClick();
  event(core::EVENT_CONNECTED);
  SendMessageW(hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(takeQuit());
  // The deadline timer, as Windows delivers it.
  SendMessageW(hwnd(), WM_TIMER, ui::TIMER_CLOSE_DEADLINE, 0);
  EXPECT_TRUE(takeQuit());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), tray.back().message);
}

TEST_F(ConnectionEvents, CloseWhileIdleEndsAtOnceAndRemovesTheIcon) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  SendMessageW(hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(takeQuit());
  EXPECT_TRUE(takePosted().empty());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), tray.back().message);
}

// A worker's answer that comes while the program shuts down (the sign-in's URL table
// failing) must not open a message box: nobody is there to close it, and the exit waits.
TEST_F(ConnectionEvents, ResultsAfterCloseShowNoMessageBox) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  SendMessageW(hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(takeQuit());
  result(core::GET_URLS, 0, 1);
  result(core::GET_URLS, 0, 2);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace windowtest
