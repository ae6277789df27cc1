#pragma once
// Comparisons that fold only the ASCII letters, for protocol words, URL schemes, file
// extensions and hexadecimal digests (never for user text, whose case rules depend on
// the language).
#include <string_view>

namespace base {

constexpr wchar_t asciiLower(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

bool equalsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b);
bool startsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view head);
bool endsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view tail);

}  // namespace base
