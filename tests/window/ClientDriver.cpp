#include "tests/window/ClientDriver.h"

#include <shlobj.h>

#include <string_view>
#include <vector>

#include "base/Files.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/windowkit/KitTestSupport.h"
#include "ui/OwnControls.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/DialogBuilder.h"
#include "windowkit/KitResources.h"
#include "windowkit/Renderer.h"

namespace windowtest {

namespace {

constexpr WORD SKIN_ZIP_ID = 105;

// The program's own controls, as the client's builder callback makes them.
class ClientControls : public windowkit::IDialogBuilderCallback {
 public:
  windowkit::CControlUI* createCustomControl(const std::wstring& className) override {
    if (className == ui::CConfigUI::CLASS_NAME) return new ui::CConfigUI;
    return nullptr;
  }
};

struct WindowSearch {
  DWORD pid;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK findWindowOf(HWND window, LPARAM arg) {
  auto* search = reinterpret_cast<WindowSearch*>(arg);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid) return TRUE;
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (wcscmp(className, search->className) != 0) return TRUE;
  if (wcscmp(search->className, L"#32770") == 0 && !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND windowOf(DWORD pid, const wchar_t* className) {
  WindowSearch search = {pid, className, nullptr};
  EnumWindows(findWindowOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void sendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
  Sleep(INPUT_PAUSE_MS);
}

void sendKey(WORD virtualKey, wchar_t unicode, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = unicode;
  input.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &input, sizeof(input));
}

// The screen's pixels of rect (screen co-ordinates), 0x00RRGGBB, top row first.
std::vector<uint32_t> screenPixels(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  std::vector<uint32_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  uint32_t* bits = nullptr;
  base::UniqueBitmap bitmap = windowkit::createPixelBitmap(width, height, &bits);
  HDC screen = GetDC(nullptr);
  base::UniqueMemoryDc dc(CreateCompatibleDC(screen));
  if (dc && bitmap && bits) {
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
  return IsWindowVisible(window) && client.right == width && client.bottom == height;
}

RECT clientToScreen(HWND window, const RECT& rect) {
  POINT topLeft = {rect.left, rect.top};
  POINT bottomRight = {rect.right, rect.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

bool useClientSkin(std::wstring& error) {
  static std::string archive;
  if (archive.empty()) {
    base::UniqueModule client(
        LoadLibraryExW(programPath(L"DrelkVpn.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!client) {
      error = L"DrelkVpn.exe cannot be loaded";
      return false;
    }
    std::string_view bytes;
    if (base::resourceBytes(client.get(), MAKEINTRESOURCEW(SKIN_ZIP_ID), L"ZIP", bytes) == base::ResourceRead::OK)
      archive = std::string(bytes);
  }
  if (archive.empty() || !windowkit::setResourceArchive(archive.data(), archive.size())) {
    error = L"the client has no skin archive";
    return false;
  }
  return true;
}

std::string clientSkinFile(const wchar_t* name) {
  std::string bytes;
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

RECT SkinLayout::rectOf(int page, const wchar_t* container, const wchar_t* name,
                        std::initializer_list<const wchar_t*> shown) {
  auto* tabs = dynamic_cast<windowkit::CTabLayoutUI*>(manager_->findControl(L"@glb_tablayout"));
  static const wchar_t* const PAGES[] = {L"@loading", L"@login", L"@workspace"};
  windowkit::CControlUI* pageContainer = manager_->findControl(PAGES[page]);
  if (!tabs || !pageContainer) return RECT{};
  tabs->selectItem(page, false);
  for (const wchar_t* hidden : shown) {
    if (windowkit::CControlUI* control = manager_->findControl(hidden)) control->setVisible(true);
  }
  const std::wstring& size = pageContainer->getUserData();
  const int width = _wtoi(size.c_str());
  const int height = _wtoi(size.c_str() + size.find(L',') + 1);
  manager_->getRoot()->setPos(RECT{0, 0, width, height});
  windowkit::CControlUI* panel = manager_->findSubControl(pageContainer, container);
  windowkit::CControlUI* control = panel ? manager_->findSubControl(panel, name) : nullptr;
  return control ? control->getPos() : RECT{};
}

POINT centreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

bool Client::start(const wchar_t* program, const wchar_t* windowClass) {
  windowClass_ = windowClass;
  std::wstring commandLine = L"\"" + programPath(program) + L"\"";
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  return support::startInJob(nullptr, commandLine, false, si, process_);
}

HWND Client::window(DWORD pollMs) {
  if (!window_) {
    waitFor([this] { return (window_ = windowOf(pid(), windowClass_)) != nullptr; }, START_BOUND_MS, pollMs);
  }
  return window_;
}

bool Client::waitFor(const std::function<bool()>& done, DWORD boundMs, DWORD pollMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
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
  GetExitCodeProcess(process(), &code);
  return code;
}

HWND Client::waitForMessageBox(DWORD boundMs) {
  HWND box = nullptr;
  waitFor([&] { return (box = messageBox()) != nullptr; }, boundMs);
  return box;
}

HWND Client::messageBox() const { return windowOf(pid(), L"#32770"); }

bool loginPageDrawn(HWND window, SkinLayout& layout) {
  return showsAtSize(window, LOGIN_SIZE.cx, LOGIN_SIZE.cy) &&
         drawnShare(window, layout.login(L"login_info", L"btn_login")) > 0.05;
}

bool workspaceLinesDrawn(HWND window, SkinLayout& layout) {
  if (!showsAtSize(window, WORKSPACE_SIZE.cx, WORKSPACE_SIZE.cy)) return false;
  // The band of the first three rows, under the list's header: the list's background
  // alone there until rows are drawn.
  const RECT list = layout.workspace(L"list_servers");
  const RECT header = layout.workspace(L"domain");
  const RECT rows = {list.left, header.bottom, list.right, header.bottom + 3 * 30};
  return drawnShare(window, rows) > 0.02;
}

void fillLoginForm(HWND window, SkinLayout& layout, const std::wstring& name, const std::wstring& password) {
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
  SetCursorPos(screen.x, screen.y);
  Sleep(INPUT_PAUSE_MS);
  sendMouse(MOUSEEVENTF_MOVE);  // a move the window sees, so the control under it is hot
  sendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  sendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

void moveAway(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  SetCursorPos(rect.right + 20, rect.bottom + 20);
  sendMouse(MOUSEEVENTF_MOVE);
}

void click(HWND window, POINT client, bool right) {
  ClientToScreen(window, &client);
  clickScreen(client, right);
}

void typeText(const std::wstring& text) {
  for (wchar_t c : text) {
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
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

bool saveWindowPicture(HWND window, const std::wstring& path) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const std::vector<uint32_t> pixels = screenPixels(rect);
  if (pixels.empty()) return false;
  const std::string png = kittest::encodeImage(
      width, height, [&](int x, int y) { return 0xFF000000u | pixels[static_cast<size_t>(y) * width + x]; });
  return !png.empty() && base::replaceWholeFile(path, png);
}

double drawnShare(HWND window, const RECT& rect) {
  const std::vector<uint32_t> pixels = screenPixels(clientToScreen(window, rect));
  if (pixels.empty()) return 0;
  size_t other = 0;
  for (uint32_t p : pixels) other += (p & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
  return static_cast<double>(other) / pixels.size();
}

std::vector<uint32_t> clientPixels(HWND window, const RECT& rect) {
  return screenPixels(clientToScreen(window, rect));
}

void removeClientData() {
  wchar_t appData[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE);
  base::removeFolderTree(std::wstring(appData) + L"\\Drelk_vpn");
}

}  // namespace windowtest
