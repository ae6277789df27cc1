/*
 * Drives the real view in the test thread, standing in for the workers and the kit. A context of
 * hooks records message boxes and tray calls and answers menus with preset values. Results and
 * connection events go through SendMessageW, so their effects can be checked as soon as each call
 * returns. Posted commands are drained from the test's own queue. SetUp must run before open, and
 * the two "to" helpers replay a full start-up and sign-in in the order the window expects.
 */
#include "tests/window/ViewHarness.h"

#include <cwchar>

#include "base/portable/FixedText.h"
#include "base/portable/Utf8.h"
#include "core/LanguageTexts.h"
#include "core/Language.h"
#include "core/portable/ConnectionEventCodes.h"
#include "tests/window/ClientDriver.h"
#include "windowkit/MultiLanguage.h"
#include "windowkit/MessageLoop.h"

namespace windowtest {

core::ServerRecord makeLine(const wchar_t* id, const wchar_t* area, const wchar_t* name, int32_t load,
                      int32_t latency, bool refused) {
  core::ServerRecord r = {};
  base::copyToField(r.id, id);
  base::copyToField(r.area, area);
  base::copyToField(r.name, name);
  // The digest is derived from the name; for example, "a" gives "a desc". The refused flag is
  // stored in canUseZero.
  base::copyToField(r.digest, (std::wstring(name) + L" desc").c_str());
  r.load = load;
  r.latency = latency;
  r.protocols = core::PROTO_SS | core::PROTO_PPTP | core::PROTO_IKEV2;
  r.canUseZero = refused;
  return r;
}

void ViewHarness::SetUp() {
  std::wstring error;
  ASSERT_TRUE(useClientSkin(error)) << base::utf16ToUtf8(error);
  // Each text names its id, so a test reads which text a box or a balloon showed.
  for (int id = 0; id < core::TEXT_ID_END; ++id) {
    core::languageTexts().setText(id, storedText(static_cast<core::TextId>(id)));
  }
  windowkit::setLanguageTable(&core::languageTexts());
  queue = std::make_unique<core::CommandQueue>(folder.path() + L"\\rtconfig");
  state = std::make_unique<core::AppState>();
  state->setWorkDir(folder.path());
  // Registering the same name returns the same message id that the window registers, so event()
  // reaches the window's handler.
  rasEventMessage = RegisterWindowMessageW(core::CONNECTION_EVENT_MESSAGE_NAME);
}

void ViewHarness::TearDown() {
  if (view && hwnd() && IsWindow(hwnd())) DestroyWindow(hwnd());
  view.reset();
  takeQuit();
  takePosted();
}

void ViewHarness::open() {
  ui::ViewContext context;
  context.queue = queue.get();
  context.state = state.get();
  context.messageBox = [this](HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
    boxes.push_back(Box{text, caption, type});
    // The box is not shown; every box returns boxAnswer, which is IDOK unless a test changes it.
    return boxAnswer;
  };
  context.trayCall = [this](DWORD message, NOTIFYICONDATAW* data) {
    // The balloon texts are copied at call time, because the structure belongs to the caller.
    tray.push_back(TrayRecord{message, data->uFlags, data->szInfo, data->szInfoTitle});
    return TRUE;
  };
  context.trackMenu = [this](int, POINT) { return menuChoice; };
  view = std::make_unique<ui::CVpnView>(context);
  ASSERT_NE(nullptr, view->create(nullptr, L"", WS_POPUP, 0));
}

void ViewHarness::result(int32_t code, int32_t status, int32_t flags, const wchar_t* text, const void* data,
                         int32_t value) {
  // The result lives on this stack frame. SendMessageW returns only after the window has handled
  // it.
  core::CommandResult r = {status, const_cast<void*>(data), text, flags, value};
  SendMessageW(hwnd(), core::MSG_COMMAND_RESULT, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&r));
}

void ViewHarness::event(uint32_t e) { SendMessageW(hwnd(), rasEventMessage, e, 0); }

std::vector<Posted> ViewHarness::takePosted() {
  std::vector<Posted> posted;
  while (queue->size() > 0) {
    core::Command c = queue->take(0);
    // hasText tells a null text apart from an empty one. The texts are freed only after they have
    // been copied.
    posted.push_back(Posted{c.code, c.flags, c.value, c.text ? c.text : L"", c.text != nullptr, c.replyMessage});
    freeCommandTexts(c);
  }
  return posted;
}

std::vector<int32_t> ViewHarness::takePostedCodes() {
  std::vector<int32_t> codes;
  for (const Posted& p : takePosted()) codes.push_back(p.code);
  return codes;
}

void ViewHarness::notify(windowkit::CControlUI* c, const wchar_t* type, WPARAM wParam, LPARAM lParam) {
  // A missing control fails the test here. ASSERT returns only from this helper, so callers still
  // need ASSERT_NO_FATAL_FAILURE to stop.
  ASSERT_NE(nullptr, c);
  view->getPaintManager()->sendNotify(c, type, wParam, lParam);
}

void ViewHarness::notify(const wchar_t* name, const wchar_t* type, WPARAM wParam, LPARAM lParam) {
  notify(view->findControl(name), type, wParam, lParam);
}

std::wstring ViewHarness::textOf(const wchar_t* name) {
  windowkit::CControlUI* c = view->findControl(name);
  return c ? c->getText() : L"<none>";
}

bool ViewHarness::visible(const wchar_t* name) {
  windowkit::CControlUI* c = view->findControl(name);
  return c && c->isVisible();
}

bool ViewHarness::takeQuit() {
  MSG msg;
  bool quit = false;
  // This empties the thread's queue, dispatching everything except WM_QUIT so that posted timers
  // and messages still run. It is also used in TearDown as a plain message pump.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return quit;
}

void ViewHarness::toLoginPage() {
  open();
  // The start-up answers come in the loading page's order: payload unpacked, language loaded,
  // error table ready. Only then is the login page shown.
  result(core::UNPACK_PAYLOAD, 0, 1);
  result(core::LOAD_LANGUAGE, core::STATUS_OK);
  result(core::INIT_ERRORS, 0);
  ASSERT_EQ(ui::PAGE_LOGIN, view->currentPage());
  takePosted();
}

void ViewHarness::toWorkspace() {
  ASSERT_NO_FATAL_FAILURE(toLoginPage());
  result(core::GET_URLS, core::STATUS_OK, 1);
  result(core::GET_URLS, core::STATUS_OK, 2);
  control<windowkit::CEditUI>(L"edit_un")->setText(L"demo");
  control<windowkit::CEditUI>(L"edit_pw")->setText(L"demo123");
  notify(L"btn_login", L"click");
  // The state is filled before the LOGIN result, because the window reads the user from it when
  // the sign-in succeeds.
  state->setUserName(L"demo");
  state->setSurplus(L"30天");
  state->setIsVip(true);
  result(core::LOGIN, core::STATUS_OK);
  result(core::USERINFO, core::STATUS_OK);
  result(core::VPNLISTZIP, core::STATUS_OK);
  ASSERT_EQ(ui::PAGE_WORKSPACE, view->currentPage());
  // The areas form a list of null-separated strings ending in an empty one; the second result
  // carries no text.
  const wchar_t areas[] = L"华东\0华南\0海外\0";
  result(core::LIST_AREAS, 1, 0, areas);
  result(core::LIST_AREAS, 1);
  // An area index of 0 selects the first area, so the three lines below belong to the area that is
  // shown.
  result(core::LOAD_LOGIN_FIELD, core::STATUS_OK, core::FIELD_AREA_INDEX, nullptr, nullptr, 0);
  listLines({makeLine(L"101", L"华东", L"上海 01", 35, 0), makeLine(L"102", L"华东", L"杭州 02", 60, 0),
             makeLine(L"103", L"华东", L"南京 03", 12, 0)});
  takePosted();
}

void ViewHarness::listLines(const std::vector<core::ServerRecord>& list) {
  // The copy lets tests reuse a listed record, as lines[0] does. The store is refilled before the
  // rows are sent, because the window may look lines up in it.
  lines = list;
  state->clearServers();
  for (const core::ServerRecord& line : list) state->storeServer(line);
  result(core::LIST_SERVERS, core::LIST_BEGIN);
  for (const core::ServerRecord& line : list) result(core::LIST_SERVERS, core::LIST_ROW, 0, nullptr, &line);
}

void ViewHarness::connectClick() { notify(L"Btn_lianjie", L"click"); }

}  // namespace windowtest
