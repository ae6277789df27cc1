#pragma once
// The progress dialog IDD_UPDATE: two bars (the download, the whole update) and the
// percentage of the whole. Closing it asks the update to stop.
#include <windows.h>

#include <atomic>

#include "updater/portable/UpdateProgress.h"

namespace updater {

// Posted by the update's thread: wParam the download's percent, lParam the whole's.
constexpr UINT WM_UPDATE_PROGRESS = WM_APP + 1;

// The dialog, shown at 200, 200; its close box and Cancel set *cancel. Null when it
// cannot be made.
HWND createUpdateDialog(HINSTANCE instance, std::atomic<bool>* cancel);

// Safe from any thread; does nothing without a dialog.
void postProgress(HWND dialog, ProgressPercents progress);

}  // namespace updater
