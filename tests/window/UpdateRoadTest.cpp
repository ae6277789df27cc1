// The update as a person meets it: the built client, installed in a folder of its own,
// against the local service offering the next version (the build's update demo). The
// offer at start-up is declined; the tray menu's update check offers it again, the user
// says yes, the client hands over to update.exe from its work folder and closes, and the
// new version comes up in the client's place. A client in a folder whose name holds a comma
// hands over its short (8.3) path, as the comma would end its field of the updater's line.
// Input goes through SendInput.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/support/TestFiles.h"
#include "tests/updater/ClientPrograms.h"
#include "tests/window/ClientDriver.h"
#include "tests/windowkit/WindowChecks.h"
#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServicePaths.h"
#include "ui/VpnView.h"

namespace windowtest {
namespace {

// The local service's question with its offer.
constexpr wchar_t OFFER_TEXT[] = L"发现新版本，是否现在升级？";

unsigned long msSince(DWORD start) { return static_cast<unsigned long>(GetTickCount() - start); }

class UpdateRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string demo = support::readBytes(builtPath(DRELK_UPDATE_DEMO_FROM_TESTS, L"DrelkVpn.exe"));
    ASSERT_FALSE(demo.empty()) << "no update demo client";
    localservice::ServiceData data = localservice::demoData();
    localservice::offerUpdate(data, demo);
    service_ = std::make_unique<localservice::LocalService>(data);
    ASSERT_TRUE(service_->start(localservice::DEFAULT_SERVICE_PORT))
        << "127.0.0.1:" << localservice::DEFAULT_SERVICE_PORT
        << " is taken: the client's payload names this address";
    // A fresh work folder: the payload unpack puts this build's update.exe there.
    removeClientData();
    ASSERT_TRUE(base::folderExists(clientFolder()) || CreateDirectoryW(clientFolder().c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(programPath(L"DrelkVpn.exe").c_str(), target().c_str(), FALSE));
    ASSERT_TRUE(client_.start(target()));
    window_ = client_.window();
    ASSERT_NE(nullptr, window_);
    ASSERT_TRUE(client_.waitForPage(LOGIN_SIZE.cx, LOGIN_SIZE.cy, START_BOUND_MS)) << "no login page";
  }

  void TearDown() override {
    // What update.exe started is outside the test's jobs until it is adopted.
    programs_.adoptRunning(updaterPath());
    adoptClients();
    if (client_.process() && WaitForSingleObject(client_.process(), 0) == WAIT_TIMEOUT) {
      PostMessageW(window_, WM_CLOSE, 0, 0);
      client_.waitForExit();
    }
  }

  // Where the client is installed.
  virtual std::wstring clientFolder() const { return folder_.path(); }
  std::wstring target() const { return clientFolder() + L"\\DrelkVpn.exe"; }
  // A client the updater started runs from the path it was given: the short form, when
  // the client handed that over.
  std::vector<std::wstring> targetForms() const { return {target(), base::shortPathOf(target())}; }
  void adoptClients() {
    for (const std::wstring& form : targetForms()) programs_.adoptRunning(form);
  }
  static std::wstring updaterPath() { return clientWorkFolder() + L"\\update.exe"; }

  std::string updateLog() const { return support::readBytes(clientWorkFolder() + L"\\update.log"); }

  // The client's yes/no box with the service's offer; nullptr when none came.
  HWND waitForOffer() {
    HWND box = client_.waitForMessageBox();
    if (box) {
      EXPECT_EQ(OFFER_TEXT, messageBoxText(box));
    }
    return box;
  }

  // A client process from the installed file other than the one the test started; 0 when
  // none came within the bound.
  DWORD waitForNewClient() {
    DWORD found = 0;
    client_.waitFor(
        [&] {
          for (const std::wstring& form : targetForms()) {
            for (DWORD pid : processesRunning(form)) {
              if (pid != client_.pid()) found = pid;
            }
          }
          return found != 0;
        },
        START_BOUND_MS);
    return found;
  }

  support::TempFolder folder_;
  std::unique_ptr<localservice::LocalService> service_;
  ProgramJobs programs_;
  Client client_;
  HWND window_ = nullptr;
};

TEST_F(UpdateRoad, TrayUpdateCheckWithYesReplacesTheClientAndTheNewVersionStarts) {
  // The offer of the check at start-up: no leaves the client as it was.
  HWND startupOffer = waitForOffer();
  ASSERT_NE(nullptr, startupOffer) << "no update offer at start-up";
  clickDialogItem(startupOffer, IDNO);
  ASSERT_TRUE(client_.waitFor([&] { return !IsWindow(startupOffer); })) << "the box did not close";

  trayMouse(window_, WM_RBUTTONUP);
  HWND menu = waitForPopupMenu();
  ASSERT_NE(nullptr, menu) << "no tray menu";
  ASSERT_TRUE(clickMenuItem(menu, ui::TRAY_POPUP, ID_CHECK_UPDATE));
  HWND offer = waitForOffer();
  ASSERT_NE(nullptr, offer) << "no update offer after the tray's check";
  EXPECT_TRUE(processesRunning(updaterPath()).empty()) << "the updater ran after the no";
  EXPECT_TRUE(saveWindowPicture(offer, picturePath(L"update-offer.png")));

  clickDialogItem(offer, IDYES);
  const DWORD yes = GetTickCount();
  // The client hands over to update.exe and closes.
  const DWORD updaterPid = waitForProcessRunning(updaterPath(), STEP_BOUND_MS);
  programs_.adoptRunning(updaterPath());
  ASSERT_NE(0u, updaterPid) << "update.exe did not start; running:\n" << base::utf16ToUtf8(processList());
  const unsigned long toUpdater = msSince(yes);
  const base::UniqueHandle updater(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, updaterPid));
  EXPECT_EQ(0u, client_.waitForExit()) << "the old client did not close";
  const unsigned long toOldClientGone = msSince(yes);

  const DWORD newPid = waitForNewClient();
  adoptClients();
  ASSERT_NE(0u, newPid) << "no new client; update.log:\n" << updateLog();
  const unsigned long toNewProcess = msSince(yes);
  HWND newWindow = waitForClientWindow(newPid, START_BOUND_MS);
  ASSERT_NE(nullptr, newWindow) << "the new client made no window";
  const unsigned long toNewWindow = msSince(yes);
  // What the user sees of the new version: its login page, drawn.
  const RECT page = {0, 0, LOGIN_SIZE.cx, LOGIN_SIZE.cy};
  const bool loginDrawn = client_.waitFor(
      [&] {
        return IsWindowVisible(newWindow) && hasClientSize(newWindow, LOGIN_SIZE.cx, LOGIN_SIZE.cy) &&
               drawnShare(newWindow, page) > 0.3;
      },
      START_BOUND_MS);
  EXPECT_TRUE(loginDrawn) << "the new client shows no login page";
  // Figures, not checks: from the user's yes on.
  printf("yes to update.exe running: %lu ms\n", toUpdater);
  printf("yes to the old client gone: %lu ms\n", toOldClientGone);
  printf("yes to the new client's process: %lu ms\n", toNewProcess);
  printf("yes to the new client's window: %lu ms\n", toNewWindow);
  if (loginDrawn) printf("yes to the new client's login page drawn: %lu ms\n", msSince(yes));
  printf("update.log (the updater's own steps):\n%s", updateLog().c_str());
  EXPECT_TRUE(saveWindowPicture(newWindow, picturePath(L"update-new-client.png")));

  // The version the user sees in the program's properties: the window shows none.
  EXPECT_EQ(DRELK_UPDATE_DEMO_VERSION_TEXT, versionTextOf(target()));
  ASSERT_TRUE(updater);
  EXPECT_EQ(0u, waitForExit(updater.get(), STEP_BOUND_MS)) << updateLog();
  EXPECT_NE(updateLog().find("updated: the new client started"), std::string::npos) << updateLog();
  EXPECT_EQ(support::listTree(folder_.path()), std::vector<std::wstring>{L"DrelkVpn.exe"})
      << "the update left files beside the client";
}

class UpdateRoadInAFolderWithAComma : public UpdateRoad {
 protected:
  std::wstring clientFolder() const override { return folder_ / L"Smith, John"; }
};

TEST_F(UpdateRoadInAFolderWithAComma, YesReplacesTheClientThroughItsShortPath) {
  HWND offer = waitForOffer();
  ASSERT_NE(nullptr, offer) << "no update offer at start-up";
  clickDialogItem(offer, IDYES);
  const DWORD updaterPid = waitForProcessRunning(updaterPath(), STEP_BOUND_MS);
  programs_.adoptRunning(updaterPath());
  ASSERT_NE(0u, updaterPid) << "update.exe did not start";
  const base::UniqueHandle updater(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, updaterPid));
  EXPECT_EQ(0u, client_.waitForExit()) << "the old client did not close";

  const DWORD newPid = waitForNewClient();
  adoptClients();
  ASSERT_NE(0u, newPid) << "no new client; update.log:\n" << updateLog();
  EXPECT_NE(nullptr, waitForClientWindow(newPid, START_BOUND_MS)) << "the new client made no window";
  EXPECT_EQ(DRELK_UPDATE_DEMO_VERSION_TEXT, versionTextOf(target()));
  ASSERT_TRUE(updater);
  EXPECT_EQ(0u, waitForExit(updater.get(), STEP_BOUND_MS)) << updateLog();
  const std::string log = updateLog();
  EXPECT_NE(log.find(base::utf16ToUtf8(base::shortPathOf(target()))), std::string::npos) << log;
  EXPECT_NE(log.find("updated: the new client started"), std::string::npos) << log;
  EXPECT_EQ(support::listTree(clientFolder()), std::vector<std::wstring>{L"DrelkVpn.exe"})
      << "the update left files beside the client";
}

}  // namespace
}  // namespace windowtest
