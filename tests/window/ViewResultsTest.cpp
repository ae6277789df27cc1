// Command results on the real window: the start-up chain, the URL table, the sign-in
// chain and the workspace's results, among them the faults the window mends.
#include <algorithm>
#include <cstring>

#include "core/Language.h"
#include "core/VpnException.h"
#include "tests/support/AsciiText.h"
#include "tests/support/MessagePump.h"
#include "tests/window/ClientDriver.h"
#include "tests/window/ViewHarness.h"
#include "tests/windowkit/WindowChecks.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/MessageLoop.h"

namespace windowtest {
namespace {

using Results = ViewHarness;

// Reports whether a posted command code appears anywhere in the list, ignoring its order and how
// often it appears; tests use it where other commands may be posted alongside.
bool contains(const std::vector<int32_t>& codes, int32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST_F(Results, StartUpChainShowsTheLoginPageAndTheSignInReachesTheWorkspace) {
  open();
  // Opening the window posts exactly one command, and the window stays hidden until the start-up
  // chain reaches its error texts.
  EXPECT_EQ((std::vector<int32_t>{core::UNPACK_PAYLOAD}), takePostedCodes());
  EXPECT_FALSE(IsWindowVisible(hwnd()));
  // Each result in this chain must post exactly the next command and nothing more, since
  // takePostedCodes is compared whole.
  result(core::UNPACK_PAYLOAD, 0, 1);
  EXPECT_EQ((std::vector<int32_t>{core::LOAD_LANGUAGE}), takePostedCodes());
  result(core::LOAD_LANGUAGE, core::STATUS_OK);
  EXPECT_EQ((std::vector<int32_t>{core::INIT_ERRORS}), takePostedCodes());
  // The title is read into a 32-character buffer, so a stored title of 32 characters or more would
  // come back cut short and fail this comparison.
  EXPECT_EQ(storedText(core::TEXT_WND_TITLE), [&] {
    wchar_t title[32] = {};
    GetWindowTextW(hwnd(), title, 32);
    return std::wstring(title);
  }());
  // Only after INIT_ERRORS does the window show at the login size, centred on the work area, and
  // ask for the packed settings and three login fields.
  result(core::INIT_ERRORS, 0);
  EXPECT_TRUE(IsWindowVisible(hwnd()));
  EXPECT_TRUE(hasClientSize(hwnd(), LOGIN_SIZE.cx, LOGIN_SIZE.cy));
  EXPECT_TRUE(isCentredOnWorkArea(hwnd()));
  EXPECT_EQ((std::vector<int32_t>{core::LOAD_PACKED_INI, core::LOAD_LOGIN_FIELD, core::LOAD_LOGIN_FIELD, core::LOAD_LOGIN_FIELD}),
            takePostedCodes());
  EXPECT_EQ(core::langToken(core::TEXT_TIP_UN), textOf(L"edit_un"));
  // Drains the rest of the posts so the workspace part starts with an empty queue.
  takePosted();

  view.reset();
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  EXPECT_TRUE(hasClientSize(hwnd(), WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy));
  EXPECT_EQ(L"demo", textOf(L"lab_name"));
  // These texts come from the fixture's account and area data; line_2 shown and line_3 hidden
  // means exactly three area options are in use.
  EXPECT_EQ(L"30天", textOf(L"lab_day"));
  EXPECT_EQ(L"华东", textOf(L"line_0"));
  EXPECT_TRUE(visible(L"line_2"));
  EXPECT_FALSE(visible(L"line_3"));
  EXPECT_EQ(3, control<windowkit::CListUI>(L"list_servers")->getCount());
}

TEST_F(Results, UrlTableFailingTwiceIsShownAndTheNextLoginAsksForItAgain) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  // Status 0 is a failure here: the first failure (flags 1) is retried once with the same code,
  // and only the second (flags 2) gives up.
  result(core::GET_URLS, 0, 1);
  EXPECT_EQ((std::vector<int32_t>{core::GET_URLS}), takePostedCodes());
  result(core::GET_URLS, 0, 2);
  // The second failure shows a single error box, using the stored language text and caption rather
  // than any reply text.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(storedText(core::TEXT_CANNOT_GET_URLS), boxes[0].text);
  EXPECT_EQ(storedText(core::TEXT_MB_ERR_CAP), boxes[0].caption);
  control<windowkit::CEditUI>(L"edit_un")->setText(L"demo");
  control<windowkit::CEditUI>(L"edit_pw")->setText(L"demo123");
  // With the table still missing, a login click does not post LOGIN; it asks for the URL table
  // again with flags 2 and shows the waiting panel meanwhile.
  notify(L"btn_login", L"click");
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(core::GET_URLS, posted[0].code);
  EXPECT_EQ(2, posted[0].flags);
  EXPECT_TRUE(visible(L"login_wait"));
  // Once that request succeeds, the pending sign-in goes on and LOGIN is posted.
  result(core::GET_URLS, core::STATUS_OK, 2);
  EXPECT_TRUE(contains(takePostedCodes(), core::LOGIN));
}

TEST_F(Results, ExceptionResultBringsTheFormBackWithItsMessage) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  result(core::GET_URLS, core::STATUS_OK, 1);
  notify(L"btn_tryout", L"click");
  EXPECT_TRUE(contains(takePostedCodes(), core::TRYOUT));
  EXPECT_TRUE(visible(L"login_wait"));
  // The exception text is shown exactly as given, with no language text put around it, and the
  // form replaces the waiting panel.
  result(core::EXCEPTION_RESULT, 0, 0, L"@WebApiThread(line12): broken reply");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(L"@WebApiThread(line12): broken reply", boxes[0].text);
  EXPECT_TRUE(visible(L"login_info"));
  EXPECT_FALSE(visible(L"login_wait"));
  // Late results of that attempt are dropped.
  result(core::TRYOUT, core::STATUS_OK);
  // The try-out result arriving after the exception posts nothing, which shows the attempt was
  // abandoned rather than finished.
  EXPECT_TRUE(takePosted().empty());
}

TEST_F(Results, RefusedLoginShowsTheServiceTextAndSavesNoPasswordUnlessRemembered) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  result(core::GET_URLS, core::STATUS_OK, 1);
  result(core::GET_URLS, core::STATUS_OK, 2);
  takePosted();
  control<windowkit::CEditUI>(L"edit_un")->setText(L"demo");
  control<windowkit::CEditUI>(L"edit_pw")->setText(L"bad");
  notify(L"btn_login", L"click");
  // The service's own refusal code and text: the box shows that text word for word and the form
  // comes back for another attempt.
  result(core::LOGIN, 70002, 0, L"用户登陆账号密码不正确");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(L"用户登陆账号密码不正确", boxes[0].text);
  EXPECT_TRUE(visible(L"login_info"));

  // Clears the remember-password option without notifying, so the next successful login must store
  // an empty password.
  control<windowkit::COptionUI>(L"opt_rpw")->setSelected(false, false);
  notify(L"btn_login", L"click");
  // Drains what the second click posted, so the loop below sees only what the successful LOGIN
  // result posted.
  takePosted();
  result(core::LOGIN, core::STATUS_OK);
  bool savedEmptyPassword = false;
  // The last password save wins, and if none is posted at all the flag stays false and the test
  // fails.
  for (const Posted& p : takePosted()) {
    if (p.code == core::SAVE_LOGIN_FIELD && p.flags == core::FIELD_PASSWORD) savedEmptyPassword = p.text.empty();
  }
  EXPECT_TRUE(savedEmptyPassword);
}

TEST_F(Results, UserInfoOfANonMemberDisconnectsOnlyWhileConnected) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  state->setIsVip(false);
  result(core::USERINFO, core::STATUS_OK);
  EXPECT_FALSE(contains(takePostedCodes(), core::DISCONNECT));
  // Member status is switched back on for the connect and turned off again only for the second
  // USERINFO, so any DISCONNECT can only come from that result while connected.
  state->setIsVip(true);
  connectClick();
  event(core::EVENT_CONNECTED);
  takePosted();
  state->setIsVip(false);
  result(core::USERINFO, core::STATUS_OK);
  EXPECT_TRUE(contains(takePostedCodes(), core::DISCONNECT));
}

TEST_F(Results, StoredAreaNeverSelectsAHiddenOptionAndARefreshKeepsTheSelectedLine) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  // Stored area index 7 points at a hidden option, so the window falls back to line_0 instead of
  // selecting line_7.
  result(core::LOAD_LOGIN_FIELD, core::STATUS_OK, core::FIELD_AREA_INDEX, nullptr, nullptr, 7);
  EXPECT_TRUE(control<windowkit::COptionUI>(L"line_0")->isSelected());
  EXPECT_FALSE(control<windowkit::COptionUI>(L"line_7")->isSelected());
  auto* list = control<windowkit::CListUI>(L"list_servers");
  // Selects row 2 without notifying; the refresh below puts a new line first, so the same line
  // moves to row 3, and its user data "103" shows that the selection followed the line rather than
  // the row.
  list->selectItem(2, false, true);
  listLines({makeLine(L"104", L"华东", L"new", 1, 1), lines[0], lines[1], lines[2]});
  ASSERT_EQ(4, list->getCount());
  EXPECT_EQ(3, list->getCurSel());
  EXPECT_EQ(L"103", list->getItemAt(list->getCurSel())->getUserData());
}

TEST_F(Results, ForcedUpdateRunsWithoutAskingOnlyWithAWebAddressAndDigest) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  state->setUpdateUrl(L"http://127.0.0.1:18080/files/update.zip");
  state->setUpdateMd5(L"0123456789abcdef0123456789abcdef");
  // The box answer is set to no, so a forced update that still asked would be turned down and no
  // RUN_UPDATER would be posted.
  boxAnswer = IDNO;
  // Status -1 with an http address and a 32-hex-digit digest runs the updater at once with that
  // address and shows no box.
  result(core::SOFTUPDATE, -1);
  EXPECT_TRUE(boxes.empty()) << "a forced update asked";
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(core::RUN_UPDATER, posted[0].code);
  EXPECT_EQ(L"http://127.0.0.1:18080/files/update.zip", posted[0].text);
  // An offer still asks, and a no leaves the client as it is.
  result(core::SOFTUPDATE, core::STATUS_OK);
  ASSERT_EQ(1u, boxes.size());
  // Only the button bits are compared, so icon or other style flags on the box do not matter.
  EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes[0].type & MB_YESNO);
  EXPECT_FALSE(contains(takePostedCodes(), core::RUN_UPDATER));
  // A package that cannot be fetched and checked is only told about.
  state->setUpdateUrl(L"file:///c:/update.exe");
  result(core::SOFTUPDATE, -1);
  EXPECT_EQ(2u, boxes.size());
  EXPECT_FALSE(contains(takePostedCodes(), core::RUN_UPDATER));
  state->setUpdateUrl(L"http://127.0.0.1:18080/files/update.zip");
  // A digest that is not 32 hex digits also keeps the updater from running, even with a valid web
  // address.
  state->setUpdateMd5(L"0123,C:\\x.exe");
  result(core::SOFTUPDATE, -1);
  EXPECT_FALSE(contains(takePostedCodes(), core::RUN_UPDATER));
}

TEST_F(Results, TimersRearmWithTheUrlTablesCurrentPeriod) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  // The workspace armed the timers with the table's periods of then: 60000 ms for its
  // empty slots. A tick re-arms its timer with the period the table gives at that moment,
  // so the next tick comes from the window's own timer after the new, short period.
  constexpr int32_t SHORT_PERIOD_MS = 300;
  // Upper bound for the real timer's tick; it only ends a failing wait and does not slow a passing
  // one.
  constexpr DWORD TICK_BOUND_MS = 10000;
  struct Case {
    UINT_PTR timer;
    int slot;
    int32_t code;
  };
  // Each timer is paired with the URL-table slot whose period it reads and the command its tick
  // posts.
  for (const Case& c : {Case{ui::TIMER_HEARTBEAT, 8, core::HEARTBEAT}, Case{ui::TIMER_USERINFO, 9, core::USERINFO},
                        Case{ui::TIMER_SERVERLIST, 11, core::VPNLISTZIP}}) {
    SCOPED_TRACE(c.code);
    core::UrlEntry entry;
    entry.urls = {L"http://127.0.0.1:18080/api/slot" + std::to_wstring(c.slot)};
    entry.timespanMs = SHORT_PERIOD_MS;
    state->setUrlEntry(c.slot, entry);
    // A synthetic WM_TIMER runs the tick handler at once, which posts the command and re-arms the
    // timer from the slot's new 300 ms period.
    SendMessageW(hwnd(), WM_TIMER, c.timer, 0);
    EXPECT_TRUE(contains(takePostedCodes(), c.code));
    const DWORD rearmed = GetTickCount();
    EXPECT_TRUE(support::pumpUntil([&] { return contains(takePostedCodes(), c.code); }, TICK_BOUND_MS))
        << "no tick within " << TICK_BOUND_MS << " ms of a re-arm with " << SHORT_PERIOD_MS << " ms";
    // The tick must come at least 200 ms (300 * 2 / 3) after the re-arm, so an immediate tick
    // fails while some timer jitter is still allowed.
    EXPECT_GE(GetTickCount() - rearmed, static_cast<DWORD>(SHORT_PERIOD_MS * 2 / 3));
    // A long period again, so this timer keeps quiet for the other cases.
    entry.timespanMs = 600000;
    state->setUrlEntry(c.slot, entry);
    // Re-arming with 600000 ms keeps this timer from firing during the next cases; takePosted then
    // drops the tick's post.
    SendMessageW(hwnd(), WM_TIMER, c.timer, 0);
    takePosted();
  }
}

TEST_F(Results, HeartbeatRefusedByTheServiceTellsTheUserAndCloses) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  // Heartbeat statuses 0 and 99999 are not refusals and show no box; only the service code 70010
  // below shows its text and closes.
  result(core::HEARTBEAT, 0);
  result(core::HEARTBEAT, 99999);
  EXPECT_TRUE(boxes.empty());
  result(core::HEARTBEAT, 70010, 0, L"账号已在别处登录");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(L"账号已在别处登录", boxes[0].text);
  EXPECT_TRUE(takeQuit());  // WM_CLOSE went through the close path
}

// A skin without a control the login page needs stops with the exception's text and line.
TEST_F(Results, SkinWithoutRememberOptionEndsWithTheSkinControlException) {
  std::string xml = clientSkinFile(L"View.xml");
  const std::string name = "name=\"opt_rpw\"";
  // The name must exist, or the replace below would do nothing and the test would run on an
  // unchanged skin.
  ASSERT_NE(std::string::npos, xml.find(name));
  xml.replace(xml.find(name), name.size(), "name=\"opt_other\"");
  // The shipped skin's files with the edited skin file.
  std::vector<std::pair<std::string, std::string>> members = {{"View.xml", xml}};
  // Every PNG beside the skin is copied into the test archive, so the edited View.xml is its only
  // difference from the shipped skin.
  const std::string folder = std::string(DRELK_SOURCE_DIR) + "/resources/skin/";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*.png").c_str(), &found);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  do {
    members.emplace_back(found.cFileName, clientSkinFile(support::wide(found.cFileName).c_str()));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  kittest::useSkinArchive(members);

  ASSERT_NO_FATAL_FAILURE(open());
  // The same start-up results as a normal start; the login page is built after INIT_ERRORS, which
  // is where the missing control is found.
  result(core::UNPACK_PAYLOAD, 0, 1);
  result(core::LOAD_LANGUAGE, core::STATUS_OK);
  result(core::INIT_ERRORS, 0);
  try {
    // An exception thrown inside the window's callback is held by the kit and rethrown here; if
    // none was held, FAIL below ends the test.
    windowkit::rethrowCallbackException();
    FAIL() << "no exception";
  } catch (const core::VpnException& e) {
    EXPECT_EQ(core::EXC_SKIN_CONTROL, e.code);
    EXPECT_EQ(499, e.line);
    // find returning 0 means the message starts with this prefix, so any text after it is allowed.
    EXPECT_EQ(0u, e.message.find(L"@VpnView(line499): ")) << e.what();
  }
}

}  // namespace
}  // namespace windowtest
