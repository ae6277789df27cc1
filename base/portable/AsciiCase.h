#pragma once
// Comparisons without regard to letter case for the ASCII keys and schemes of skins,
// settings and addresses: only A-Z and a-z pair up, so no locale can change a match.
#include <string_view>

namespace base {

wchar_t asciiLower(wchar_t c);

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix);

}  // namespace base
