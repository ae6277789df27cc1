/*
 * Brings the running client forward: as an EnumWindows callback, it stops at the first window that
 * carries the INSTANCE_MARKER property.
 */
#include "core/SingleInstance.h"

namespace core {

const wchar_t INSTANCE_MARKER[] = L"{1558C4B1-E877-4867-ADE5-905B0D2A60C3}drelk";

BOOL CALLBACK activateRunningInstance(HWND window, LPARAM found) {
  if (!GetPropW(window, INSTANCE_MARKER)) return TRUE;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  if (found) *reinterpret_cast<BOOL*>(found) = TRUE;
  return FALSE;
}

}  // namespace core
