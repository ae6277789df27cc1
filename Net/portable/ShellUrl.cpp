#include "Net/portable/ShellUrl.h"

namespace net {

namespace {

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isWebUrl(std::wstring_view url) {
  if (url.size() > SHELL_URL_MAX_CHARS) return false;
  size_t schemeChars = 0;
  if (startsWithNoCase(url, L"http://")) {
    schemeChars = 7;
  } else if (startsWithNoCase(url, L"https://")) {
    schemeChars = 8;
  } else {
    return false;
  }
  if (url.size() == schemeChars) return false;
  for (wchar_t c : url) {
    if (c <= L' ' || c == 0x7F || c == L'"') return false;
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
