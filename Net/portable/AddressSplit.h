#pragma once
// Splitting a line's address texts ("ip", "port", "shadowsocks_contype") into items.
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Items separated by ",", the full-width comma U+FF0C or a blank; a run of separators
// counts as one and separators at either end are ignored, so no item is empty.
std::vector<std::wstring> splitAddressItems(std::wstring_view text);

}  // namespace net
