#pragma once
// The addresses the client hands to the shell: web pages and the customer-service chat.
// The shell starts whatever program a scheme names, so only web addresses, and the chat
// client's own scheme for the chat, are passed on.
#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// The shell and the browser take addresses of at most this many characters.
constexpr size_t SHELL_URL_MAX_CHARS = 2083;
// A chat account is a number of at most this many digits.
constexpr size_t CHAT_ACCOUNT_MAX_DIGITS = 20;

// True for an "http://" or "https://" address (scheme in any case) with something after
// the scheme, at most SHELL_URL_MAX_CHARS long, without blanks, control characters or
// double quotes (so it also stays one argument on the browser's command line).
bool isWebUrl(std::wstring_view url);

// True for a web address, or an address of the same form whose scheme is the one of
// `chatClientFormat` (the chat client's own URL form, a setting): the chat link and the
// client form may open the chat client, and nothing else.
bool isChatUrl(std::wstring_view url, std::wstring_view chatClientFormat);

// True for 1 to CHAT_ACCOUNT_MAX_DIGITS ASCII digits, the only accounts put into the
// chat addresses.
bool isChatAccount(std::wstring_view account);

// The format with every "%s" replaced by the account; nothing else in it is special.
std::wstring fillAccount(std::wstring_view format, std::wstring_view account);

}  // namespace net
