/*
 * Drives the client program from tests. It starts the client in a job, finds its window by process
 * id and class, and feeds it mouse and keyboard input through SendInput, each mouse event with an
 * absolute screen point. SkinLayout loads the skin archive out of the client's own resources and
 * builds View.xml into a control tree with no window. It then lays one page out at the size stored
 * on that page, so tests learn where each control sits in client co-ordinates. load must succeed
 * before rectOf or login use the manager. Checks such as drawnShare read the screen's pixels, so
 * the window must be on top and unobscured.
 */
#include "tests/window/ClientDriver.h"

#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "core/portable/PathText.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/support/ProcessWindows.h"
#include "tests/support/TestFiles.h"
#include "tests/windowkit/KitTestSupport.h"
#include "ui/OwnControls.h"
#include "ui/VpnView.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/DialogBuilder.h"
#include "windowkit/KitResources.h"
#include "windowkit/Renderer.h"

namespace windowtest {

namespace {


// The program's own controls, as the client's builder callback makes them.
class ClientControls : public windowkit::IDialogBuilderCallback {
 public:
  // Only this one class name is made here; every other name gets null.
  windowkit::CControlUI* createCustomControl(const std::wstring& className) override {
    if (className == ui::CConfigUI::CLASS_NAME) return new ui::CConfigUI;
    return nullptr;
  }
};

// A mouse event at a point of the screen, the point given with it. A pointer moved
// without its position soon went back where X still had it, after an earlier move of
// this or another program, and a press could land off its control.
INPUT absoluteMouse(POINT screen, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Screen pixels are scaled to the 0..65536 range that absolute input uses. For example, x 640 on
  // a 1280-wide screen gives 32768.
  input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

void sendMouseAt(POINT screen, DWORD flags) {
  INPUT input = absoluteMouse(screen, flags);
  SendInput(1, &input, sizeof(input));
  Sleep(INPUT_PAUSE_MS);
}

void sendKey(WORD virtualKey, wchar_t unicode, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  // For a character, wScan holds it and the virtual key is 0, as typeText sends it. For a virtual
  // key, no scan code is set.
  input.ki.wScan = unicode;
  input.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &input, sizeof(input));
}

// The screen's pixels of rect (screen co-ordinates), 0x00RRGGBB, top row first.
std::vector<uint32_t> screenPixels(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  std::vector<uint32_t> pixels;
  // An empty or inverted rect gives no pixels. So does a failed bitmap or DC, and callers treat
  // that as nothing drawn.
  if (width <= 0 || height <= 0) return pixels;
  uint32_t* bits = nullptr;
  base::UniqueBitmap bitmap = windowkit::createPixelBitmap(width, height, &bits);
  HDC screen = GetDC(nullptr);
  base::UniqueMemoryDc dc(CreateCompatibleDC(screen));
  if (dc && bitmap && bits) {
    // The previous object goes back into the DC before the pixels are copied, so the bitmap is not
    // left selected when both owners free it.
    HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    BitBlt(dc.get(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(dc.get(), old);
    pixels.assign(bits, bits + static_cast<size_t>(width) * height);
  }
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool showsAtSize(HWND window, LONG width, LONG height) {
  RECT client = {};
  GetClientRect(window, &client);
  // The client rect starts at 0,0, so right and bottom are its width and height. Pages are told
  // apart by this size.
  return IsWindowVisible(window) && client.right == width && client.bottom == height;
}

RECT clientToScreen(HWND window, const RECT& rect) {
  POINT topLeft = {rect.left, rect.top};
  POINT bottomRight = {rect.right, rect.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The menu's loop has begun and takes input: its thread is in menu mode (the loop
// captures the mouse). The menu window shows a moment before that.
bool takesInput(HWND menu) {
  // Any one of the three signs counts: menu mode, a menu owner, or a capture window.
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(menu, nullptr), &info) &&
         ((info.flags & GUI_INMENUMODE) || info.hwndMenuOwner || info.hwndCapture);
}

}  // namespace

bool useClientSkin(std::wstring& error) {
  // The bytes are kept for the life of the process, and loading is tried again on each call while
  // they are still empty. They are copied out of the view because the module is unloaded when this
  // block ends. The client is loaded as data only, so none of its code runs.
  static std::string archive;
  if (archive.empty()) {
    base::UniqueModule client(
        LoadLibraryExW(programPath(CLIENT_PROGRAM).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!client) {
      error = L"DrelkVpn.exe cannot be loaded";
      return false;
    }
    std::string_view bytes;
    if (base::resourceBytes(client.get(), MAKEINTRESOURCEW(IDR_SKIN_ZIP), L"ZIP", bytes) == base::ResourceRead::OK)
      archive = std::string(bytes);
  }
  // The archive is installed again on every call, so a test may call this again after another
  // archive has been set.
  if (archive.empty() || !windowkit::setResourceArchive(archive.data(), archive.size())) {
    error = L"the client has no skin archive";
    return false;
  }
  return true;
}

std::string clientSkinFile(const wchar_t* name) {
  std::string bytes;
  // The call's result is ignored, and callers treat empty bytes as a missing file.
  windowkit::loadSkinFile(name, bytes);
  return bytes;
}

bool SkinLayout::load() {
  if (!useClientSkin(lastError)) return false;
  std::string xml = clientSkinFile(L"View.xml");
  if (xml.empty()) {
    lastError = L"the skin archive has no View.xml";
    return false;
  }
  // Static, so the callback outlives every manager. Each load replaces the previous manager and
  // its tree.
  static ClientControls controls;
  manager_ = std::make_unique<windowkit::CPaintManagerUI>();
  windowkit::SkinError error;
  std::unique_ptr<windowkit::CControlUI> root = windowkit::buildSkin(xml, L"View.xml", &controls, *manager_, error);
  if (!root) {
    lastError = error.text();
    return false;
  }
  manager_->setRoot(std::move(root));
  return true;
}

RECT SkinLayout::rectOf(ui::Page page, const wchar_t* container, const wchar_t* name,
                        std::initializer_list<const wchar_t*> shown) {
  // Works only after load. A missing tab layout or page container gives an empty RECT.
  auto* tabs = dynamic_cast<windowkit::CTabLayoutUI*>(manager_->findControl(ui::PAGE_TABS_NAME));
  windowkit::CControlUI* pageContainer = manager_->findControl(ui::PAGE_CONTAINERS[page]);
  if (!tabs || !pageContainer) return RECT{};
  tabs->selectItem(page, false);
  for (const wchar_t* hidden : shown) {
    if (windowkit::CControlUI* control = manager_->findControl(hidden)) control->setVisible(true);
  }
  // The page's user data holds "width,height". For example, "400,300" lays the root out at 400 by
  // 300 before any position is read.
  const std::wstring& size = pageContainer->getUserData();
  const int width = _wtoi(size.c_str());
  const int height = _wtoi(size.c_str() + size.find(L',') + 1);
  manager_->getRoot()->setPos(RECT{0, 0, width, height});
  windowkit::CControlUI* panel = manager_->findSubControl(pageContainer, container);
  // The name is looked up inside the container, not anywhere in the tree, so a name used on two
  // pages still resolves to one control.
  windowkit::CControlUI* control = panel ? manager_->findSubControl(panel, name) : nullptr;
  return control ? control->getPos() : RECT{};
}

RECT SkinLayout::login(const wchar_t* panel, const wchar_t* name) {
  for (const wchar_t* each : {L"login_info", L"login_wait"}) {
    // Exactly one of the two login panels is visible, the one asked for, so the layout matches
    // what the window shows in that state.
    if (windowkit::CControlUI* control = manager_->findControl(each)) control->setVisible(wcscmp(each, panel) == 0);
  }
  return rectOf(ui::PAGE_LOGIN, panel, name);
}

// Integer midpoint: left 10 and right 21 give x 15.
POINT centreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

bool Client::start(const std::wstring& program, const wchar_t* windowClass, const std::wstring& arguments) {
  windowClass_ = windowClass;
  program_ = program.empty() ? programPath(CLIENT_PROGRAM) : program;
  // The program path is quoted so a folder with spaces stays one argument.
  std::wstring commandLine = L"\"" + program_ + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  return support::startInJob(nullptr, commandLine, false, si, process_);
}

HWND Client::window(DWORD pollMs) {
  // Once found, the window is kept. If it is not found within START_BOUND_MS the call returns
  // null, and the next call searches again.
  if (!window_) {
    waitFor([this] { return (window_ = support::findWindow({pid(), windowClass_})) != nullptr; }, START_BOUND_MS, pollMs);
  }
  return window_;
}

bool Client::waitFor(const std::function<bool()>& done, DWORD boundMs, DWORD pollMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction keeps the elapsed time right across a tick wrap. The condition is
    // tested once more at the bound, so a change made during the last sleep still counts.
    if (GetTickCount() - start > boundMs) return done();
    Sleep(pollMs);
  }
  return true;
}

bool Client::waitForPage(int width, int height, DWORD boundMs) {
  HWND hwnd = window();
  if (!hwnd) return false;
  return waitFor([&] { return showsAtSize(hwnd, width, height); }, boundMs);
}

DWORD Client::waitForExit(DWORD boundMs) {
  WaitForSingleObject(process(), boundMs);
  DWORD code = STILL_ACTIVE;
  // If the process has not ended within the bound, the code stays STILL_ACTIVE.
  GetExitCodeProcess(process(), &code);
  return code;
}

HWND Client::waitForMessageBox(DWORD boundMs) {
  HWND box = nullptr;
  waitFor([&] { return (box = messageBox()) != nullptr; }, boundMs);
  return box;
}

HWND Client::messageBox() const { return support::findWindow({pid(), L"#32770", nullptr, nullptr, true}); }

std::wstring Client::logPath() const {
  // Logs are named "*_<pid>.log" in a log folder beside the program. With none found the path is
  // empty.
  const std::wstring folder = core::joinPath(core::parentFolder(program_), L"log");
  WIN32_FIND_DATAW found = {};
  base::UniqueFind search(
      FindFirstFileW(core::joinPath(folder, L"*_" + std::to_wstring(pid()) + L".log").c_str(), &found));
  if (!search) return std::wstring();
  // Wine gives a later process the id of an earlier one: the newest log is this one's.
  std::wstring newest = found.cFileName;
  FILETIME newestTime = found.ftLastWriteTime;
  while (FindNextFileW(search.get(), &found)) {
    if (CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0) {
      newest = found.cFileName;
      newestTime = found.ftLastWriteTime;
    }
  }
  return core::joinPath(folder, newest);
}

std::string Client::logTail(size_t lines) const {
  const std::string text = support::readBytes(logPath());
  size_t start = text.size();
  // The loop walks back from the end until it has passed lines plus one newlines, so the trailing
  // newline counts as one of them. The tail begins on the newline where it stops, or at the file's
  // start when there are fewer.
  for (size_t count = 0; start > 0 && count <= lines; --start) count += text[start - 1] == '\n';
  return text.substr(start);
}

bool loginPageDrawn(HWND window, SkinLayout& layout) {
  // More than 5% of the login button's area must differ from the area's top-left pixel.
  return showsAtSize(window, LOGIN_SIZE.cx, LOGIN_SIZE.cy) &&
         drawnShare(window, layout.login(L"login_info", L"btn_login")) > 0.05;
}

bool loginFormShown(HWND window, SkinLayout& layout) {
  const RECT close = layout.login(L"login_info", L"closebtn");
  const RECT name = layout.login(L"login_info", L"edit_un");
  // The form's title lies between its close button and its name field, where the
  // waiting panel draws nothing.
  const RECT title = {name.left, close.bottom + 2, name.right, name.top - 30};
  // The band runs from 2 px below the close button to 30 px above the name field, as wide as the
  // field.
  return showsAtSize(window, LOGIN_SIZE.cx, LOGIN_SIZE.cy) && drawnShare(window, title) > 0.001;
}

bool workspaceLinesDrawn(HWND window, SkinLayout& layout) {
  if (!showsAtSize(window, WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) return false;
  // The band of the first three rows, under the list's header: the list's background
  // alone there until rows are drawn.
  const RECT list = layout.workspace(L"list_servers");
  const RECT header = layout.workspace(L"domain");
  // Three 30-pixel rows, starting at the bottom of the header.
  const RECT rows = {list.left, header.bottom, list.right, header.bottom + 3 * 30};
  return drawnShare(window, rows) > 0.02;
}

void fillLoginForm(HWND window, SkinLayout& layout, const std::wstring& name, const std::wstring& password) {
  // Each field is clicked before typing, because the characters go to whichever control has focus.
  click(window, centreOf(layout.login(L"login_info", L"edit_un")));
  typeText(name);
  click(window, centreOf(layout.login(L"login_info", L"edit_pw")));
  typeText(password);
}

void signIn(HWND window, SkinLayout& layout, const std::wstring& name, const std::wstring& password) {
  fillLoginForm(window, layout, name, password);
  click(window, centreOf(layout.login(L"login_info", L"btn_login")));
}

void clickScreen(POINT screen, bool right) {
  sendMouseAt(screen, 0);  // a move the window sees, so the control under it is hot
  sendMouseAt(screen, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  sendMouseAt(screen, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

void moveAway(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  // The pointer moves 20 px past the window's bottom-right corner, so no control stays hot and the
  // next click's move is a real move.
  sendMouseAt(POINT{rect.right + 20, rect.bottom + 20}, 0);
}

void click(HWND window, POINT client, bool right) {
  ClientToScreen(window, &client);
  clickScreen(client, right);
}

bool clickUntil(HWND window, POINT client, const std::function<bool()>& effect, DWORD perTryMs, int tries) {
  for (int i = 0; i < tries; ++i) {
    // Each try clicks, moves away, and polls the effect for perTryMs. After the last try the
    // effect is checked once more, so with zero tries this only checks it.
    if (i > 0) printf("click at %ld,%ld showed no effect; repeated\n", client.x, client.y);
    click(window, client);
    moveAway(window);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < perTryMs) {
      if (effect()) return true;
      Sleep(POLL_MS);
    }
  }
  return effect();
}

void typeText(const std::wstring& text) {
  for (wchar_t c : text) {
    // Each character goes down and then up as a Unicode key, 20 ms apart.
    sendKey(0, c, false);
    sendKey(0, c, true);
    Sleep(20);
  }
  Sleep(INPUT_PAUSE_MS);
}

void pressKey(WORD virtualKey) {
  sendKey(virtualKey, 0, false);
  sendKey(virtualKey, 0, true);
  Sleep(INPUT_PAUSE_MS);
}

std::wstring messageBoxText(HWND box) {
  // Text longer than 511 characters is cut off.
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

void clickDialogItem(HWND dialog, int id) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  clickScreen(centreOf(rect));
}

// Posts the tray notification the client expects, with the mouse message as lParam, so no real
// tray icon is needed.
void trayMouse(HWND window, UINT mouseMessage) { PostMessageW(window, ui::MSG_TRAY_NOTIFY, 0, mouseMessage); }

HWND waitForPopupMenu(DWORD boundMs) {
  HWND menu = nullptr;
  const DWORD start = GetTickCount();
  // Waits until the menu window is visible and its thread takes input. It returns null after the
  // bound.
  while (!((menu = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(menu) && takesInput(menu))) {
    if (GetTickCount() - start > boundMs) return nullptr;
    Sleep(POLL_MS);
  }
  return menu;
}

bool clickMenuItem(HWND popup, int popupIndex, UINT command) {
  // Wine's menu handles serve only the process that made the menu, so the items are read
  // from the client's menu resource and found on the screen by their place.
  base::UniqueModule client(
      LoadLibraryExW(programPath(CLIENT_PROGRAM).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  base::UniqueMenu menu(client ? LoadMenuW(client.get(), MAKEINTRESOURCEW(IDR_MAIN_MENU)) : nullptr);
  HMENU items = menu ? GetSubMenu(menu.get(), popupIndex) : nullptr;
  // A missing module, menu or sub-menu gives a count of 0, and the search then returns false.
  const int count = items ? GetMenuItemCount(items) : 0;
  int index = 0;
  while (index < count && GetMenuItemID(items, index) != command) ++index;
  if (index == count) return false;
  // The client's pop-ups have no separators: their items share the menu's height.
  RECT area = {};
  GetClientRect(popup, &area);
  // Items split the height evenly. For example, 4 items in 120 px with the item at index 2 give a
  // band from 60 to 90, centred at y 75.
  const RECT band = {0, area.bottom * index / count, area.right, area.bottom * (index + 1) / count};
  POINT at = centreOf(band);
  ClientToScreen(popup, &at);
  // While the menu's loop runs it holds the X pointer grabbed: the three events go as one.
  INPUT press[3] = {absoluteMouse(at, MOUSEEVENTF_MOVE), absoluteMouse(at, MOUSEEVENTF_LEFTDOWN),
                    absoluteMouse(at, MOUSEEVENTF_LEFTUP)};
  SendInput(3, press, sizeof(INPUT));
  Sleep(INPUT_PAUSE_MS);
  return true;
}

bool saveWindowPicture(HWND window, const std::wstring& path) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const std::vector<uint32_t> pixels = screenPixels(rect);
  if (pixels.empty()) return false;
  // Screen pixels carry no alpha, so each one is made opaque. Any window lying over the client is
  // captured as well.
  const std::string png = kittest::encodeImage(
      width, height, [&](int x, int y) { return 0xFF000000u | pixels[static_cast<size_t>(y) * width + x]; });
  return !png.empty() && base::replaceWholeFile(path, png);
}

std::wstring picturePath(const wchar_t* name) {
  // The folder lies beside the program's folder and is created if missing.
  std::wstring folder = programPath(L"..\\window-screenshots");
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\" + name;
}

double drawnShare(HWND window, const RECT& rect) {
  const std::vector<uint32_t> pixels = screenPixels(clientToScreen(window, rect));
  if (pixels.empty()) return 0;
  size_t other = 0;
  // The share of pixels whose colour differs from the rect's top-left pixel. For example, 3 of 100
  // gives 0.03, and an empty rect gives 0.
  for (uint32_t p : pixels) other += (p & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
  return static_cast<double>(other) / pixels.size();
}

std::vector<uint32_t> clientPixels(HWND window, const RECT& rect) {
  return screenPixels(clientToScreen(window, rect));
}

std::wstring clientDataFolder() {
  wchar_t appData[MAX_PATH] = {};
  // The roaming application data folder. TRUE creates it if it does not exist.
  SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE);
  return std::wstring(appData) + L"\\Drelk_vpn";
}

void removeClientData() { base::removeFolderTree(clientDataFolder()); }

// The work folder lies inside the data folder, so removeClientData deletes it too.
std::wstring clientWorkFolder() { return clientDataFolder() + L"\\V30"; }

}  // namespace windowtest
