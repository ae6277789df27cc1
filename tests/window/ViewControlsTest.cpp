// The program's own controls and the workspace's controls as the window sets them up:
// the option word, per-state texts, line rows (hidden columns, outside text), the account
// panel and the clean-up menu.
#include "base/Files.h"
#include "core/Language.h"
#include "tests/window/ViewHarness.h"
#include "ui/OwnControls.h"
#include "windowkit/ProgressUI.h"

namespace windowtest {
namespace {

using Controls = ViewHarness;

// The first attribute is read in several bases: an x or H prefix means hex, b binary, o octal and
// d decimal, while a bare "12" gives 18, so no prefix also reads as hex. An empty value or a bad
// digit gives 0. Nine hex digits overflow 32 bits and give 0xFFFFFFFF. The name and pos attributes
// that follow must leave the word as it was, and the control never becomes visible. A failing case
// prints only the length of its input.
TEST(UserConfigControl, OptionWordFromEveryBaseAndOtherAttributesLeaveIt) {
  const struct {
    const wchar_t* value;
    uint32_t word;
  } cases[] = {{L"x1f", 31}, {L"H1F", 31}, {L"b101", 5}, {L"o17", 15}, {L"d12", 12},
               {L"12", 18},  {L"", 0},     {L"bz", 0},   {L"0", 0},    {L"xFFFFFFFFF", 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    ui::CConfigUI config;
    config.setAttribute(L"UserConfig", c.value);
    config.setAttribute(L"name", L"ui_config");
    config.setAttribute(L"pos", L"1,2,3,4");
    EXPECT_EQ(c.word, config.getOptionWord()) << std::wstring(c.value).size();
    EXPECT_FALSE(config.isVisible());
  }
}

TEST_F(Controls, WorkspaceButtonsCarryTheirPerStateTexts) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  auto* connect = control<windowkit::CButtonUI>(L"Btn_lianjie");
  EXPECT_EQ(core::langToken(core::TEXT_BTN_CONNECT), connect->getText());
  EXPECT_EQ(core::langToken(core::TEXT_BTN_CONNECT_DISABLED), connect->getDisabledText());
  auto* lines = control<windowkit::COptionUI>(L"Btn_svrList");
  EXPECT_EQ(core::langToken(core::TEXT_BTN_SVRLIST), lines->getNormalText());
  EXPECT_EQ(core::langToken(core::TEXT_BTN_SVRLIST_ON), lines->getHotText());
  EXPECT_EQ(core::langToken(core::TEXT_BTN_SVRLIST_SELECTED), lines->getSelectedText());
  EXPECT_EQ(core::langToken(core::TEXT_OPT_SS), textOf(L"Opt_ss"));
  EXPECT_EQ(core::langToken(core::TEXT_LH_LINE), textOf(L"lh_line"));
  // The accelerated-line label is its language token followed directly by whatever the state
  // reports for that line.
  EXPECT_EQ(core::langToken(core::TEXT_STB_ACCLINE) + state->getAccLineText(), textOf(L"lab_accline"));
}

// The line's name carries markup, and the test expects it in the row as text rather than as
// markup. A zero latency shows "--" and the load value stays empty until a ping result arrives.
TEST_F(Controls, RowsShowTheLineEscapedAndFollowTheVisibleColumns) {
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  auto* list = control<windowkit::CListUI>(L"list_servers");
  listLines({makeLine(L"7", L"<b>x</b>", L"<b>bold</b>", 150, 0)});
  windowkit::CControlUI* row = list->getItemAt(0);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(L"VpnSvrItem", row->getName());
  EXPECT_EQ(L"7", row->getUserData());
  const std::wstring name = row->findSubControl(L"__name")->getText();
  EXPECT_EQ(std::wstring::npos, name.find(L"<b>bold")) << "service text became markup";
  EXPECT_EQ(L"--", row->findSubControl(L"__delay")->getText());
  EXPECT_EQ(L"", row->findSubControl(L"__load_v")->getText());

  // The ping result fills in delay and load; the bar stays within its range.
  core::ServerRecord measured = lines[0];
  measured.latency = 42;
  // The ping result carries a load of 150 and a latency of 42; the text shows 42ms and the load
  // bar is capped at 100.
  result(core::LIST_SERVERS, core::LIST_PING, 0, nullptr, &measured);
  EXPECT_NE(std::wstring::npos, row->findSubControl(L"__delay")->getText().find(L"42ms"));
  EXPECT_EQ(100, dynamic_cast<windowkit::CProgressUI*>(row->findSubControl(L"__load_g"))->getValue());

  // A hidden description column moves the delay left in new rows.
  const int delayLeftBefore = row->findSubControl(L"__delay")->getFloatPos().left;
  // Hiding the description header affects only rows built after it, so the list is filled again.
  // The delay column then starts exactly the header's fixed width further left, and the digest
  // text is left empty.
  view->findControl(L"lh_desc")->setVisible(false);
  listLines({makeLine(L"8", L"a", L"b", 10, 5)});
  windowkit::CControlUI* narrow = list->getItemAt(0);
  const int descWidth = view->findControl(L"lh_desc")->getFixedWidth();
  EXPECT_EQ(delayLeftBefore - descWidth, narrow->findSubControl(L"__delay")->getFloatPos().left);
  EXPECT_EQ(L"", narrow->findSubControl(L"__digest")->getText());
}

// The free hour must be marked as left before the workspace is built, so that the claim button
// exists.
TEST_F(Controls, ClaimingTheFreeHourShowsItIsUnderWay) {
  state->setFreeHourLeft(true);
  ASSERT_NO_FATAL_FAILURE(toWorkspace());
  auto* claim = control<windowkit::CButtonUI>(L"Btn_lingqu");
  ASSERT_NE(nullptr, claim);
  notify(claim, L"click");
  EXPECT_EQ((std::vector<int32_t>{core::GETFREE}), takePostedCodes());
  EXPECT_FALSE(claim->isEnabled());
  EXPECT_EQ(core::langToken(core::TEXT_BTN_GET_PROCESSING), claim->getDisabledText());
  // The state changes before the result arrives, so the refreshed button takes the text for
  // "nothing left to claim" and not the processing text. The window also asks for the user info
  // again.
  state->setFreeHourLeft(false);
  result(core::GETFREE, core::STATUS_OK);
  EXPECT_EQ((std::vector<int32_t>{core::USERINFO}), takePostedCodes());
  EXPECT_EQ(core::langToken(core::TEXT_BTN_GET_DISABLED), claim->getDisabledText());
}

TEST_F(Controls, CleanUpSaysSuccessOnlyWhenTheWorkFolderWasEmptied) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  ASSERT_TRUE(base::replaceWholeFile(folder / L"payload.bin", "x"));
  // The menu hook returns this choice whatever the position, so the button's click acts as if the
  // clean-up entry had been picked.
  menuChoice = ID_CLEAN_CACHE;
  notify(L"btnmenu", L"click");
  EXPECT_FALSE(base::pathExists(folder / L"payload.bin"));
  EXPECT_TRUE(base::folderExists(folder.path()));
  std::vector<Posted> posted = takePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(core::UNPACK_PAYLOAD, posted[0].code);
  // The clean-up removes the folder's contents but keeps the folder, then posts an unpack command
  // with flags 4 to fill it again.
  EXPECT_EQ(4, posted[0].flags);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(L"清理成功", boxes[0].text);

  // A file in use stays: the clean-up says it failed.
  HANDLE held = CreateFileW((folder / L"held.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  notify(L"btnmenu", L"click");
  CloseHandle(held);
  EXPECT_EQ(L"清理失败，请重试", boxes.back().text);

  // Without a work folder nothing is deleted anywhere.
  state->setWorkDir(L"");
  notify(L"btnmenu", L"click");
  EXPECT_EQ(L"清理失败，请重试", boxes.back().text);
  // Over the locked-file click and this one together, exactly one command was posted.
  EXPECT_TRUE(takePosted().size() == 1);
}

// The first URL result brings the login page to a state where the button checks its fields. With
// only placeholders in the fields, the click shows the empty-fields box and posts nothing.
TEST_F(Controls, EmptyFieldsAreRefusedAndPlaceholdersComeBackOnBlur) {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  result(core::GET_URLS, core::STATUS_OK, 1);
  takePosted();
  notify(L"btn_login", L"click");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(storedText(core::TEXT_MB_NULL_UP), boxes[0].text);
  EXPECT_TRUE(takePosted().empty());
  auto* password = control<windowkit::CEditUI>(L"edit_pw");
  // Focus clears the placeholder and turns on masking; blur on an empty field restores the
  // placeholder and turns masking off.
  notify(password, L"setfocus");
  EXPECT_EQ(L"", password->getText());
  EXPECT_TRUE(password->isPasswordMode());
  notify(password, L"killfocus");
  EXPECT_EQ(core::langToken(core::TEXT_TIP_PW), password->getText());
  EXPECT_FALSE(password->isPasswordMode());
}

}  // namespace
}  // namespace windowtest
