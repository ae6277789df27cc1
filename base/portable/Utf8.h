#pragma once
// UTF-8 and UTF-16 conversions. The one rule for every conversion of the program (here
// and in base/CodePage.h): a text ends at its first NUL, as it does for every system
// call that later takes it, so what is checked is what is used; invalid sequences and
// lone surrogates become U+FFFD.
#include <string>
#include <string_view>

namespace base {

std::wstring utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::wstring_view utf16);

// The text up to its first NUL (all of it when it holds none).
std::string_view untilNul(std::string_view text);
std::wstring_view untilNul(std::wstring_view text);

}  // namespace base
