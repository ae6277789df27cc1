#pragma once
// Copies into the fixed text fields of records (line names, hosts, archive entry names):
// cut at a character edge, so a field never ends in half a surrogate pair, and always
// NUL-terminated.
#include <cstddef>
#include <string_view>

namespace base {

// The length of the longest start of text, at most maxUnits long, that does not end
// between the two halves of a surrogate pair.
size_t utf16CutLength(std::wstring_view text, size_t maxUnits);

// Copies text (up to its first NUL) into field, keeping at most size - 1 units and a NUL.
void copyToField(wchar_t* field, size_t size, std::wstring_view text);

template <size_t N>
void copyToField(wchar_t (&field)[N], std::wstring_view text) {
  copyToField(field, N, text);
}

}  // namespace base
