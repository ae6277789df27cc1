#include "base/portable/AsciiCase.h"

#include <cstddef>

namespace base {

bool equalsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

bool startsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view head) {
  return text.size() >= head.size() && equalsIgnoringAsciiCase(text.substr(0, head.size()), head);
}

bool endsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view tail) {
  return text.size() >= tail.size() &&
         equalsIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace base
