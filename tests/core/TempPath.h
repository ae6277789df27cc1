#pragma once
// A path under the temporary folder that no other test process uses.
#include <windows.h>

#include <string>

inline std::wstring uniqueTempPath(const std::wstring& stem) {
  static LONG counter = 0;
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + stem + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(InterlockedIncrement(&counter));
}
