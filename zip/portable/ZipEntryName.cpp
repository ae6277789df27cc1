#include "zip/portable/ZipEntryName.h"

namespace zip {
namespace {

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Windows drops trailing dots and spaces from path parts, so ".. " or "..." can act
// as ".."; a part made only of dots and spaces with two dots or more is refused.
bool climbsUp(std::wstring_view part) {
  std::size_t dots = 0;
  for (wchar_t c : part) {
    if (c == L'.') {
      ++dots;
    } else if (c != L' ') {
      return false;
    }
  }
  return dots >= 2;
}

}  // namespace

bool isSafeEntryName(std::wstring_view name, std::size_t prefixLength) {
  if (name.empty() || isSeparator(name[0])) return false;
  if (name.size() >= 2 && name[1] == L':') return false;
  if (prefixLength > PATH_MAX_CHARS || name.size() > PATH_MAX_CHARS - prefixLength) {
    return false;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    if (climbsUp(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace zip
