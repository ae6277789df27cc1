/*
 * Converts text from the system ANSI code page to a UTF-16 string, stopping at the first NUL byte.
 */
#include "Net/AnsiText.h"

#include <windows.h>

#include <climits>

std::wstring ansiToWide(const std::string& ansi) {
  const size_t end = ansi.find('\0');
  const size_t bytes = end == std::string::npos ? ansi.size() : end;
  // Empty text, or more bytes than the API's int count can hold, gives an empty result.
  if (bytes == 0 || bytes > static_cast<size_t>(INT_MAX)) return std::wstring();
  const int n = static_cast<int>(bytes);
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, &wide[0], units);
  return wide;
}
