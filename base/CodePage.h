#pragma once
// Conversions between UTF-16 and the system's ANSI code page (or another code page),
// under the rule of base/portable/Utf8.h: a text ends at its first NUL. Characters the
// code page lacks become its default character.
#include <windows.h>

#include <string>
#include <string_view>

namespace base {

std::wstring codePageToUtf16(UINT codePage, std::string_view bytes);
std::string utf16ToCodePage(UINT codePage, std::wstring_view text);

inline std::wstring ansiToUtf16(std::string_view bytes) { return codePageToUtf16(CP_ACP, bytes); }
inline std::string utf16ToAnsi(std::wstring_view text) { return utf16ToCodePage(CP_ACP, text); }

// Converts text to the code page into field, keeping at most size - 1 bytes and a NUL,
// cut at a character edge (never half of a double-byte character nor of a surrogate
// pair). False when the whole text did not fit.
bool utf16ToCodePageField(UINT codePage, char* field, size_t size, std::wstring_view text);
// The same in the ANSI code page.
inline bool utf16ToAnsiField(char* field, size_t size, std::wstring_view text) {
  return utf16ToCodePageField(CP_ACP, field, size, text);
}

template <size_t N>
bool utf16ToAnsiField(char (&field)[N], std::wstring_view text) {
  return utf16ToAnsiField(field, N, text);
}

}  // namespace base
