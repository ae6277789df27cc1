#pragma once
// Drives the built client as a person does: starts DrelkVpn.exe, finds its window, clicks
// and types through SendInput at the places the shipped skin lays its controls out, reads
// message boxes, and takes pictures of the window from the screen.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/JobProcess.h"
#include "ui/VpnView.h"
#include "windowkit/PaintManagerUI.h"

namespace windowtest {

// Generous: only a broken client misses them, not a loaded machine under the emulator.
constexpr DWORD START_BOUND_MS = 90000;
constexpr DWORD STEP_BOUND_MS = 60000;
// The ping sweep and the rows it fills in; the list is drawn once these pass.
constexpr DWORD LINES_BOUND_MS = 60000;
constexpr DWORD POLL_MS = 50;
// After each input event, so the window takes it before the next.
constexpr DWORD INPUT_PAUSE_MS = 60;

constexpr const wchar_t* CLIENT_PROGRAM = L"DrelkVpn.exe";
constexpr const wchar_t* CLIENT_WINDOW_CLASS = ui::WINDOW_CLASS_NAME;
constexpr SIZE LOGIN_SIZE = {640, 440};
constexpr SIZE WORKSPACE_SIZE = {930, 650};

// Makes the kit read skins from the built client's skin archive (a copy kept for the
// process); false, with the reason, when it cannot.
bool useClientSkin(std::wstring& error);
// The client's skin file as the archive holds it.
std::string clientSkinFile(const wchar_t* name);

// The client's pages as the shipped skin lays them out: the rectangle (client
// co-ordinates) of a control under a page's container.
class SkinLayout {
 public:
  // Reads "View.xml" from the skin archive of the built client.
  bool load();
  // page: a ui::Page; container: a named panel the control lies in
  // (the login page's panels repeat "closebtn"); shown: hidden controls to show first
  // (the area options, which the client shows once the areas are known).
  RECT rectOf(ui::Page page, const wchar_t* container, const wchar_t* name,
              std::initializer_list<const wchar_t*> shown = {});
  // The login page shows one of its two panels at a time ("login_info", "login_wait"): the
  // one named.
  RECT login(const wchar_t* panel, const wchar_t* name);
  RECT workspace(const wchar_t* name, std::initializer_list<const wchar_t*> shown = {}) {
    return rectOf(ui::PAGE_WORKSPACE, ui::PAGE_CONTAINERS[ui::PAGE_WORKSPACE], name, shown);
  }
  std::wstring lastError;

 private:
  std::unique_ptr<windowkit::CPaintManagerUI> manager_;
};

POINT centreOf(const RECT& rect);

// One client process, in a job that ends it with the test; or another window program,
// with the class of its main window, to compare the client with.
class Client {
 public:
  // Starts the program (a path), the built client by default, with its arguments.
  bool start(const std::wstring& program = std::wstring(), const wchar_t* windowClass = CLIENT_WINDOW_CLASS,
             const std::wstring& arguments = std::wstring());
  DWORD pid() const { return process_.pid; }
  HANDLE process() const { return process_.process.get(); }
  // The main window once it exists; nullptr when the bound passed.
  HWND window(DWORD pollMs = POLL_MS);
  bool waitFor(const std::function<bool()>& done, DWORD boundMs = STEP_BOUND_MS, DWORD pollMs = POLL_MS);
  // Waits until the window shows with this client size.
  bool waitForPage(int width, int height, DWORD boundMs = STEP_BOUND_MS);
  // The exit code, or STILL_ACTIVE when it did not end within the bound.
  DWORD waitForExit(DWORD boundMs = STEP_BOUND_MS);
  // A message box of the client, once one shows; nullptr when the bound passed.
  HWND waitForMessageBox(DWORD boundMs = STEP_BOUND_MS);
  // The message box the client shows now, or nullptr.
  HWND messageBox() const;
  // The last lines of this process's log, which a client started with "-log" writes
  // beside its program; empty when there is none.
  std::string logTail(size_t lines) const;
  // That log's path; empty when there is none.
  std::wstring logPath() const;

 private:
  support::JobProcess process_;
  std::wstring program_;
  const wchar_t* windowClass_ = CLIENT_WINDOW_CLASS;
  HWND window_ = nullptr;
};

// What the client's window shows, for waitFor: the login page at its size with its login
// button drawn; the workspace at its size with rows drawn in its line list (something
// besides the list's background in the first rows' band).
bool loginPageDrawn(HWND window, SkinLayout& layout);
bool workspaceLinesDrawn(HWND window, SkinLayout& layout);
// The login page shows its form: not its waiting panel, nor another page.
bool loginFormShown(HWND window, SkinLayout& layout);

// Input on the login form: the name and password typed in, then the login button clicked.
void fillLoginForm(HWND window, SkinLayout& layout, const std::wstring& name, const std::wstring& password);
void signIn(HWND window, SkinLayout& layout, const std::wstring& name, const std::wstring& password);

// Input at client co-ordinates of window.
void click(HWND window, POINT client, bool right = false);
void typeText(const std::wstring& text);
// Moves the mouse off the window, so no control stays hot.
void moveAway(HWND window);
void pressKey(WORD virtualKey);
// A point of the screen.
void clickScreen(POINT screen, bool right = false);
// Clicks until the click shows its effect, each try waiting up to perTryMs for it; false
// when none did. Input can be lost while another test's window comes up over the client
// on the shared display (the click lands on that window), so a click without effect is
// repeated, as a person would.
bool clickUntil(HWND window, POINT client, const std::function<bool()>& effect, DWORD perTryMs, int tries = 3);

// The text of a message box.
std::wstring messageBoxText(HWND box);
// Clicks the middle of a dialog's control (a message box's IDYES, IDNO, IDOK).
void clickDialogItem(HWND dialog, int id);

// The shell's part of the tray (where Wine draws the icon) is not found from here: tests
// send the icon's mouse messages as the shell does and use the real menu.
void trayMouse(HWND window, UINT mouseMessage);
// The pop-up menu on the screen, once one shows; nullptr when the bound passed.
HWND waitForPopupMenu(DWORD boundMs = STEP_BOUND_MS);
// Clicks the item of that command in the pop-up menu on the screen, which shows pop-up
// popupIndex of the client's menu resource; false when that pop-up has no such item.
// A click, not keys: keys sent before the menu takes input are lost.
bool clickMenuItem(HWND popup, int popupIndex, UINT command);

// The window as the screen shows it, written as a PNG file; false when it cannot.
bool saveWindowPicture(HWND window, const std::wstring& path);
// Where a picture the tests take goes: the build's "window-screenshots" folder, beside
// the test programs' folder (the build keeps them).
std::wstring picturePath(const wchar_t* name);
// The share of pixels inside rect (client co-ordinates) that differ from the rect's first
// pixel, 0..1: whether something is drawn there.
double drawnShare(HWND window, const RECT& rect);
// The pixels of rect (client co-ordinates) as the screen shows them.
std::vector<uint32_t> clientPixels(HWND window, const RECT& rect);

// The client's per-user folder (its settings and its work folder).
std::wstring clientDataFolder();
// Removes the per-user folder of the client (settings, work folder) for a fresh start.
void removeClientData();
// The client's work folder in the per-user folder, where its payload is unpacked
// (update.exe among it).
std::wstring clientWorkFolder();

}  // namespace windowtest
