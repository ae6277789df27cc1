/*
 * Turns the command-line words into StartupOptions and builds the versioned work folder path. Only
 * the first argument is checked for an exact "-log". Every argument is compared, ignoring ASCII
 * case, against the two unpacking words.
 */
#include "core/portable/StartupArgs.h"

namespace core {

namespace {

// Case folding of ASCII letters only, as the words compared are ASCII.
bool equalsNoCase(const std::wstring& a, const wchar_t* b) {
  // Matches only when both texts end together: "updates" fails because b ends first, and "upd"
  // fails because a ends first.
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    wchar_t x = a[i];
    wchar_t y = b[i];
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
    if (x != y) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

StartupOptions parseStartupArgs(const std::vector<std::wstring>& args) {
  StartupOptions options;
  options.logEnabled = !args.empty() && args[0] == L"-log";
  for (const std::wstring& arg : args)
    if (equalsNoCase(arg, L"update") || equalsNoCase(arg, L"unzip_only")) options.forceUnpack = true;
  return options;
}

std::wstring formWorkFolder(const std::wstring& parent, int dataVersion) {
  std::wstring folder = parent;
  // A backslash is added only when missing. Example: parent "C:\Data" and version 30 give
  // "C:\Data\Drelk_vpn\V30"; an empty parent gives the relative "Drelk_vpn\V30".
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  folder += L"Drelk_vpn";
  folder += L"\\V" + std::to_wstring(dataVersion);
  return folder;
}

}  // namespace core
