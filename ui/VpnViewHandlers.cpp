// The notify map and the handlers of the window's controls: signing in, the login
// panel's menu and links, navigation, the account panel, the connection options, the
// line list, connecting and disconnecting.
#include "ui/VpnView.h"

#include <cwchar>

#include "Net/portable/ShellUrl.h"
#include "base/ComPtr.h"
#include "base/Files.h"
#include "core/LanguageTexts.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PageUrl.h"
#include "core/portable/PageUrl.h"
#include "core/portable/UrlTable.h"
#include "core/portable/ServerRecord.h"
#include "core/Settings.h"
#include "ui/OwnControls.h"
#include "ui/portable/UserPanel.h"
#include "windowkit/MultiLanguage.h"

namespace ui {

namespace {

using windowkit::notifyHandler;

// Windows 7: the first version with IKEv2, so the tunnel options list IKEv2 lines.
constexpr uint32_t OS_VERSION_WINDOWS_7 = 0x601;
// Must stay equal to the position of Btn_lingqu_big in PAGE_BUTTON_NAMES, which fills pageButtons
// in lookUpWorkspaceControls. The result handlers use the same slot directly as pageButtons[8].
constexpr size_t BIG_CLAIM_BUTTON = 8;  // Btn_lingqu_big among the page buttons

// A message without a sender matches no name. This lets every handler below test names without its
// own null check.
bool isNamed(const windowkit::TNotifyUI& msg, const wchar_t* name) {
  return msg.sender && msg.sender->getName() == name;
}

// Tells option-styled entries apart from plain buttons that may share a name. onNavigationClick
// uses this to choose between the embedded frame and a page opened outside the window.
bool isOptionControl(const windowkit::CControlUI* control) {
  return control && std::wcscmp(control->getClass(), L"Option") == 0;
}

bool isSelected(const windowkit::COptionUI* option) { return option && option->isSelected(); }

// These helpers do nothing when given null. Controls are looked up by name and may be missing from
// a layout, and callers pass the lookup result straight in.
void setEnabled(windowkit::CControlUI* control, bool enabled) {
  if (control) control->setEnabled(enabled);
}

void setVisible(windowkit::CControlUI* control, bool visible) {
  if (control) control->setVisible(visible);
}

// The web browser control exists without the HTML engine it shows pages with (Wine
// without its browser engine): a navigation then never returns, so pages are loaded
// only when the engine's document class can be made.
bool canShowWebPages() {
  // The function-local static runs the probe only on the first call, so later page loads never
  // create a COM object again. COM must already be initialized on the calling thread; if it is
  // not, CoCreateInstance fails and false is kept for the rest of the process.
  static const bool available = [] {
    static const CLSID HTML_DOCUMENT = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
    // The instance is only a test: the ComPtr releases it when the lambda returns, and only the
    // success code is kept.
    base::ComPtr<IUnknown> document;
    return SUCCEEDED(CoCreateInstance(HTML_DOCUMENT, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      document.outVoid()));
  }();
  return available;
}

void loadPage(windowkit::CActiveXUI* browser, const std::wstring& url) {
  // Every guard returns quietly, so callers never learn whether a page was loaded. A browser
  // control that has no window yet, or an address outside the web schemes, is simply skipped.
  if (!browser || !browser->isCreated() || !net::isWebUrl(url) || !canShowWebPages()) return;
  browser->setSilent(true);
  browser->navigate(url);
}

// dynamic_cast gives null both for a null control and for a control that is not a button. In
// either case the text is dropped.
void setDisabledText(windowkit::CControlUI* control, const std::wstring& text) {
  if (auto* button = dynamic_cast<windowkit::CButtonUI*>(control)) button->setDisabledText(text);
}

}  // namespace

// Each entry pairs an event type and a control name with a member handler. A name listed under
// several event types, such as Btn_svrList for click and selectchanged, reaches its handler once
// for each of those events.
#define VIEW_HANDLER(type, name, handler) {type, name, notifyHandler(&CVpnView::handler)}
// The last entry, with empty strings and a null handler, closes the list, so new entries belong
// above it.
const windowkit::NotifyMapEntry CVpnView::NOTIFY_ENTRIES[] = {
    VIEW_HANDLER(L"click", L"btnmenu", onLoginPanelClick),
    VIEW_HANDLER(L"click", L"btn_fpw", onLoginPanelClick),
    VIEW_HANDLER(L"click", L"btn_login", onLoginPanelClick),
    VIEW_HANDLER(L"click", L"btn_regist", onLoginPanelClick),
    VIEW_HANDLER(L"click", L"btn_tryout", onLoginPanelClick),
    VIEW_HANDLER(L"click", L"btn_cancel_login", onLoginPanelClick),
    VIEW_HANDLER(L"click", L"btn_reset_dir", onLoginPanelClick),
    VIEW_HANDLER(L"setfocus", L"edit_un", onEditFocus),
    VIEW_HANDLER(L"setfocus", L"edit_pw", onEditFocus),
    VIEW_HANDLER(L"killfocus", L"edit_un", onEditBlur),
    VIEW_HANDLER(L"killfocus", L"edit_pw", onEditBlur),
    VIEW_HANDLER(L"click", L"Btn_svrList", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_buy", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_user_center", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_mobile_lines", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_game_mode", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_help", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_lianxi", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_daohang", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_service", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_app", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_huanqiu", onNavigationClick),
    VIEW_HANDLER(L"selectchanged", L"Btn_svrList", onNavigationClick),
    VIEW_HANDLER(L"selectchanged", L"Btn_game_mode", onNavigationClick),
    VIEW_HANDLER(L"selectchanged", L"Btn_daohang", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_chongzhi", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_binding", onNavigationClick),
    VIEW_HANDLER(L"click", L"Btn_user_center_min", onNavigationClick),
    VIEW_HANDLER(L"click", L"minbtn", onMinimizeClick),
    VIEW_HANDLER(L"click", L"Btn_lingqu", onClaimFreeClick),
    VIEW_HANDLER(L"click", L"Btn_lingqu_big", onClaimFreeClick),
    VIEW_HANDLER(L"click", L"Btn_lianjie", onConnectClick),
    VIEW_HANDLER(L"click", L"Btn_duankai", onDisconnectClick),
    VIEW_HANDLER(L"selectchanged", L"Opt_ss", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"Opt_ikev2", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"Opt_pptp", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_0", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_1", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_2", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_3", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_4", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_5", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_6", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_7", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_8", onFilterChanged),
    VIEW_HANDLER(L"selectchanged", L"line_9", onFilterChanged),
    VIEW_HANDLER(L"itemactivate", L"VpnSvrItem", onServerActivate),
    VIEW_HANDLER(L"itemselect", L"list_servers", onServerSelect),
    {L"", L"", nullptr}};
#undef VIEW_HANDLER

// Chains this window's entries to the base window's map, so the base class's own entries stay
// reachable.
const windowkit::NotifyMap CVpnView::NOTIFY_MAP = {&windowkit::WindowImplBase::NOTIFY_MAP, NOTIFY_ENTRIES};

void CVpnView::openPage(const std::wstring& url, const wchar_t* verb, bool replyToWindow) {
  // The shell starts whatever a scheme names: only web addresses go out.
  if (!net::isWebUrl(url)) {
    DRELK_LOG_INFO("page address refused: not a web address");
    return;
  }
  // With replyToWindow false, the command carries no reply window, so no result for this open
  // comes back to onCommandResult. The login panel's links use this; the navigation buttons keep
  // the reply.
  core::Command c = command(core::OPEN_URL);
  if (!replyToWindow) c.replyWindow = nullptr;
  // A null verb is forwarded as a null pointer rather than an empty string. verbText exists only
  // to give the pointer something to point at while post runs.
  const std::wstring verbText = verb ? verb : L"";
  post(c, &url, verb ? &verbText : nullptr);
}

// The form and the waiting panel are shown one at a time. waiting=true hides the form while a
// sign-in runs.
void CVpnView::showLoginForm(bool waiting) {
  setVisible(findUnder(loginPage, L"login_info"), !waiting);
  setVisible(findUnder(loginPage, L"login_wait"), waiting);
}

void CVpnView::onLoginPanelClick(windowkit::TNotifyUI& msg) {
  if (isNamed(msg, L"btn_fpw")) {
    openPage(core::buildPageUrl(*appState, core::WEBPAGE_FIND_PASSWORD), nullptr, false);
  } else if (isNamed(msg, L"btn_regist")) {
    openPage(core::buildPageUrl(*appState, core::WEBPAGE_REGISTER), nullptr, false);
  } else if (isNamed(msg, L"btn_login") || isNamed(msg, L"btn_tryout")) {
    // isTryout must be set before startLogin, which reads it to skip the field checks and to
    // choose between TRYOUT and LOGIN.
    isTryout = isNamed(msg, L"btn_tryout");
    startLogin(false);
  } else if (isNamed(msg, L"btn_cancel_login")) {
    showLoginForm(false);
    // This only sets a flag; requests already posted still answer. onSignInResult, the USERINFO
    // result and the list results drop those answers while the flag is set.
    loginCancelled = true;
  } else if (isNamed(msg, L"btnmenu")) {
    // getPos is in client coordinates. The menu opens under the button's lower-left corner: a
    // button with left 10 and bottom 40 opens it at client point (10, 40), converted to screen
    // coordinates for the popup.
    const RECT& place = msg.sender->getPos();
    POINT at = {place.left, place.bottom};
    ClientToScreen(getHWND(), &at);
    if (trackPopup(SETTINGS_POPUP, at) == ID_CLEAN_CACHE) cleanCache();
  }
}

void CVpnView::cleanCache() {
  const std::wstring workDir = appState->getWorkDir();
  // An empty or missing work folder fails before anything is deleted or unpacked again.
  if (workDir.empty() || !base::folderExists(workDir)) {
    showBox(L"清理失败，请重试", core::TEXT_MB_TIP_CAP);
    return;
  }
  // Whatever was deleted, the payload is written again; success only when nothing stayed.
  const bool emptied = base::removeFolderContents(workDir);
  // Flag 4 marks this unpack as the clean-up's own. onCommandResult skips the language load for
  // it, which the start-up unpack triggers.
  postCode(core::UNPACK_PAYLOAD, 4);
  showBox(emptied ? L"清理成功" : L"清理失败，请重试", core::TEXT_MB_TIP_CAP);
}

// The edits show the language tip text as a placeholder. On focus the tip is cleared, and password
// mode is switched on only when the tip was showing, so a typed password is kept as it is.
void CVpnView::onEditFocus(windowkit::TNotifyUI& msg) {
  if (msg.sender == userNameEdit && userNameEdit) {
    const std::wstring& text = userNameEdit->getText();
    if (text.empty() || text == core::langToken(core::TEXT_TIP_UN)) userNameEdit->setText(L"");
  } else if (msg.sender == passwordEdit && passwordEdit) {
    const std::wstring& text = passwordEdit->getText();
    if (text.empty() || text == core::langToken(core::TEXT_TIP_PW)) {
      passwordEdit->setPasswordMode(true);
      passwordEdit->setText(L"");
      passwordEdit->invalidate();
    }
  }
}

// This mirrors onEditFocus. An emptied field gets its tip back, and the password edit leaves
// password mode so its tip is readable rather than masked.
void CVpnView::onEditBlur(windowkit::TNotifyUI& msg) {
  if (msg.sender == userNameEdit && userNameEdit) {
    if (userNameEdit->getText().empty()) userNameEdit->setText(core::langToken(core::TEXT_TIP_UN));
  } else if (msg.sender == passwordEdit && passwordEdit) {
    if (passwordEdit->getText().empty()) {
      passwordEdit->setText(core::langToken(core::TEXT_TIP_PW));
      passwordEdit->setPasswordMode(false);
    }
  }
}

// afterUrlTable is false for a click and true when onUrlsResult resumes a waiting login. The field
// checks and the switch to the waiting panel happen only on a click.
void CVpnView::startLogin(bool afterUrlTable) {
  if (!afterUrlTable) {
    if (!isTryout) {
      const std::wstring name = userNameEdit->getText();
      const std::wstring password = passwordEdit->getText();
      // A field that still holds its tip text counts as empty, just as a blank one does.
      if (name.empty() || name == core::langToken(core::TEXT_TIP_UN) || password.empty() ||
          password == core::langToken(core::TEXT_TIP_PW)) {
        showBox(core::languageTexts().textOf(core::TEXT_MB_NULL_UP), core::TEXT_MB_TIP_CAP);
        return;
      }
      // The credentials go into appState before the request, and onSignInResult later saves them
      // from there.
      appState->setUserName(name);
      appState->setPassword(password);
    }
    showLoginForm(true);
    loginCancelled = false;
  }
  // urlRoundsOk holds one bit per URL-table round that succeeded: 1 for the stored table and 2 for
  // the service. While it is 0, the login waits in loginPending.
  if (urlRoundsOk == 0) {
    loginPending = true;
    // Both loads of the URL table failed earlier: this login asks the service again
    // rather than waiting for a table that nothing will bring.
    if (!afterUrlTable && urlsReady) {
      // Clearing urlsReady lets repeated clicks post at most one new request. With urlRoundsOk 0
      // and urlsReady true, one GET_URLS with flag 2 goes out; a second click before the answer
      // only keeps loginPending set.
      urlsReady = false;
      postCode(core::GET_URLS, 2);
    }
  }
  // A call from onUrlsResult after a cancel stops here, and loginPending stays set for the next
  // table answer.
  if (urlRoundsOk != 0 && !loginCancelled) {
    postCode(isTryout ? core::TRYOUT : core::LOGIN);
    loginPending = false;
  }
}

void CVpnView::onNavigationClick(windowkit::TNotifyUI& msg) {
  windowkit::CControlUI* sender = msg.sender;
  const bool option = isOptionControl(sender);
  // page stays 0 for Btn_service, so no address is built for it.
  int32_t page = 0;
  bool chat = false;
  if (isNamed(msg, L"Btn_svrList")) {
    // Tab 0 holds the line list, and no page is loaded for it.
    if (contentTabs) contentTabs->selectItem(0, true);
    return;
  } else if (isNamed(msg, L"Btn_buy") || isNamed(msg, L"Btn_chongzhi")) {
    // The option-styled buy entry and the plain buy buttons lead to different pages.
    page = option ? core::WEBPAGE_BUY_OPTION : core::WEBPAGE_BUY;
  } else if (isNamed(msg, L"Btn_binding")) {
    page = core::WEBPAGE_BINDING;
  } else if (isNamed(msg, L"Btn_user_center") || isNamed(msg, L"Btn_user_center_min")) {
    page = core::WEBPAGE_USER_CENTER;
  } else if (isNamed(msg, L"Btn_mobile_lines")) {
    page = core::WEBPAGE_MOBILE_LINES;
  } else if (isNamed(msg, L"Btn_help")) {
    page = core::WEBPAGE_HELP;
  } else if (isNamed(msg, L"Btn_lianxi")) {
    page = core::WEBPAGE_CONTACT;
  } else if (isNamed(msg, L"Btn_daohang")) {
    page = core::WEBPAGE_NAVIGATION;
  } else if (isNamed(msg, L"Btn_service")) {
    chat = true;
  } else if (isNamed(msg, L"Btn_app")) {
    page = core::WEBPAGE_DOWNLOAD;
  } else if (isNamed(msg, L"Btn_huanqiu")) {
    page = core::WEBPAGE_GLOBAL_NAV;
    core::UrlEntry entry;
    appState->getUrlEntry(core::SLOT_PC_GLOBAL_NAV, entry);
    // The URL table can close this entry. It then carries its own message, which is shown instead
    // of the page.
    if (entry.isOpen == 0) {
      showBox(entry.msg, core::TEXT_MB_TIP_CAP);
      return;
    }
  }
  const std::wstring url = page ? core::buildPageUrl(*appState, page) : std::wstring();
  if (chat) {
    core::Command c = command(core::OPEN_CHAT);
    // The chat command takes the account from the settings rather than an address, and it returns
    // before any page is opened.
    const std::wstring account = core::Settings::get().chatAccount;
    const std::wstring verb = L"open";
    post(c, &account, &verb);
    return;
  }
  // Plain buttons, and every entry when the embedded frame is missing, open the page outside the
  // window. Only option entries load into the frame on tab 1.
  if (!webFrame || !option) {
    openPage(url, L"open", true);
    return;
  }
  loadPage(webFrame, url);
  DragAcceptFiles(getHWND(), FALSE);
  if (contentTabs) contentTabs->selectItem(1, true);
}

// The window is hidden rather than minimized, so it also leaves the taskbar until something shows
// it again.
void CVpnView::onMinimizeClick(windowkit::TNotifyUI&) { ShowWindow(getHWND(), SW_HIDE); }

void CVpnView::onClaimFreeClick(windowkit::TNotifyUI& msg) {
  postCode(core::GETFREE);
  // Only the clicked button is disabled here. Both claim buttons get the processing text, and the
  // GETFREE result sets the final text and triggers a USERINFO refresh that decides their enabled
  // state again.
  setEnabled(msg.sender, false);
  setDisabledText(claimButton, core::langToken(core::TEXT_BTN_GET_PROCESSING));
  setDisabledText(pageButtons[BIG_CLAIM_BUTTON], core::langToken(core::TEXT_BTN_GET_PROCESSING));
}

void CVpnView::onConnectClick(windowkit::TNotifyUI&) {
  // The plan functions work only from the connection state and the given inputs; apply performs
  // the resulting window actions.
  apply(planConnectClick(connection_, connectOptions(), serverListView()));
}

void CVpnView::onDisconnectClick(windowkit::TNotifyUI&) {
  apply(planDisconnect(connection_, DisconnectSource::BUTTON));
}

void CVpnView::onFilterChanged(windowkit::TNotifyUI&) {
  const std::wstring* area = nullptr;
  // The area is the text of the first selected line option, or null when none is selected. The
  // pointer refers to the option's own text.
  for (windowkit::COptionUI* option : lineOptions) {
    if (isSelected(option)) {
      area = &option->getText();
      break;
    }
  }
  int32_t mask = 0;
  if (isSelected(ssOption)) {
    mask = core::PROTO_SS;
  } else if (isSelected(ikev2Option) || isSelected(pptpOption)) {
    // IKEv2 and PPTP are not told apart by which option is selected but by the system version. A
    // low word of 0x0602 gives IKEv2 even with PPTP selected; 0x0600 gives PPTP. With no protocol
    // selected the mask stays 0.
    mask = (appState->getOsVersion() & 0xFFFF) >= OS_VERSION_WINDOWS_7 ? core::PROTO_IKEV2 : core::PROTO_PPTP;
  }
  // The line list and the area ping receive the same mask and area, so both describe one filter.
  post(command(core::LIST_SERVERS, mask), area);
  post(command(core::PING_AREA, mask), area);
}

void CVpnView::onServerActivate(windowkit::TNotifyUI& msg) {
  if (!msg.sender) return;
  // Each row's user data holds its server id, and lineOf turns that id into the line to connect.
  apply(planUserConnect(connection_, connectOptions(), lineOf(msg.sender->getUserData())));
}

void CVpnView::onServerSelect(windowkit::TNotifyUI& msg) {
  if (!serverList) return;
  // A row whose id appappState no longer knows is left as drawn.
  auto render = [this](int index, bool selected) {
    windowkit::CControlUI* row = serverList->getItemAt(index);
    if (!row) return;
    core::ServerRecord record = {};
    if (appState->findServer(row->getUserData(), record)) renderServerRow(row, record, selected);
  };
  // lParam holds the row leaving the selection and wParam the row entering it. Only these two rows
  // are drawn again.
  render(static_cast<int>(msg.lParam), false);
  render(static_cast<int>(msg.wParam), true);
}

void CVpnView::refreshUserPanel() {
  // planUserPanel decides everything from this snapshot of account values and control tags. The
  // code below only applies its plan to whichever controls were found.
  UserPanelInput input;
  input.freeHourLeft = appState->getFreeHourLeft();
  input.configPresent = uiConfig != nullptr;
  input.configWord = uiConfig ? uiConfig->getOptionWord() : 0;
  input.userType = appState->getUserType();
  input.surplus = appState->getSurplus();
  input.expiredLabelPresent = expiredLabel != nullptr;
  input.dayIconPresent = dayIcon != nullptr;
  input.dayIconTag = dayIcon ? static_cast<int32_t>(dayIcon->getTag()) : 0;
  input.dayCaptionTag = dayCaption ? static_cast<int32_t>(dayCaption->getTag()) : 0;
  const UserPanelPlan plan = planUserPanel(input);

  windowkit::CControlUI* bigClaim = pageButtons[BIG_CLAIM_BUTTON];
  setEnabled(claimButton, plan.claimEnabled);
  setEnabled(bigClaim, plan.claimEnabled);
  // Disabled texts are set only when claiming is closed, because a claim in progress keeps its
  // processing text from onClaimFreeClick.
  if (!plan.claimEnabled) {
    setDisabledText(claimButton, core::langToken(core::TEXT_BTN_GET_DISABLED));
    setDisabledText(bigClaim, core::langToken(core::TEXT_BTN_GET_BIG_DISABLED));
    if (claimButton) claimButton->invalidate();
    if (bigClaim) bigClaim->invalidate();
  }
  if (plan.variant) {
    setVisible(tryoutNameLabel, plan.tryoutAccount);
    setVisible(nameCaption, !plan.tryoutAccount);
    setVisible(nameLabel, !plan.tryoutAccount);
    // The head button stays disabled (see showWorkspacePage), so its disabled image is the one
    // that shows. A tryout account takes that image from the button's user data; others take it
    // from the background image.
    if (headButton) {
      headButton->setDisabledImage(plan.tryoutAccount ? headButton->getUserData() : headButton->getBkImage());
    }
  }
  setVisible(bindButton, plan.tryoutAccount);
  if (nameLabel) nameLabel->setText(appState->getUserName());
  // The simple layout stops here and leaves the recharge button and the day icon as they were.
  if (!plan.variant) {
    setVisible(dayLabel, true);
    setVisible(expiredLabel, false);
    if (dayLabel) dayLabel->setText(appState->getSurplus());
    return;
  }
  setVisible(dayLabel, !plan.expired);
  setVisible(expiredLabel, plan.expired);
  setVisible(rechargeButton, plan.expired);
  if (!plan.expired && dayLabel) dayLabel->setText(appState->getSurplus());
  if (dayIcon && plan.dayCaptionX) {
    dayIcon->setVisible(!plan.expired);
    // Only the caption's horizontal origin moves; its top is kept from the current float position.
    if (dayCaption) dayCaption->setFloatOrigin(*plan.dayCaptionX, dayCaption->getFloatPos().top);
  }
}

void CVpnView::refreshStatusBar() {
  // OR-ing the flag in is harmless on repeated calls, since a bit already set stays set.
  if (accLineLabel) accLineLabel->setTextStyle(accLineLabel->getTextStyle() | DT_RIGHT);
  if (statusLabel) statusLabel->setText(core::langToken(statusTextId(connection_.connectionState)));
  showAccLine();
  // The provider text comes from outside: it stays plain text, never markup.
  if (ispLabel) ispLabel->setText(core::langToken(core::TEXT_STB_CURLING) + appState->getIspText());
}

void CVpnView::loadEmbeddedPages() {
  // Each page passes through loadPage's guards, so a missing browser control or a missing engine
  // skips only that page.
  loadPage(noticeBrowser, core::buildPageUrl(*appState, core::WEBPAGE_NOTICE));
  loadPage(logoBrowser, core::buildPageUrl(*appState, core::WEBPAGE_TITLE_AD));
}

}  // namespace ui
