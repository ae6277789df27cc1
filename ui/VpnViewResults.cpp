// The answers of the workers (MSG_COMMAND_RESULT): each result decides the next command,
// the page, the texts and the message boxes; and the workspace page's set-up.
#include "ui/VpnView.h"

#include <cwchar>

#include "core/LanguageTexts.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/portable/ServerRecord.h"
#include "ui/OwnControls.h"
#include "ui/portable/UpdatePrompt.h"
#include "windowkit/MultiLanguage.h"
#include "windowkit/PaintManagerUI.h"

namespace ui {

namespace {

// If publicIpRetries starts at 0, the post-increment test lets three failures post PUBLIC_IP
// again, and the fourth failure stops.
constexpr int PUBLIC_IP_RETRIES_MAX = 3;
// Every line list and area list of the workspace (the command's flags).
constexpr int32_t ALL_LINES_FLAGS = 0xFFFF;
// The clean-up's own unpack, whose result starts nothing.
constexpr int32_t CLEAN_CACHE_UNPACK_FLAGS = 4;
// These are the GET_URLS flags, and also the bits that onUrlsResult sets in urlRoundsOk.
constexpr int32_t GET_URLS_STORED = 1;
constexpr int32_t GET_URLS_SERVICE = 2;
constexpr int32_t STATUS_BAD_REQUEST = 400;
// Heartbeat statuses from 1 to 99998, other than STATUS_OK, end the session. Zero, negative values
// and 99999 or above are ignored.
constexpr int32_t HEARTBEAT_STATUS_LIMIT = 99999;
constexpr int32_t CHAT_FAILED_STATUS = 1;
constexpr int32_t PUBLIC_IP_OK_STATUS = 0;

// The workspace buttons whose language texts run over two lines, in pageButtons order.
constexpr const wchar_t* PAGE_BUTTON_NAMES[] = {
    L"Btn_svrList", L"Btn_buy", L"Btn_user_center", L"Btn_mobile_lines", L"Btn_help",
    L"Btn_lianxi", L"Btn_service", L"Btn_daohang", L"Btn_lingqu_big", L"Btn_huanqiu"};

// The per-state texts of the workspace.
constexpr int NO_TEXT = -1;
// These are text ids for a button's states. NO_TEXT leaves that state's text as the layout gives
// it.
struct StateTextRow {
  const wchar_t* control;
  int normal;
  int hot;
  int selected;
  int disabled;
};
// setWorkspaceTexts applies this table. Rows for controls that are missing, or that are not
// buttons, are skipped.
constexpr StateTextRow STATE_TEXT_ROWS[] = {
    {L"Btn_svrList", core::TEXT_BTN_SVRLIST, core::TEXT_BTN_SVRLIST_ON, core::TEXT_BTN_SVRLIST_SELECTED, NO_TEXT},
    {L"Btn_buy", core::TEXT_BTN_BUY, core::TEXT_BTN_BUY_ON, core::TEXT_BTN_BUY_SELECTED, NO_TEXT},
    {L"Btn_user_center", core::TEXT_BTN_USERCENTER, core::TEXT_BTN_USERCENTER_ON,
     core::TEXT_BTN_USERCENTER_SELECTED, NO_TEXT},
    {L"Btn_mobile_lines", core::TEXT_BTN_MOBILELINES, core::TEXT_BTN_MOBILELINES_ON,
     core::TEXT_BTN_MOBILELINES_SELECTED, NO_TEXT},
    {L"Btn_help", core::TEXT_BTN_HELP, core::TEXT_BTN_HELP_ON, core::TEXT_BTN_HELP_SELECTED, NO_TEXT},
    {L"Btn_lianxi", core::TEXT_BTN_LIANXI, core::TEXT_BTN_LIANXI_ON, core::TEXT_BTN_LIANXI_SELECTED, NO_TEXT},
    {L"Btn_service", core::TEXT_BTN_SERVICE, core::TEXT_BTN_SERVICE_ON, core::TEXT_BTN_SERVICE_SELECTED, NO_TEXT},
    {L"Btn_daohang", core::TEXT_BTN_NAVIGATE, core::TEXT_BTN_NAVIGATE_ON, core::TEXT_BTN_NAVIGATE_SELECTED, NO_TEXT},
    {L"Btn_lingqu_big", core::TEXT_BTN_GET_BIG, core::TEXT_BTN_GET_BIG_HOT,
     core::TEXT_BTN_GET_BIG_SELECTED, core::TEXT_BTN_GET_BIG_DISABLED},
    {L"Btn_huanqiu", core::TEXT_BTN_HUANQIU, core::TEXT_BTN_HUANQIU_ON,
     core::TEXT_BTN_HUANQIU_SELECTED, core::TEXT_BTN_HUANQIU_DISABLED},
    {L"Btn_chongzhi", core::TEXT_BTN_CHARGE, NO_TEXT, NO_TEXT, NO_TEXT},
    {L"Btn_lingqu", core::TEXT_BTN_GET, NO_TEXT, NO_TEXT, core::TEXT_BTN_GET_DISABLED},
    {L"Btn_user_center_min", core::TEXT_BTN_USERCENTER_MIN, NO_TEXT, NO_TEXT, NO_TEXT},
    {L"Btn_lianjie", core::TEXT_BTN_CONNECT, NO_TEXT, NO_TEXT, core::TEXT_BTN_CONNECT_DISABLED},
    {L"Btn_duankai", core::TEXT_BTN_CUT, NO_TEXT, NO_TEXT, core::TEXT_BTN_CUT_DISABLED},
};

struct PlainTextRow {
  const wchar_t* control;
  int text;
};
// These are texts set with setText, which works for any control class, not only buttons.
constexpr PlainTextRow PLAIN_TEXT_ROWS[] = {
    {L"lbl_name", core::TEXT_LAB_UN},
    {L"lbl_day", core::TEXT_LAB_SUF},
    {L"Btn_binding", core::TEXT_BTN_BINDING},
    {L"con_type", core::TEXT_LAB_CMODE},
    {L"acc_type", core::TEXT_LAB_AMODE},
    {L"Opt_ss", core::TEXT_OPT_SS},
    {L"Opt_pptp", core::TEXT_OPT_PPTP},
    {L"Opt_ikev2", core::TEXT_OPT_IKEV2},
    {L"Opt_all", core::TEXT_OPT_ALL},
    {L"Opt_part", core::TEXT_OPT_PART},
    {L"lab_area", core::TEXT_LAB_AREA},
    {L"lh_line", core::TEXT_LH_LINE},
    {L"lh_desc", core::TEXT_LH_DESC},
    {L"lh_delay", core::TEXT_LH_DELAY},
    {L"lh_load", core::TEXT_LH_LOAD},
};

// A null text becomes an empty string, so message boxes never receive a null pointer.
std::wstring resultText(const core::CommandResult& result) { return result.text ? result.text : L""; }

// dynamic_cast gives null for a null control and for one of another class, so a lookup that finds
// the wrong kind of control counts as missing.
template <typename Control>
Control* as(windowkit::CControlUI* control) {
  return dynamic_cast<Control*>(control);
}

}  // namespace

// Start-up runs UNPACK_PAYLOAD, then LOAD_LANGUAGE, then INIT_ERRORS, then the login page. Sign-in
// runs LOGIN or TRYOUT, then USERINFO, then VPNLISTZIP, then the workspace, then LIST_AREAS. Each
// result here posts the next step.
void CVpnView::onCommandResult(int32_t code, const core::CommandResult* result) {
  if (!result) return;
  const core::CommandResult& r = *result;
  DRELK_LOG_INFO("result of command %d: status %d, flags %d", static_cast<int>(code), static_cast<int>(r.status),
                 static_cast<int>(r.flags));
  switch (code) {
    case core::UNPACK_PAYLOAD:
      if (r.flags == CLEAN_CACHE_UNPACK_FLAGS) break;
      {
        // The language is fixed here rather than taken from the settings.
        const std::wstring language = L"zh-cn";
        post(command(core::LOAD_LANGUAGE), &language);
      }
      if (loadingStatus) loadingStatus->setText(L"加载语言");
      break;
    case core::LOAD_PACKED_INI:
      postCode(core::GET_URLS, GET_URLS_STORED);
      break;
    case core::GET_URLS:
      onUrlsResult(r);
      break;
    case core::LOGIN:
    case core::TRYOUT:
      onSignInResult(code, r);
      break;
    case core::HEARTBEAT:
      if (r.status > 0 && r.status < HEARTBEAT_STATUS_LIMIT && r.status != core::STATUS_OK) {
        // The timer is stopped before the box that waits for the user, and the close is only
        // queued, so it runs after the box is dismissed.
        KillTimer(getHWND(), TIMER_HEARTBEAT);
        apply(planDisconnect(connection_, DisconnectSource::SERVICE));
        showBox(r.text && *r.text ? resultText(r) : appState->getErrorText(r.status), core::TEXT_MB_ERR_CAP);
        PostMessageW(getHWND(), WM_CLOSE, 0, 0);
      }
      break;
    case core::USERINFO:
      // On the login page, USERINFO is a step of the sign-in. On the workspace it is a refresh,
      // for example after GETFREE.
      if (currentPage() == PAGE_LOGIN) {
        if (loginCancelled) break;
        if (r.status == core::STATUS_OK) {
          postCode(core::VPNLISTZIP, ALL_LINES_FLAGS);
          if (loginStatusLabel) loginStatusLabel->setText(core::langToken(core::TEXT_LOAD_SVRLIST));
        } else {
          showBox(appState->getErrorText(r.status), core::TEXT_MB_ERR_CAP);
          formBack();
        }
      } else if (currentPage() == PAGE_WORKSPACE && r.status == core::STATUS_OK) {
        refreshUserPanel();
        // An account that is no member any more loses the connection it has.
        if (!appState->getIsVip()) apply(planDisconnect(connection_, DisconnectSource::SERVICE));
      }
      break;
    case core::VPNLIST:
    case core::VPNLISTZIP:
    case core::VPNLISTPHPZIP:
      if (currentPage() == PAGE_LOGIN && loginCancelled) break;
      if (r.status != core::STATUS_OK) break;
      // Only the first list switches pages; later lists only ask for the areas again.
      if (currentPage() == PAGE_LOGIN) showWorkspacePage();
      postCode(core::LIST_AREAS, ALL_LINES_FLAGS);
      break;
    case core::GETFREE:
      // USERINFO is posted whatever the outcome, so refreshUserPanel sets the claim buttons'
      // enabled state from fresh account data.
      postCode(core::USERINFO);
      if (r.status == core::STATUS_OK) {
        if (claimButton) claimButton->setDisabledText(core::langToken(core::TEXT_BTN_GET_DISABLED));
        if (auto* big = as<windowkit::CButtonUI>(pageButtons[8])) big->setDisabledText(core::langToken(core::TEXT_BTN_GET_BIG_DISABLED));
      } else if (r.status == STATUS_BAD_REQUEST) {
        showBox(resultText(r), core::TEXT_MB_TIP_CAP);
      } else {
        showBox(r.text && *r.text ? resultText(r) : appState->getErrorText(r.status), core::TEXT_MB_TIP_CAP);
      }
      break;
    case core::SOFTUPDATE:
      onUpdateResult(r);
      break;
    case core::PUBLIC_IP:
      if (r.status == PUBLIC_IP_OK_STATUS) {
        if (ispLabel) ispLabel->setText(core::langToken(core::TEXT_STB_CURLING) + appState->getIspText());
      } else if (publicIpRetries++ < PUBLIC_IP_RETRIES_MAX) {
        postCode(core::PUBLIC_IP);
      }
      break;
    case core::SET_ROUTING:
      // A routing result ends the message loop only when a quit is waiting for the disconnect.
      if (connection_.quitWhenDisconnected) {
        WindowActions end;
        appendLoopEnd(end);
        apply(ConnectionOutcome{connection_, end});
      }
      break;
    case core::LIST_AREAS:
      // A name block fills the area options. An answer without text reselects an area instead,
      // which in turn posts the filtered line list.
      if (r.text) {
        fillAreaOptions(r.text);
      } else {
        chooseArea();
      }
      break;
    case core::LIST_SERVERS:
      onListResult(r);
      break;
    case core::LOAD_LANGUAGE:
      if (currentPage() == PAGE_LOADING) {
        postCode(core::INIT_ERRORS);
        if (loadingStatus) loadingStatus->setText(L"初始化错误信息...");
      }
      // The title is refreshed on every language load, not only during start-up.
      refreshTitle();
      break;
    case core::INIT_ERRORS:
      if (loadingStatus) loadingStatus->setText(L"加载完成");
      showLoginPage();
      break;
    case core::OPEN_CHAT:
      if (r.status == CHAT_FAILED_STATUS) showBox(core::languageTexts().textOf(core::TEXT_MB_NEEDQQ), core::TEXT_MB_TIP_CAP);
      break;
    case core::LOAD_LOGIN_FIELD:
      onLoginFieldResult(r);
      break;
    case core::EXCEPTION_RESULT:
      showBox(resultText(r), core::TEXT_MB_TIP_CAP);
      // A sign-in whose request failed this way gets no other answer.
      if (currentPage() == PAGE_LOGIN && !loginCancelled) formBack();
      break;
    default:
      break;
  }
}

// This is the same as a cancel: the form comes back, and any later answers of this attempt are
// dropped.
void CVpnView::formBack() {
  showLoginForm(false);
  loginCancelled = true;
}

void CVpnView::onUrlsResult(const core::CommandResult& r) {
  // The stored round always triggers the service round, whether it succeeded or not.
  if (r.flags == GET_URLS_STORED) postCode(core::GET_URLS, GET_URLS_SERVICE);
  if (r.status == core::STATUS_OK) {
    // The start-up commands go out once, on the first successful round. With stored OK,
    // urlRoundsOk becomes 1 and they are posted; with service OK after that, it becomes 3 and they
    // are not posted again.
    if (urlRoundsOk == 0) {
      postCode(core::SOFTUPDATE, 3);
      postCode(core::LINKINIUPDATE, 1);
      postCode(core::ERRCODE, 0);
      postCode(core::CHKPACS, 0);
    }
    urlRoundsOk |= static_cast<uint32_t>(r.flags);
    // urlsReady means the service round has answered, which startLogin needs before it asks again.
    if (r.flags != GET_URLS_STORED) urlsReady = true;
    if (loginPending) startLogin(true);
  } else if (r.status == STATUS_BAD_REQUEST) {
    if (r.flags != GET_URLS_STORED) urlsReady = true;
  } else if (r.flags == GET_URLS_SERVICE && (urlRoundsOk & GET_URLS_SERVICE) == 0) {
    showBox(core::languageTexts().textOf(core::TEXT_CANNOT_GET_URLS), core::TEXT_MB_ERR_CAP);
    formBack();
    urlsReady = true;
  }
}

void CVpnView::onSignInResult(int32_t code, const core::CommandResult& r) {
  if (loginCancelled) return;
  if (r.status != core::STATUS_OK) {
    // Before the service round of the URL table has answered, a failed sign-in returns to the form
    // without a box.
    if (urlsReady) {
      // The service's own words when the error table has none for the status.
      std::wstring text = appState->getErrorText(r.status);
      if (text.empty()) text = resultText(r);
      showBox(text, core::TEXT_MB_ERR_CAP);
    }
    formBack();
    return;
  }
  postCode(core::USERINFO);
  // A tryout whose account type flag is set follows up with SREGIST; every other sign-in follows
  // up with TJLOGIN.
  postCode(code == core::TRYOUT && appState->getIsType() ? core::SREGIST : core::TJLOGIN);
  const std::wstring userId = appState->getUserId();
  post(command(core::SAVE_LOGIN_FIELD, core::FIELD_USER_ID), &userId);
  if (code == core::LOGIN) {
    const std::wstring name = appState->getUserName();
    post(command(core::SAVE_LOGIN_FIELD, core::FIELD_USER_NAME), &name);
    // When the remember option is off, an empty password is saved, which replaces any stored one.
    const std::wstring password =
        rememberOption && rememberOption->isSelected() ? appState->getPassword() : std::wstring();
    post(command(core::SAVE_LOGIN_FIELD, core::FIELD_PASSWORD), &password);
  }
  if (loginStatusLabel) loginStatusLabel->setText(core::langToken(core::TEXT_LOAD_USERINFO));
}

void CVpnView::onUpdateResult(const core::CommandResult& r) {
  const std::wstring url = appState->getUpdateUrl();
  const std::wstring md5 = appState->getUpdateMd5();
  const UpdatePlan plan = planUpdateReply(r.status, url, md5);
  // Only UpdateStep::RUN posts the updater without asking. TELL only informs, and the remaining
  // step asks with Yes/No.
  if (plan.step == UpdateStep::NOTHING) return;
  if (plan.step == UpdateStep::RUN) {
    post(command(core::RUN_UPDATER), &url, &md5);
    return;
  }
  // The service's text wins over the plan's default text whenever it is non-empty.
  const std::wstring text = r.text && *r.text ? resultText(r) : core::languageTexts().textOf(plan.textId);
  if (plan.step == UpdateStep::TELL) {
    showBox(text, core::TEXT_MB_TIP_CAP);
    return;
  }
  if (showBox(text, core::TEXT_MB_TIP_CAP, MB_YESNO) == IDYES) post(command(core::RUN_UPDATER), &url, &md5);
}

void CVpnView::onListResult(const core::CommandResult& r) {
  if (!serverList) return;
  const auto* record = static_cast<const core::ServerRecord*>(r.data);
  switch (r.status) {
    case core::LIST_BEGIN: {
      // The line the user chose stays chosen when it is still in the new list.
      windowkit::CControlUI* selected = serverList->getItemAt(serverList->getCurSel());
      // The kept id is read before removeAll, because the row and its user data are gone
      // afterwards.
      keptSelection_ = selected ? selected->getUserData() : std::wstring();
      serverList->removeAll();
      // The index map is cleared together with the rows, because its indexes point into this list.
      rowIndexById_.clear();
      break;
    }
    case core::LIST_ROW:
      if (!record) break;
      buildServerRow(*record);
      if (!keptSelection_.empty() && keptSelection_ == record->id) {
        // The matching row was just appended, so it is the last item.
        serverList->selectItem(serverList->getCount() - 1, false, true);
      }
      break;
    case core::LIST_PING: {
      if (!record) break;
      auto found = rowIndexById_.find(record->id);
      if (found == rowIndexById_.end()) break;
      windowkit::CControlUI* row = serverList->getItemAt(found->second);
      // A ping for an id that is not in the current list is dropped. The selected flag follows the
      // list's current selection.
      if (row) renderServerRow(row, *record, found->second == serverList->getCurSel());
      break;
    }
    default:
      break;
  }
}

void CVpnView::onLoginFieldResult(const core::CommandResult& r) {
  switch (r.flags) {
    case core::FIELD_USER_NAME:
      // Only a null text is skipped, so a stored empty name still clears the field.
      if (!r.text) break;
      appState->setUserName(r.text);
      if (userNameEdit) userNameEdit->setText(r.text);
      break;
    case core::FIELD_PASSWORD:
      if (!r.text) break;
      appState->setPassword(r.text);
      if (passwordEdit) {
        passwordEdit->setText(r.text);
        // Password mode is turned on here because a blur over an empty field may have turned it
        // off.
        passwordEdit->setPasswordMode(true);
      }
      break;
    case core::FIELD_USER_ID:
      if (r.text && *r.text) appState->setUserId(r.text);
      break;
    case core::FIELD_AREA_INDEX: {
      // Never a hidden option: the stored area when it is shown, else the first.
      std::optional<size_t> option = storedAreaOption(r.value, areaOptions());
      // The second argument is true here, as for the target option in chooseArea.
      if (option && lineOptions[*option]) lineOptions[*option]->setSelected(true, true);
      break;
    }
    default:
      break;
  }
}

void CVpnView::fillAreaOptions(const wchar_t* block) {
  const std::vector<std::wstring> names = areaNamesFromBlock(block);
  for (size_t i = 0; i < lineOptions.size(); ++i) {
    windowkit::COptionUI* option = lineOptions[i];
    if (!option) continue;
    // Extra names beyond the options are dropped. With three names, options 0 to 2 show them, and
    // every later option is hidden with its old text kept.
    if (i < names.size()) option->setText(names[i]);
    option->setVisible(i < names.size());
  }
}

void CVpnView::chooseArea() {
  std::optional<AreaReselect> again = reselectArea(areaOptions());
  if (!again) {
    // With nothing to reselect, the stored area index is asked for, and its answer reaches
    // onLoginFieldResult as FIELD_AREA_INDEX.
    postCode(core::LOAD_LOGIN_FIELD, core::FIELD_AREA_INDEX);
    return;
  }
  // The detour option is selected first with false, then the target with true. This makes the
  // target's selection a change even when it was already chosen.
  if (lineOptions[again->detour]) lineOptions[again->detour]->setSelected(true, false);
  if (lineOptions[again->option]) lineOptions[again->option]->setSelected(true, true);
}

void CVpnView::refreshTitle() {
  SetWindowTextW(getHWND(), core::languageTexts().textOf(core::TEXT_WND_TITLE).c_str());
  // Every control is repainted so that texts of a newly loaded language show at once.
  if (windowkit::CPaintManagerUI* manager = getPaintManager()) manager->invalidateAll();
}

void CVpnView::lookUpWorkspaceControls() {
  windowkit::CControlUI* page = workspacePage;
  // All lookups search under workspacePage. Any control may come back null, and every user of
  // these members checks for that.
  auto under = [this, page](const wchar_t* name) { return findUnder(page, name); };
  uiConfig = as<CConfigUI>(under(L"ui_config"));
  logoBrowser = as<windowkit::CActiveXUI>(under(L"web_logo"));
  contentTabs = as<windowkit::CTabLayoutUI>(under(L"switch"));
  // pageButtons must not hold more slots than PAGE_BUTTON_NAMES has names, and the order of the
  // two must match.
  for (size_t i = 0; i < pageButtons.size(); ++i) pageButtons[i] = under(PAGE_BUTTON_NAMES[i]);
  headButton = under(L"lbl_head");
  nameCaption = as<windowkit::CLabelUI>(under(L"lbl_name"));
  nameLabel = as<windowkit::CLabelUI>(under(L"lab_name"));
  tryoutNameLabel = as<windowkit::CLabelUI>(under(L"lab_name_tryout"));
  dayCaption = as<windowkit::CLabelUI>(under(L"lbl_day"));
  dayIcon = under(L"ico_tmico");
  dayLabel = as<windowkit::CLabelUI>(under(L"lab_day"));
  expiredLabel = as<windowkit::CLabelUI>(under(L"lab_day_timeout"));
  bindButton = as<windowkit::CButtonUI>(under(L"Btn_binding"));
  rechargeButton = as<windowkit::CButtonUI>(under(L"Btn_chongzhi"));
  claimButton = as<windowkit::CButtonUI>(under(L"Btn_lingqu"));
  userCenterMiniButton = as<windowkit::CButtonUI>(under(L"Btn_user_center_min"));
  protocolCaption = as<windowkit::CLabelUI>(under(L"con_type"));
  accelCaption = as<windowkit::CLabelUI>(under(L"acc_type"));
  ssOption = as<windowkit::COptionUI>(under(L"Opt_ss"));
  pptpOption = as<windowkit::COptionUI>(under(L"Opt_pptp"));
  ikev2Option = as<windowkit::COptionUI>(under(L"Opt_ikev2"));
  allOption = as<windowkit::COptionUI>(under(L"Opt_all"));
  partOption = as<windowkit::COptionUI>(under(L"Opt_part"));
  connectButton = as<windowkit::CButtonUI>(under(L"Btn_lianjie"));
  disconnectButton = as<windowkit::CButtonUI>(under(L"Btn_duankai"));
  areaCaption = as<windowkit::CLabelUI>(under(L"lab_area"));
  for (size_t i = 0; i < lineOptions.size(); ++i) {
    // The names line_0, line_1 and so on must match the selectchanged entries of the notify map.
    lineOptions[i] = as<windowkit::COptionUI>(under((L"line_" + std::to_wstring(i)).c_str()));
  }
  serverList = as<windowkit::CListUI>(under(L"list_servers"));
  listHeader = serverList ? serverList->getHeader() : nullptr;
  static constexpr const wchar_t* HEADER_NAMES[COLUMN_COUNT] = {L"lh_icon", L"lh_line", L"lh_desc",
                                                                 L"lh_delay", L"lh_load"};
  for (size_t i = 0; i < headerLabels.size(); ++i) {
    // Header labels are searched under the list, not the page. headerLabels must not be larger
    // than COLUMN_COUNT.
    headerLabels[i] = serverList ? findUnder(serverList, HEADER_NAMES[i]) : nullptr;
  }
  noticeBrowser = as<windowkit::CActiveXUI>(under(L"page_show"));
  statusLabel = as<windowkit::CLabelUI>(under(L"lab_status"));
  ispLabel = as<windowkit::CLabelUI>(under(L"lab_isp"));
  accLineLabel = as<windowkit::CLabelUI>(under(L"lab_accline"));
  webFrame = as<windowkit::CActiveXUI>(under(L"web_frame"));
}

void CVpnView::setWorkspaceTexts() {
  for (const StateTextRow& row : STATE_TEXT_ROWS) {
    auto* button = as<windowkit::CButtonUI>(findUnder(workspacePage, row.control));
    if (!button) continue;
    // The normal text is always set. The other states are set only when the row gives an id.
    button->setNormalText(core::langToken(row.normal));
    if (row.hot != NO_TEXT) button->setHotText(core::langToken(row.hot));
    if (row.selected != NO_TEXT) button->setSelectedText(core::langToken(row.selected));
    if (row.disabled != NO_TEXT) button->setDisabledText(core::langToken(row.disabled));
  }
  for (const PlainTextRow& row : PLAIN_TEXT_ROWS) {
    windowkit::CControlUI* control = findUnder(workspacePage, row.control);
    if (control) control->setText(core::langToken(row.text));
  }
}

void CVpnView::showWorkspacePage() {
  showPage(PAGE_WORKSPACE, workspacePage);
  showWindow(true, true);
  bringToFront();
  // The control lookup must come before every step below, because they all work through the
  // members it fills.
  lookUpWorkspaceControls();
  if (headButton) headButton->setEnabled(false);
  // Any non-zero amount of free hours enables the claim buttons: 0 disables them and 2 enables
  // them.
  const bool freeHour = appState->getFreeHourLeft();
  if (claimButton) claimButton->setEnabled(freeHour);
  if (pageButtons[8]) pageButtons[8]->setEnabled(freeHour);
  if (disconnectButton) disconnectButton->setEnabled(false);
  for (windowkit::CControlUI* button : pageButtons) {
    // Clearing DT_SINGLELINE lets the two-line language texts of these buttons wrap.
    if (auto* label = as<windowkit::CLabelUI>(button)) label->setTextStyle(label->getTextStyle() & ~DT_SINGLELINE);
  }
  if (listHeader) {
    // The list header receives no mouse input, so its columns cannot be clicked or resized.
    listHeader->setMouseEnabled(false);
    listHeader->setMouseChildEnabled(false);
  }
  setWorkspaceTexts();
  showAccLine();
  refreshStatusBar();
  refreshTitle();
  // This is the first public-address request; failures retry from onCommandResult up to
  // PUBLIC_IP_RETRIES_MAX.
  postCode(core::PUBLIC_IP);
  refreshUserPanel();
  loadEmbeddedPages();
  loadListStyles();
  if (ssOption) ssOption->setFocus();
  refreshUserPanel();
  // Timers start last, once every control and text is in place.
  startTimers();
}

}  // namespace ui
