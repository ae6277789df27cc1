/*
 * Finds a cut length that never splits a surrogate pair and copies text up to its first NUL into a
 * fixed, NUL-terminated field.
 */
#include "base/portable/FixedText.h"

#include <cwchar>

#include "base/portable/Utf8.h"

namespace base {

size_t utf16CutLength(std::wstring_view text, size_t maxUnits) {
  if (text.size() <= maxUnits) return text.size();
  size_t cut = maxUnits;
  // Example: maxUnits 3 with a high surrogate at text[2] returns 2.
  const wchar_t last = cut > 0 ? text[cut - 1] : 0;
  if (last >= 0xD800 && last <= 0xDBFF) --cut;  // its low half would be left behind
  return cut;
}

void copyToField(wchar_t* field, size_t size, std::wstring_view text) {
  if (size == 0) return;
  text = untilNul(text);
  const size_t units = utf16CutLength(text, size - 1);
  wmemcpy(field, text.data(), units);
  field[units] = L'\0';
}

}  // namespace base
