// DrelkPlantedDll.dll: what a test puts beside a helper program under the name of a system
// DLL the program uses. Loaded, it writes "<its own path>.loaded" and ends the process at
// once: it has none of the functions of the DLL it poses as.
#include <windows.h>

#include "base/Files.h"

namespace {

constexpr UINT PLANTED_DLL_EXIT_CODE = 99;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  const std::wstring self = base::modulePath(instance);
  if (!self.empty()) base::writeWholeFile(self + L".loaded", "loaded");
  TerminateProcess(GetCurrentProcess(), PLANTED_DLL_EXIT_CODE);
  return FALSE;
}
