#pragma once
// The client's one top-level window: the loading, login and workspace pages in one tab
// layout, the tray icon and its menu, the handlers of the controls, the command results
// and the connection events. The window never talks to the network, the dialers or
// files: every action is a Command posted to the queue with the window as reply window.
//
// The class is one window split by responsibility: VpnView.cpp (frame, pages, messages,
// tray, close), VpnViewHandlers.cpp (notify map and control handlers), VpnViewResults.cpp
// (command results and the workspace page), VpnViewConnection.cpp (connection events and
// the decisions' actions), VpnViewRows.cpp (the line list's rows).
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "core/AppState.h"
#include "core/Command.h"
#include "core/CommandQueue.h"
#include "core/portable/ConnectionEventCodes.h"
#include "core/portable/ResourceIds.h"
#include "core/portable/TextIds.h"
#include "ui/TrayIcon.h"
#include "ui/portable/AreaOptions.h"
#include "ui/portable/ConnectPlan.h"
#include "ui/portable/ConnectionEvents.h"
#include "ui/portable/ListStyles.h"
#include "ui/portable/ServerRowLayout.h"
#include "windowkit/ActiveXUI.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/EditUI.h"
#include "windowkit/ListUI.h"
#include "windowkit/OptionUI.h"
#include "windowkit/WindowImplBase.h"

namespace ui {

class CConfigUI;

constexpr UINT MSG_TRAY_NOTIFY = WM_APP + 2;   // lParam: the mouse message
constexpr UINT MSG_DATA_CHANGED = WM_APP + 3;  // wParam: the change code; ignored
static_assert(MSG_TRAY_NOTIFY == 0x8002 && MSG_DATA_CHANGED == 0x8003, "message ids are fixed");

constexpr UINT_PTR TIMER_HEARTBEAT = 0x7010;
constexpr UINT_PTR TIMER_USERINFO = 0x7011;
constexpr UINT_PTR TIMER_SERVERLIST = 0x7012;
// Ends the loop when a close waits for a connection's end that does not come.
constexpr UINT_PTR TIMER_CLOSE_DEADLINE = 0x7013;

constexpr wchar_t WINDOW_CLASS_NAME[] = L"VPNWndUI";

// The pages of the skin's page tabs, and their containers by page.
constexpr wchar_t PAGE_TABS_NAME[] = L"@glb_tablayout";
enum Page : int { PAGE_LOADING = 0, PAGE_LOGIN = 1, PAGE_WORKSPACE = 2 };
constexpr const wchar_t* PAGE_CONTAINERS[] = {L"@loading", L"@login", L"@workspace"};

// The two pop-ups of the menu resource (core/portable/ResourceIds.h).
constexpr int TRAY_POPUP = 0;
constexpr int SETTINGS_POPUP = 1;  // the login page's settings menu

// What the window uses of the process; an empty member means the process's own. Tests
// give their own queue and store, and record message boxes and tray calls.
struct ViewContext {
  core::CommandQueue* queue = nullptr;
  core::AppState* state = nullptr;
  std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)> messageBox;
  TrayCall trayCall;
  // Pop-up menu popupIndex of the menu resource at the screen point: the chosen command,
  // 0 when none.
  std::function<UINT(int popupIndex, POINT at)> trackMenu;
};

class CVpnView : public windowkit::WindowImplBase, public core::IDataChangeNotify {
 public:
  explicit CVpnView(ViewContext context = {});
  ~CVpnView() override;

  // Set by the start-up code when the command line asks for a full payload rewrite.
  bool forceUnpack = false;

  void onDataChanged(int code) override;
  windowkit::CControlUI* createCustomControl(const std::wstring& className) override;

  // For tests and the road: the window's connection members and the current page.
  const ConnectionView& connection() const { return connection_; }
  int currentPage() const;

 protected:
  const wchar_t* windowClassName() const override;
  std::wstring skinFolder() const override;
  std::wstring skinFile() const override;
  void onWindowInit() override;
  LRESULT onWindowClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  LRESULT onCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  const windowkit::NotifyMap* notifyMap() const override { return &NOTIFY_MAP; }

 private:
  static const windowkit::NotifyMapEntry NOTIFY_ENTRIES[];
  static const windowkit::NotifyMap NOTIFY_MAP;

  // VpnView.cpp: pages, messages, tray, close, browsers.
  void showPage(Page page, windowkit::CControlUI* container);
  void showLoadingPage();
  void showLoginPage();
  void onTimer(UINT_PTR id);
  void onTrayNotify(LPARAM mouseMessage);
  void startTimers();
  void bringToFront();
  static BOOL CALLBACK subclassBrowserWindow(HWND child, LPARAM view);
  static LRESULT CALLBACK browserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void restoreBrowserProcs();

  // Commands and boxes.
  core::Command command(int32_t code, int32_t flags = 0) const;
  void post(core::Command command, const std::wstring* text = nullptr, const std::wstring* text2 = nullptr);
  void postCode(int32_t code, int32_t flags = 0);
  int showBox(const std::wstring& text, core::TextId captionId, UINT type = MB_OK);
  UINT trackPopup(int popupIndex, POINT at);
  windowkit::CControlUI* find(const std::wstring& name) const;
  windowkit::CControlUI* findUnder(windowkit::CControlUI* parent, const std::wstring& name) const;

  // VpnViewHandlers.cpp.
  void onLoginPanelClick(windowkit::TNotifyUI& msg);
  void onEditFocus(windowkit::TNotifyUI& msg);
  void onEditBlur(windowkit::TNotifyUI& msg);
  void onNavigationClick(windowkit::TNotifyUI& msg);
  void onMinimizeClick(windowkit::TNotifyUI& msg);
  void onClaimFreeClick(windowkit::TNotifyUI& msg);
  void onConnectClick(windowkit::TNotifyUI& msg);
  void onDisconnectClick(windowkit::TNotifyUI& msg);
  void onFilterChanged(windowkit::TNotifyUI& msg);
  void onServerActivate(windowkit::TNotifyUI& msg);
  void onServerSelect(windowkit::TNotifyUI& msg);
  void startLogin(bool afterUrlTable);
  void showLoginForm(bool waiting);
  void cleanCache();
  void openPage(const std::wstring& url, const wchar_t* verb, bool replyToWindow);
  void refreshUserPanel();
  void refreshStatusBar();
  void loadEmbeddedPages();

  // VpnViewResults.cpp.
  void onCommandResult(int32_t code, const core::CommandResult* result);
  void onUrlsResult(const core::CommandResult& result);
  void onSignInResult(int32_t code, const core::CommandResult& result);
  void onListResult(const core::CommandResult& result);
  void onLoginFieldResult(const core::CommandResult& result);
  void onUpdateResult(const core::CommandResult& result);
  void fillAreaOptions(const wchar_t* block);
  void chooseArea();
  void formBack();
  void showWorkspacePage();
  void lookUpWorkspaceControls();
  void setWorkspaceTexts();
  void refreshTitle();

  // VpnViewConnection.cpp.
  void onConnectionEvent(uint32_t event);
  ConnectOptions connectOptions() const;
  ServerListView serverListView() const;
  LineRow lineOf(const std::wstring& serverId) const;
  AreaOptions areaOptions() const;
  void apply(const ConnectionOutcome& outcome);
  void setConnectionControls(bool idle);
  void showAccLine();

  // VpnViewRows.cpp.
  void loadListStyles();
  void buildServerRow(const core::ServerRecord& record);
  void renderServerRow(windowkit::CControlUI* row, const core::ServerRecord& record, bool selected);
  HeaderColumns headerColumns() const;

  ViewContext context_;
  core::CommandQueue* commandQueue = nullptr;
  core::AppState* appState = nullptr;

  windowkit::CTabLayoutUI* pageTabs = nullptr;
  windowkit::CControlUI* loadingPage = nullptr;
  windowkit::CControlUI* loginPage = nullptr;
  windowkit::CControlUI* workspacePage = nullptr;
  windowkit::CLabelUI* loadingStatus = nullptr;
  uint32_t urlRoundsOk = 0;
  bool urlsReady = false;
  bool loginPending = false;
  bool loginCancelled = true;
  bool isTryout = false;
  windowkit::CEditUI* userNameEdit = nullptr;
  windowkit::CEditUI* passwordEdit = nullptr;
  windowkit::COptionUI* rememberOption = nullptr;
  windowkit::CButtonUI* forgotButton = nullptr;
  windowkit::CButtonUI* loginButton = nullptr;
  windowkit::CButtonUI* registerButton = nullptr;
  windowkit::CButtonUI* tryoutButton = nullptr;
  windowkit::CLabelUI* loginStatusLabel = nullptr;
  windowkit::CButtonUI* cancelLoginButton = nullptr;
  // connectionState, switchCounter, routingOn and quitWhenDisconnected, with whether a
  // connection command is out and whether a stop was asked.
  ConnectionView connection_;
  int32_t accelMode = 0;
  CConfigUI* uiConfig = nullptr;
  std::array<windowkit::CControlUI*, 10> pageButtons{};
  windowkit::CTabLayoutUI* contentTabs = nullptr;
  windowkit::CControlUI* headButton = nullptr;
  windowkit::CLabelUI* nameCaption = nullptr;
  windowkit::CLabelUI* nameLabel = nullptr;
  windowkit::CLabelUI* tryoutNameLabel = nullptr;
  windowkit::CButtonUI* bindButton = nullptr;
  windowkit::CLabelUI* dayCaption = nullptr;
  windowkit::CControlUI* dayIcon = nullptr;
  windowkit::CLabelUI* dayLabel = nullptr;
  windowkit::CLabelUI* expiredLabel = nullptr;
  windowkit::CButtonUI* rechargeButton = nullptr;
  windowkit::CButtonUI* claimButton = nullptr;
  windowkit::CButtonUI* userCenterMiniButton = nullptr;
  windowkit::CLabelUI* protocolCaption = nullptr;
  windowkit::COptionUI* ssOption = nullptr;
  windowkit::COptionUI* pptpOption = nullptr;
  windowkit::COptionUI* ikev2Option = nullptr;
  windowkit::CLabelUI* accelCaption = nullptr;
  windowkit::COptionUI* allOption = nullptr;
  windowkit::COptionUI* partOption = nullptr;
  windowkit::CButtonUI* connectButton = nullptr;
  windowkit::CButtonUI* disconnectButton = nullptr;
  windowkit::CLabelUI* areaCaption = nullptr;
  std::array<windowkit::COptionUI*, 10> lineOptions{};
  windowkit::CListUI* serverList = nullptr;
  windowkit::CListHeaderUI* listHeader = nullptr;
  std::array<windowkit::CControlUI*, COLUMN_COUNT> headerLabels{};
  RowStyles rowStyles;  // the six styles and the load bar flag
  windowkit::CActiveXUI* noticeBrowser = nullptr;
  windowkit::CLabelUI* statusLabel = nullptr;
  windowkit::CLabelUI* ispLabel = nullptr;
  windowkit::CLabelUI* accLineLabel = nullptr;
  windowkit::CActiveXUI* webFrame = nullptr;
  windowkit::CActiveXUI* logoBrowser = nullptr;
  UINT rasDialEventMsg = core::CONNECTION_EVENT_MESSAGE_FALLBACK;
  TrayIcon trayIcon;
  std::map<HWND, WNDPROC> browserProcs;
  // The skin archive holds "prg_r.png" (looked up once, when the workspace is set up).
  bool skinHasPrgR = false;
  // PUBLIC_IP results with a failed status, for the life of the window.
  int32_t publicIpRetries = 0;
  // Set once the window asked its message loop to end: results and events that still come
  // while the program shuts down show no message box, which would hold the exit up.
  bool messageLoopEnding_ = false;
  // The line selected when the list is listed again, selected again when it comes back.
  std::wstring keptSelection_;
  // The row of each line id in list_servers, for the ping results.
  std::unordered_map<std::wstring, int> rowIndexById_;
};

}  // namespace ui
