#include "updater/UpdateDialog.h"

#include <commctrl.h>

#include <cwchar>
#include <initializer_list>

#include "base/SystemLibrary.h"
#include "updater/UpdateResources.h"

namespace updater {

namespace {

constexpr int DIALOG_LEFT = 200;
constexpr int DIALOG_TOP = 200;
constexpr size_t LABEL_MAX_CHARS = 32;

void showProgress(HWND dialog, int download, int total) {
  SendDlgItemMessageW(dialog, IDC_DOWNLOAD_PROGRESS, PBM_SETPOS, download, 0);
  SendDlgItemMessageW(dialog, IDC_TOTAL_PROGRESS, PBM_SETPOS, total, 0);
  wchar_t label[LABEL_MAX_CHARS];
  swprintf(label, LABEL_MAX_CHARS, L"已完成 %d%%", total);
  SetDlgItemTextW(dialog, IDC_PERCENT_LABEL, label);
}

INT_PTR CALLBACK UpdateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowPos(dialog, nullptr, DIALOG_LEFT, DIALOG_TOP, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      for (int bar : {IDC_DOWNLOAD_PROGRESS, IDC_TOTAL_PROGRESS}) {
        SendDlgItemMessageW(dialog, bar, PBM_SETRANGE32, 0, PERCENT_FULL);
      }
      return TRUE;
    case WM_COMMAND:
      // The close box arrives as Cancel. The update stops at its next safe point and
      // the window goes with it; once the new program is in place it finishes instead.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        auto* cancel = reinterpret_cast<std::atomic<bool>*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (cancel) cancel->store(true);
        return TRUE;
      }
      return FALSE;
    case WM_UPDATE_PROGRESS:
      showProgress(dialog, static_cast<int>(wParam), static_cast<int>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND createUpdateDialog(HINSTANCE instance, std::atomic<bool>* cancel) {
  // The progress bars' class; comctl32 comes from the system folder by its full path.
  static const auto initControls =
      base::systemFunction<decltype(&InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx");
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  if (initControls) initControls(&controls);
  HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_UPDATE), nullptr,
                                   UpdateDialogProc, reinterpret_cast<LPARAM>(cancel));
  if (!dialog) return nullptr;
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  return dialog;
}

void postProgress(HWND dialog, ProgressPercents progress) {
  if (dialog) PostMessageW(dialog, WM_UPDATE_PROGRESS, progress.download, progress.total);
}

}  // namespace updater
