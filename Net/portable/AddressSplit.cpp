/*
 * Splits an address text into its non-empty items in one scan, with comma, full-width comma and
 * blank as separators.
 */
#include "Net/portable/AddressSplit.h"

namespace net {

namespace {
bool isSeparator(wchar_t c) { return c == L',' || c == L'\xFF0C' || c == L' '; }
}  // namespace

std::vector<std::wstring> splitAddressItems(std::wstring_view text) {
  std::vector<std::wstring> items;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isSeparator(text[pos])) ++pos;
    const size_t start = pos;
    while (pos < text.size() && !isSeparator(text[pos])) ++pos;
    // For example, " a,，b " gives two items, "a" and "b": the leading blank and the run of commas
    // are skipped, and empty text gives none.
    if (pos > start) items.emplace_back(text.substr(start, pos - start));
  }
  return items;
}

}  // namespace net
