/*
 * Path helpers that work on text alone and treat backslash and slash alike as separators.
 */
#include "core/portable/PathText.h"

namespace core {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  return isSeparator(folder.back()) ? folder + name : folder + L"\\" + name;
}

std::wstring parentFolder(std::wstring folder) {
  while (!folder.empty() && isSeparator(folder.back())) folder.pop_back();
  size_t slash = folder.find_last_of(L"\\/");
  // Example: "C:\a\b\\" loses its trailing separators to become "C:\a\b", then gives "C:\a"; "abc"
  // gives an empty text.
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

}  // namespace core
