/*
 * Converts archive entry names between the ANSI code page and UTF-16 with the Windows conversion
 * calls.
 */
#include "core/zip/ZipText.h"

#include <cwchar>

namespace {
// Two fewer than the array holds, so at most 258 characters are delivered and the rest stay NUL.
constexpr size_t DELIVERED_NAME_CHARS = ZIP_NAME_CHARS - 2;
}

void zipNameToWide(const char* stored, wchar_t (&wide)[ZIP_NAME_CHARS]) {
  wchar_t whole[ZIP_NAME_CHARS] = {};
  // A failed conversion, including a name too long for the array, gives an empty name rather than
  // part of one.
  if (MultiByteToWideChar(CP_ACP, 0, stored, -1, whole, ZIP_NAME_CHARS) == 0) whole[0] = L'\0';
  wmemset(wide, L'\0', ZIP_NAME_CHARS);
  wcsncpy(wide, whole, DELIVERED_NAME_CHARS);
}

std::string zipLookupName(const wchar_t* name) {
  const int bytes = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
  // bytes counts the NUL, so 1 means an empty name and 0 a failed conversion; both give an empty
  // text.
  if (bytes <= 1) return std::string();
  std::string narrow(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, name, -1, &narrow[0], bytes, nullptr, nullptr);
  // Drops the NUL that the conversion wrote.
  narrow.resize(static_cast<size_t>(bytes) - 1);
  for (char& c : narrow) {
    if (c == '\\') c = '/';
  }
  return narrow;
}
