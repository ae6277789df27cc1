#pragma once
// WinINet's calls for the package download, taken from the system folder's wininet.dll by
// its full path: update.exe runs from the work folder, which every program of the user can
// write, and a DLL imported by name is looked for beside the program first.
#include <windows.h>
#include <wininet.h>

#include "base/HandleOwner.h"

namespace updater {

struct WinInetCalls {
  decltype(&InternetOpenW) open;
  decltype(&InternetSetOptionW) setOption;
  decltype(&InternetOpenUrlW) openUrl;
  decltype(&InternetReadFile) read;
  decltype(&HttpQueryInfoW) queryInfo;
  decltype(&InternetCloseHandle) close;
  HMODULE module;  // for WinINet's own error texts
};

// Looked up once; null when the system's WinINet or one of its calls is missing.
const WinInetCalls* winInet();

// Closes a handle that winInet()'s calls opened.
BOOL WINAPI closeInternetHandle(HINTERNET handle);
using UniqueInternet = base::ScopedHandle<base::NullIsNoneTraits<HINTERNET, &closeInternetHandle>>;

}  // namespace updater
