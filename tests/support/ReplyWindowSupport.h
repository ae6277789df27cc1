#pragma once
// Pieces every test that receives worker replies needs: a hidden message-only window of
// its own class, and the area-name block of LIST_AREAS copied whole.
#include <windows.h>

#include <cwchar>
#include <string>

// Registers the class (once per process is enough; a second registration fails
// harmlessly) and makes a message-only window; param reaches WM_NCCREATE.
inline HWND createMessageWindow(const wchar_t* className, WNDPROC procedure, void* param = nullptr) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  return CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), param);
}

// The names separated by NULs and the final NUL, as one text.
inline std::wstring areaNameBlock(const wchar_t* text) {
  std::wstring block;
  for (const wchar_t* p = text; *p; p += wcslen(p) + 1) block.append(p, wcslen(p) + 1);
  return block + std::wstring(1, L'\0');
}
