/*
 * Compares UTF-16 text unit by unit after folding only A-Z to lowercase; any other unit must match
 * exactly.
 */
#include "base/portable/AsciiCase.h"

#include <cstddef>

namespace base {

wchar_t asciiLower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b) {
  // Folding never changes length, so unequal sizes can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
  // The size check comes first: a longer suffix would make text.size() - suffix.size() wrap
  // around.
  return text.size() >= suffix.size() &&
         equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace base
