#pragma once
// Heap texts of a length only the tests make, so that live heap blocks of their size show
// whether the code under test freed them.
#include <malloc.h>

#include <cwchar>
#include <string>

constexpr size_t MARK_CHARS = 1237;

inline wchar_t* markedText(wchar_t letter) {
  std::wstring text(MARK_CHARS, letter);
  return _wcsdup(text.c_str());
}

inline size_t liveMarkedTexts() {
  size_t count = 0;
  _HEAPINFO info = {};
  while (_heapwalk(&info) == _HEAPOK)
    if (info._useflag == _USEDENTRY && info._size == (MARK_CHARS + 1) * sizeof(wchar_t)) ++count;
  return count;
}
