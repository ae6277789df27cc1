#pragma once
// UTF-8 and UTF-16 conversions of whole texts; invalid sequences become U+FFFD.
#include <string>

namespace text {

std::wstring utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::wstring& utf16);

}  // namespace text
