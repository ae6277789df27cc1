#include "Net/portable/ShellUrl.h"

#include "base/portable/AsciiCase.h"

namespace net {

namespace {

// The scheme with its "://" at the start of a URL or URL format, lower case; empty
// when the text starts with none (a letter, then letters, digits, '+', '-' or '.').
std::wstring schemeOf(std::wstring_view url) {
  std::wstring scheme;
  for (wchar_t c : url) {
    c = base::asciiLower(c);
    const bool letter = c >= L'a' && c <= L'z';
    const bool other = (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
    if (letter || (other && !scheme.empty())) {
      scheme.push_back(c);
    } else {
      break;
    }
  }
  if (scheme.empty() || url.substr(scheme.size(), 3) != L"://") return std::wstring();
  return scheme + L"://";
}

// Something after the scheme, within the length the shell takes, and one argument on a
// command line.
bool isWholeAddress(std::wstring_view url, size_t schemeChars) {
  if (url.size() > SHELL_URL_MAX_CHARS || url.size() == schemeChars) return false;
  for (wchar_t c : url) {
    if (c <= L' ' || c == 0x7F || c == L'"') return false;
  }
  return true;
}

}  // namespace

bool isWebUrl(std::wstring_view url) {
  const std::wstring scheme = schemeOf(url);
  return (scheme == L"http://" || scheme == L"https://") && isWholeAddress(url, scheme.size());
}

bool isChatUrl(std::wstring_view url, std::wstring_view chatClientFormat) {
  if (isWebUrl(url)) return true;
  const std::wstring clientScheme = schemeOf(chatClientFormat);
  return !clientScheme.empty() && schemeOf(url) == clientScheme &&
         isWholeAddress(url, clientScheme.size());
}

bool isChatAccount(std::wstring_view account) {
  if (account.empty() || account.size() > CHAT_ACCOUNT_MAX_DIGITS) return false;
  for (wchar_t c : account) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

std::wstring fillAccount(std::wstring_view format, std::wstring_view account) {
  std::wstring out;
  out.reserve(format.size() + 2 * account.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L's') {
      out.append(account);
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

}  // namespace net
