// Shows the window kit's demo skin on the display, to look at:
//   KitDemo.exe [login|workspace] [rows]
// The sign-in button opens the workspace; the close button ends the program.
#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "testtools/kitdemo/DemoSkin.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/MessageLoop.h"
#include "windowkit/WindowImplBase.h"

namespace {

using namespace windowkit;

// These must equal the list header widths in the workspace XML, or the row cells drift from their
// headers.
const std::vector<int> COLUMNS = {48, 170, 380, 120, 150};

class DemoWindow : public WindowImplBase {
 public:
  DemoWindow(bool workspace, int rows) : startOnWorkspace_(workspace), rows_(rows) {}

 protected:
  const wchar_t* windowClassName() const override { return L"KitDemoWnd"; }
  std::wstring skinFolder() const override { return L""; }
  std::wstring skinFile() const override { return L"view.xml"; }

  void onWindowInit() override {
    auto* list = static_cast<CListUI*>(findControl(L"list_servers"));
    // Each row is owned by the list once added.
    for (int i = 0; i < rows_; ++i) list->add(kitdemo::lineRow(kitdemo::demoLine(i), COLUMNS));
    // Preselects the second row so the selected background shows at once.
    list->selectItem(1, false, false);
    showPage(startOnWorkspace_ ? 1 : 0);
  }

  LRESULT onWindowClose(UINT, WPARAM, LPARAM, bool& handled) override {
    // Ends the message loop so wWinMain can return. handled stays false, so the base class still
    // handles the close.
    PostQuitMessage(0);
    handled = false;
    return 0;
  }

  void onClick(TNotifyUI& msg) override {
    // Only the sign-in button is handled here; every other click goes to the base class.
    if (msg.sender->getName() == L"btn_login") return showPage(1);
    WindowImplBase::onClick(msg);
  }

 private:
  // The page's size comes from its userdata, "width,height".
  void showPage(int index) {
    auto* pages = static_cast<CTabLayoutUI*>(findControl(L"@glb_tablayout"));
    pages->selectItem(index);
    const std::wstring& size = pages->getItemAt(index)->getUserData();
    // Parses userdata "width,height": for "930,650", _wtoi reads 930 from the start and 650 from
    // just after the comma.
    resizeClient(_wtoi(size.c_str()), _wtoi(size.c_str() + size.find(L',') + 1));
    centerWindow();
    showWindow(true);
  }

  bool startOnWorkspace_;
  int rows_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  bool workspace = argc > 1 && std::wstring(argv[1]) == L"workspace";
  // With no row count given, 200 rows are built; a non-numeric count becomes 0.
  int rows = argc > 2 ? _wtoi(argv[2]) : 200;
  LocalFree(argv);
  OleInitialize(nullptr);
  // The generated files are registered before the window is created, because creating the window
  // reads its skin.
  kittest::useSkinArchive(kitdemo::demoSkinFiles());
  DemoWindow window(workspace, rows);
  if (!window.create(nullptr, L"Kit demo", WS_POPUP, 0)) {
    MessageBoxW(nullptr, window.skinError().c_str(), L"Kit demo", MB_OK);
    return 1;
  }
  int code = windowkit::messageLoop();
  OleUninitialize();
  return code;
}
