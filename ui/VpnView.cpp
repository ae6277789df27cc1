/*
 * Runs the client window's frame. At init it finds the page containers, adds the tray icon, shows
 * the loading page and subclasses embedded browser windows. Each page is shown by resizing the
 * window to the size written in its container's userdata. The messages the window kit passes on
 * are split into timer ticks, command results, tray clicks and connection events, the last under a
 * message id registered at run time. Every action leaves as a Command whose result comes back to
 * this window, with its texts copied for the queue. The browser subclassing is undone at close and
 * again on destruction.
 */
#include "ui/VpnView.h"

#include <cwchar>
#include <utility>

#include "base/HandleOwner.h"
#include "core/Language.h"
#include "core/LanguageTexts.h"
#include "core/Logging.h"
#include "core/VpnException.h"
#include "core/portable/UrlTable.h"
#include "ui/OwnControls.h"
#include "windowkit/KitResources.h"
#include "windowkit/MultiLanguage.h"

namespace ui {

namespace {

// The lines the missing-control exceptions name, one per page routine.
constexpr int32_t PAGES_CONTROL_LINE = 154;
constexpr int32_t LOADING_CONTROL_LINE = 440;
constexpr int32_t LOGIN_CONTROL_LINE = 499;
constexpr wchar_t EXCEPTION_UNIT[] = L"VpnView";

constexpr wchar_t TRAY_TIP[] = L"DrelkVpn";
constexpr wchar_t BROWSER_HOST_CLASS[] = L"ActiveXWnd";
constexpr wchar_t BROWSER_WINDOW_CLASS[] = L"Shell Embedding";
// Name of the window property on each subclassed browser window that holds the view pointer, read
// back by browserWindowProc.
constexpr wchar_t VIEW_PROPERTY[] = L"this";
// GetClassNameW cuts longer class names to this many characters, so such names never equal the
// host class.
constexpr int WINDOW_CLASS_MAX_CHARS = 100;

// The timers whose periods are their URL slots' periods.
struct PeriodicTimer {
  UINT_PTR id;
  int32_t code;
  core::UrlSlot slot;
};
// On each tick onTimer posts the entry's code and re-arms the timer with the slot's current
// interval.
constexpr PeriodicTimer PERIODIC_TIMERS[] = {
    {TIMER_HEARTBEAT, core::HEARTBEAT, core::SLOT_HEARTBEAT},
    {TIMER_USERINFO, core::USERINFO, core::SLOT_USERINFO},
    {TIMER_SERVERLIST, core::VPNLISTZIP, core::SLOT_SERVER_ZIP},
};

// Throws instead of returning, so callers can treat the controls they just looked up as non-null
// after the check.
[[noreturn]] void missingControl(int32_t line) { throw core::VpnException(core::EXC_SKIN_CONTROL, EXCEPTION_UNIT, line); }

// A page container's userdata: the client width, a comma, the client height.
bool pageSize(const windowkit::CControlUI& container, int& width, int& height) {
  // "400,300" gives 400 and 300 and true. "400", or text with no digits, leaves end off a comma
  // and gives false. "0,300" parses but gives false.
  const std::wstring& text = container.getUserData();
  wchar_t* end = nullptr;
  width = static_cast<int>(std::wcstol(text.c_str(), &end, 10));
  if (!end || *end != L',') return false;
  height = static_cast<int>(std::wcstol(end + 1, nullptr, 10));
  return width > 0 && height > 0;
}

}  // namespace

CVpnView::CVpnView(ViewContext context) : context_(std::move(context)) {
  // An empty queue or store in the context falls back to the process's own instance.
  commandQueue = context_.queue ? context_.queue : &core::CommandQueue::getInstance();
  // The result is not kept: the call only makes the language instance exist before the texts below
  // are asked for.
  core::Language::getInstance();
  appState = context_.state ? context_.state : &core::AppState::getInstance();
  trayIcon.setCall(context_.trayCall);
  appState->setAccLineText(core::langToken(core::TEXT_STD_ACCLINENONE));
  // From here the store calls onDataChanged, until the destructor clears it.
  appState->setObserver(this);
}

CVpnView::~CVpnView() {
  // The store outlives the window: it must not call a destroyed listener.
  appState->setObserver(nullptr);
  // Puts back the browser windows' own procedures if the window goes without a close; after a
  // close the map is already empty.
  restoreBrowserProcs();
}

const wchar_t* CVpnView::windowClassName() const { return WINDOW_CLASS_NAME; }

std::wstring CVpnView::skinFolder() const { return L""; }

std::wstring CVpnView::skinFile() const { return L"view.xml"; }

windowkit::CControlUI* CVpnView::createCustomControl(const std::wstring& className) {
  if (className == CIconUI::CLASS_NAME) return new CIconUI;
  if (className == CTileItemUI::CLASS_NAME) return new CTileItemUI;
  if (className == CConfigUI::CLASS_NAME) return new CConfigUI;
  return nullptr;
}

// -1 until onWindowInit has found the tab layout.
int CVpnView::currentPage() const { return pageTabs ? pageTabs->getCurSel() : -1; }

windowkit::CControlUI* CVpnView::find(const std::wstring& name) const { return findControl(name); }

windowkit::CControlUI* CVpnView::findUnder(windowkit::CControlUI* parent, const std::wstring& name) const {
  return parent ? findSubControl(parent, name) : nullptr;
}

void CVpnView::onWindowInit() {
  HWND hwnd = getHWND();
  SetWindowTextW(hwnd, L"TITLE");
  // One icon serves the title bar's large and small slots and the tray; a missing resource gives
  // no title-bar icon and a null tray icon.
  HICON icon = LoadIconW(windowkit::instance(), MAKEINTRESOURCEW(IDI_APP_ICON));
  if (icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // A return of 0 means registration failed; the fixed fallback id is then used, which is also the
  // member's initial value.
  rasDialEventMsg = RegisterWindowMessageW(core::CONNECTION_EVENT_MESSAGE_NAME);
  if (rasDialEventMsg == 0) rasDialEventMsg = core::CONNECTION_EVENT_MESSAGE_FALLBACK;

  pageTabs = dynamic_cast<windowkit::CTabLayoutUI*>(find(PAGE_TABS_NAME));
  loadingPage = find(PAGE_CONTAINERS[PAGE_LOADING]);
  loginPage = find(PAGE_CONTAINERS[PAGE_LOGIN]);
  workspacePage = find(PAGE_CONTAINERS[PAGE_WORKSPACE]);
  // showPage and the page routines need all four, so a skin missing any of them ends start-up with
  // the exception.
  if (!pageTabs || !loadingPage || !loginPage || !workspacePage) missingControl(PAGES_CONTROL_LINE);

  // The result is not checked: a refused icon leaves the tray not added, and balloons are then
  // skipped.
  trayIcon.add(hwnd, icon, MSG_TRAY_NOTIFY, TRAY_TIP);
  showLoadingPage();
  // Walks every descendant window, subclassing the browser inside each host window found.
  EnumChildWindows(hwnd, subclassBrowserWindow, reinterpret_cast<LPARAM>(this));
}

void CVpnView::showPage(Page page, windowkit::CControlUI* container) {
  // The window stays hidden through the resize and centring; the loading page leaves it hidden,
  // and the login page shows it afterwards.
  showWindow(false);
  int width = 0;
  int height = 0;
  // A container whose userdata does not parse keeps the window's current size.
  if (pageSize(*container, width, height)) resizeClient(width, height);
  centerWindow();
  pageTabs->selectItem(page, true);
}

void CVpnView::showLoadingPage() {
  showPage(PAGE_LOADING, loadingPage);
  loadingStatus = dynamic_cast<windowkit::CLabelUI*>(findUnder(loadingPage, L"status"));
  if (!loadingStatus) missingControl(LOADING_CONTROL_LINE);
  // Flags 2 when the command line asked for the full payload rewrite, 1 otherwise; the result
  // returns as a command result.
  postCode(core::UNPACK_PAYLOAD, forceUnpack ? 2 : 1);
  loadingStatus->setText(L"加载资源...");
}

void CVpnView::showLoginPage() {
  showPage(PAGE_LOGIN, loginPage);
  showWindow(true, true);
  SetForegroundWindow(getHWND());

  // Keeps a pointer found on an earlier call, so showing the login page again does not search
  // again, and reports whether the member is set.
  auto lookUp = [this](auto*& member, const wchar_t* name) {
    using Control = std::remove_reference_t<decltype(*member)>;
    if (!member) member = dynamic_cast<Control*>(findUnder(loginPage, name));
    return member != nullptr;
  };
  bool complete = lookUp(userNameEdit, L"edit_un");
  // Each lookUp stands left of the &&, so every control is looked up even after one is missing,
  // and complete ends false if any is.
  complete = lookUp(passwordEdit, L"edit_pw") && complete;
  complete = lookUp(rememberOption, L"opt_rpw") && complete;
  complete = lookUp(forgotButton, L"btn_fpw") && complete;
  complete = lookUp(loginButton, L"btn_login") && complete;
  complete = lookUp(registerButton, L"btn_regist") && complete;
  complete = lookUp(tryoutButton, L"btn_tryout") && complete;
  complete = lookUp(loginStatusLabel, L"lab_loginstatus") && complete;
  complete = lookUp(cancelLoginButton, L"btn_cancel_login") && complete;
  if (!complete) missingControl(LOGIN_CONTROL_LINE);

  userNameEdit->setSelectAllOnFocus(true);
  passwordEdit->setSelectAllOnFocus(true);
  userNameEdit->setText(core::langToken(core::TEXT_TIP_UN));
  // The placeholder is readable text; the typing is hidden once the user starts.
  passwordEdit->setPasswordMode(false);
  passwordEdit->setText(core::langToken(core::TEXT_TIP_PW));
  rememberOption->setText(core::langToken(core::TEXT_REMPW));
  forgotButton->setText(core::langToken(core::TEXT_FORGETPW));
  loginButton->setText(core::langToken(core::TEXT_LOGIN));
  registerButton->setText(core::langToken(core::TEXT_REG));
  tryoutButton->setText(core::langToken(core::TEXT_TRYOUT));
  loginStatusLabel->setText(core::langToken(core::TEXT_LOGING));
  cancelLoginButton->setText(core::langToken(core::TEXT_CANCEL));

  // The packed settings and then the three stored login fields are asked for in this order; each
  // comes back as a command result.
  postCode(core::LOAD_PACKED_INI);
  postCode(core::LOAD_LOGIN_FIELD, core::FIELD_USER_NAME);
  postCode(core::LOAD_LOGIN_FIELD, core::FIELD_PASSWORD);
  postCode(core::LOAD_LOGIN_FIELD, core::FIELD_USER_ID);
}

void CVpnView::bringToFront() {
  HWND hwnd = getHWND();
  HWND foreground = GetForegroundWindow();
  const DWORD ownThread = GetCurrentThreadId();
  const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  // Input is shared with the foreground window's thread only when that is another thread, so the
  // change of foreground window is allowed; the link is undone right after.
  const bool attach = foregroundThread && foregroundThread != ownThread;
  if (attach) AttachThreadInput(ownThread, foregroundThread, TRUE);
  SetForegroundWindow(hwnd);
  BringWindowToTop(hwnd);
  if (attach) AttachThreadInput(ownThread, foregroundThread, FALSE);
}

void CVpnView::startTimers() {
  for (const PeriodicTimer& timer : PERIODIC_TIMERS) {
    // The periods are the URL table's as the store holds it at this call.
    SetTimer(getHWND(), timer.id, static_cast<UINT>(appState->getUrlInterval(timer.slot)), nullptr);
  }
}

void CVpnView::onTimer(UINT_PTR id) {
  // The deadline fires once: it is killed before onCloseDeadline decides from the connection
  // members what happens next.
  if (id == TIMER_CLOSE_DEADLINE) {
    KillTimer(getHWND(), id);
    apply(onCloseDeadline(connection_));
    return;
  }
  for (const PeriodicTimer& timer : PERIODIC_TIMERS) {
    if (timer.id != id) continue;
    KillTimer(getHWND(), id);
    // Only the matching entry acts; the tick posts that timer's command with no flags.
    postCode(timer.code);
    // The period as the URL table gives it now, so a new table counts from the next tick.
    SetTimer(getHWND(), id, static_cast<UINT>(appState->getUrlInterval(timer.slot)), nullptr);
  }
}

LRESULT CVpnView::onCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool&) {
  switch (message) {
    case WM_TIMER:
      onTimer(wParam);
      break;
    case core::MSG_COMMAND_RESULT:
      onCommandResult(static_cast<int32_t>(wParam), reinterpret_cast<const core::CommandResult*>(lParam));
      break;
    case MSG_TRAY_NOTIFY:
      onTrayNotify(lParam);
      break;
    case MSG_DATA_CHANGED:
      break;
    default:
      // The registered id is known only at run time, so it cannot be a case label.
      if (message == rasDialEventMsg) onConnectionEvent(static_cast<uint32_t>(wParam));
      break;
  }
  return 0;
}

UINT CVpnView::trackPopup(int popupIndex, POINT at) {
  // A test's trackMenu replaces the menu resource entirely.
  if (context_.trackMenu) return context_.trackMenu(popupIndex, at);
  base::UniqueMenu menu(LoadMenuW(windowkit::instance(), MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  // 0, the same value as a dismissed menu, when the resource or the pop-up is missing.
  if (!menu) return 0;
  HMENU popup = GetSubMenu(menu.get(), popupIndex);
  if (!popup) return 0;
  // The menu closes when the user clicks elsewhere only if the window is in front.
  SetForegroundWindow(getHWND());
  // TPM_RETURNCMD with TPM_NONOTIFY gives the chosen id as the result instead of sending
  // WM_COMMAND, and 0 when the menu is dismissed.
  UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                 at.x, at.y, 0, getHWND(), nullptr));
  // The empty message is posted so that the next pop-up from the tray also closes correctly.
  PostMessageW(getHWND(), WM_NULL, 0, 0);
  return chosen;
}

void CVpnView::onTrayNotify(LPARAM mouseMessage) {
  HWND hwnd = getHWND();
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ShowWindow(hwnd, SW_SHOW);
      SetForegroundWindow(hwnd);
      break;
    case WM_RBUTTONUP: {
      POINT cursor = {};
      GetCursorPos(&cursor);
      // Any other id, and 0 for no choice, does nothing.
      switch (trackPopup(TRAY_POPUP, cursor)) {
        case ID_SHOW_WINDOW:
          ShowWindow(hwnd, SW_SHOWNORMAL);
          break;
        case ID_CHECK_UPDATE:
          postCode(core::SOFTUPDATE, 2);
          break;
        case ID_EXIT:
          // Exit goes through WM_CLOSE, so it takes the same path as closing the window, through
          // onWindowClose.
          PostMessageW(hwnd, WM_CLOSE, 0, 0);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

LRESULT CVpnView::onWindowClose(UINT, WPARAM, LPARAM, bool& handled) {
  // The subclassing is undone first, while the browser windows still exist; planClose then turns
  // the connection members into the actions that apply carries out.
  restoreBrowserProcs();
  apply(planClose(connection_));
  // Marked handled, so the close goes only as far as the applied actions take it.
  handled = true;
  return 0;
}

void CVpnView::restoreBrowserProcs() {
  for (const auto& [window, procedure] : browserProcs) {
    // Windows already destroyed are skipped; their entries are still dropped by the clear below.
    if (!IsWindow(window)) continue;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    RemovePropW(window, VIEW_PROPERTY);
  }
  browserProcs.clear();
}

BOOL CALLBACK CVpnView::subclassBrowserWindow(HWND child, LPARAM viewParam) {
  // EnumChildWindows calls this for each descendant, with the view as the enumeration's parameter;
  // returning TRUE keeps the walk going in every case.
  auto* view = reinterpret_cast<CVpnView*>(viewParam);
  wchar_t className[WINDOW_CLASS_MAX_CHARS + 1] = {};
  GetClassNameW(child, className, WINDOW_CLASS_MAX_CHARS + 1);
  if (std::wcscmp(className, BROWSER_HOST_CLASS) != 0) return TRUE;
  // Only the first direct child of the browser class under each host is taken.
  HWND browser = FindWindowExW(child, nullptr, BROWSER_WINDOW_CLASS, nullptr);
  if (!browser) return TRUE;
  auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(browser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(browserWindowProc)));
  // The previous procedure is kept per window for browserWindowProc and restoreBrowserProcs, and
  // the property lets the static procedure find this view.
  view->browserProcs[browser] = previous;
  SetPropW(browser, VIEW_PROPERTY, reinterpret_cast<HANDLE>(view));
  return TRUE;
}

LRESULT CALLBACK CVpnView::browserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<CVpnView*>(GetPropW(window, VIEW_PROPERTY));
  // Without the property or the map entry there is no procedure to pass the message to, and it
  // ends here with 0.
  if (!view) return 0;
  auto found = view->browserProcs.find(window);
  if (found == view->browserProcs.end()) return 0;
  if (message == WM_MOUSEACTIVATE) {
    // A press on a browser inside the caption strip drags the window, as the strip does.
    RECT strip = {};
    GetWindowRect(view->getHWND(), &strip);
    const RECT& caption = view->getPaintManager()->getCaptionRect();
    // The strip is the window's top band, as tall as the caption, in screen coordinates: a window
    // top of 100 and a caption rect from 0 to 30 give 100 to 130.
    strip.bottom = strip.top + (caption.bottom - caption.top);
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Posted, so the browser still gets the activation below before the drag starts.
    if (PtInRect(&strip, cursor)) PostMessageW(view->getHWND(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
  } else if (message == WM_PARENTNOTIFY && LOWORD(wParam) >= WM_MOUSEFIRST && LOWORD(wParam) <= WM_MOUSELAST) {
    // Mouse notices that the browser sends to its parent are swallowed instead of passed on.
    return 0;
  }
  // Every other message, the activation included, goes on to the browser's own procedure.
  return CallWindowProcW(found->second, window, message, wParam, lParam);
}

void CVpnView::onDataChanged(int code) {
  // Posted, not sent: the notice is ignored, and a worker must never wait on a UI
  // thread that may itself be waiting for that worker. No window yet: nothing to tell
  // (a null window would post to the calling thread instead).
  HWND hwnd = getHWND();
  if (hwnd) PostMessageW(hwnd, MSG_DATA_CHANGED, static_cast<WPARAM>(code), 0);
}

core::Command CVpnView::command(int32_t code, int32_t flags) const {
  // The reply goes to this window as MSG_COMMAND_RESULT, which onCustomMessage hands to
  // onCommandResult; the text fields stay empty here.
  core::Command c = {};
  c.code = code;
  c.replyWindow = getHWND();
  c.replyMessage = core::MSG_COMMAND_RESULT;
  c.flags = flags;
  return c;
}

void CVpnView::post(core::Command c, const std::wstring* text, const std::wstring* text2) {
  // _wcsdup copies each text, so the command holds its own strings whatever becomes of the
  // caller's; a null pointer, not an empty string, marks a text that is not given.
  c.text = text ? _wcsdup(text->c_str()) : nullptr;
  c.text2 = text2 ? _wcsdup(text2->c_str()) : nullptr;
  commandQueue->post(c);
}

void CVpnView::postCode(int32_t code, int32_t flags) { post(command(code, flags)); }

int CVpnView::showBox(const std::wstring& text, core::TextId captionId, UINT type) {
  // Once the loop is ending, the text is only logged and IDCANCEL is returned as if the box had
  // been cancelled.
  if (messageLoopEnding_) {
    DRELK_LOG_INFO("closing: message not shown: %ls", text.c_str());
    return IDCANCEL;
  }
  // The caption is looked up by id; a test's messageBox takes the place of MessageBoxW.
  const std::wstring caption = core::languageTexts().textOf(captionId);
  if (context_.messageBox) return context_.messageBox(getHWND(), text, caption, type);
  return MessageBoxW(getHWND(), text.c_str(), caption.c_str(), type);
}

}  // namespace ui
