#include "base/SystemLibrary.h"

#include "base/Files.h"

namespace base {

namespace {

// SetDefaultDllDirectories and its flag, which Windows XP and Vista lack.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
constexpr DWORD SEARCH_SYSTEM32_ONLY = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

}  // namespace

HMODULE systemLibrary(const wchar_t* name) {
  const std::wstring path = systemProgramPath(name);
  if (path.empty()) return nullptr;
  // The altered search takes the DLL's own imports from its folder, not the program's.
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void keepDllSearchInSystemFolder() {
  SetDllDirectoryW(L"");
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefault) setDefault(SEARCH_SYSTEM32_ONLY);
}

}  // namespace base
