#pragma once
// The addresses the client hands to the shell: web pages and the customer-service chat.
// The shell starts whatever program a scheme names, so only web addresses are passed on.
#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// The shell and the browser take addresses of at most this many characters.
constexpr size_t SHELL_URL_MAX_CHARS = 2083;

// True for an "http://" or "https://" address (scheme in any case) with something after
// the scheme, at most SHELL_URL_MAX_CHARS long, without blanks, control characters or
// double quotes (so it also stays one argument on the browser's command line).
bool isWebUrl(std::wstring_view url);

// The format with every "%s" replaced by the account; nothing else in it is special.
std::wstring fillAccount(std::wstring_view format, std::wstring_view account);

}  // namespace net
