#pragma once
// The chat provider's answer to a link query.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The shell takes links of at most this many characters.
constexpr size_t CHAT_LINK_MAX_CHARS = 2083;

// The reply from its second byte on is a JSON object whose object "data" holds the
// text "sign", the link (as sent; the caller converts it from the ANSI code page).
// Nothing when the reply is shorter than two bytes, does not parse, has no such text,
// the text is empty, or it is longer than CHAT_LINK_MAX_CHARS bytes (the caller then
// counts a failed try).
std::optional<std::string> readChatLink(std::string_view reply);

}  // namespace net
