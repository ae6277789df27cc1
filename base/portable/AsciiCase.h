#pragma once
// Comparisons without regard to letter case for the ASCII keys, schemes, file extensions and
// hexadecimal digests of skins, settings, addresses and packages: only A-Z and a-z pair up,
// so no locale can change a match (never for user text, whose case rules depend on the
// language).
#include <string_view>

namespace base {

wchar_t asciiLower(wchar_t c);

bool equalsNoCase(std::wstring_view a, std::wstring_view b);
bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool endsWithNoCase(std::wstring_view text, std::wstring_view suffix);

}  // namespace base
