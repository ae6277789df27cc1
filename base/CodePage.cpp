/*
 * Converts between UTF-16 and a code page by calling the system twice, once to measure and once to
 * fill a buffer of that size. Empty, over-long or unconvertible input gives an empty result, and
 * the field form builds on utf16ToCodePage.
 */
#include "base/CodePage.h"

#include <climits>
#include <cstring>

#include "base/portable/FixedText.h"
#include "base/portable/Utf8.h"

namespace base {

std::wstring codePageToUtf16(UINT codePage, std::string_view bytes) {
  bytes = untilNul(bytes);
  // The system calls take an int length, so longer text gives an empty result instead of a cast
  // that overflows.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::wstring();
  const int n = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), n, &wide[0], units);
  return wide;
}

std::string utf16ToCodePage(UINT codePage, std::wstring_view text) {
  text = untilNul(text);
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return std::string();
  const int n = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(codePage, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string narrow(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), n, &narrow[0], bytes, nullptr, nullptr);
  return narrow;
}

bool utf16ToCodePageField(UINT codePage, char* field, size_t size, std::wstring_view text) {
  if (size == 0) return false;
  text = untilNul(text);
  // Characters are converted whole: shorten the UTF-16 text, a character at a time, until
  // its conversion fits.
  size_t units = text.size();
  std::string narrow = utf16ToCodePage(codePage, text);
  // Whether the text fit is decided by this first, untrimmed conversion; the loop below only makes
  // the bytes fit.
  const bool whole = narrow.size() < size;
  // Each pass drops at least the last unit and converts again from the start, so the loop ends; at
  // zero units the result is empty, which fits any size of one or more and leaves only the NUL.
  while (narrow.size() >= size && units > 0) {
    units = utf16CutLength(text, units - 1);
    narrow = utf16ToCodePage(codePage, text.substr(0, units));
  }
  memcpy(field, narrow.data(), narrow.size());
  field[narrow.size()] = '\0';
  return whole;
}

}  // namespace base
