#pragma once
// The address and provider text of the public-address lookup page.
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Inside the first "<center>" ... "</center>" block, the text behind the last
// full-width colon U+FF1A (wherever ASCII colons stand), else behind the last ASCII
// colon. Nothing when the block or a colon is missing.
std::optional<std::wstring> cutPublicAddress(std::wstring_view page);

}  // namespace net
