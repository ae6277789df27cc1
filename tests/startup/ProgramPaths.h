#pragma once
// Where the built programs are, seen from the test program (DRELK_PROGRAMS_FROM_TESTS is
// the relative folder the build passes in).
#include <windows.h>

#include <string>

// name in the build's folder relative (with slashes) to the test program's folder.
inline std::wstring builtPath(const wchar_t* relativeFolder, const wchar_t* name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  std::wstring relative = relativeFolder;
  for (wchar_t& c : relative)
    if (c == L'/') c = L'\\';
  return folder + relative + L"\\" + name;
}

inline std::wstring programPath(const wchar_t* name) {
  return builtPath(DRELK_PROGRAMS_FROM_TESTS, name);
}
