/*
 * Reads the UserConfig option word: the first letter picks the base, then readDigits reads the
 * rest.
 */
#include "ui/portable/UserConfig.h"

#include "base/portable/AsciiCase.h"
#include "ui/portable/NumberText.h"

namespace ui {

namespace {

int baseOfLetter(wchar_t letter) {
  switch (base::asciiLower(letter)) {
    case L'b': return 2;
    case L'o': return 8;
    case L'd': return 10;
    case L'h': case L'x': return 16;
    default: return 0;
  }
}

}  // namespace

UserConfigWord parseUserConfig(std::wstring_view value) {
  const int letterBase = value.empty() ? 0 : baseOfLetter(value[0]);
  // With no base letter, the whole value is read in base 16 from index 0, so "ff" gives 255.
  // "b101" gives 5 and "x1f" gives 31, so the letters b and d pick a base even though they are
  // also hex digits. Blanks and signs are not accepted, and an empty value gives 0.
  const NumberRead read =
      letterBase != 0 ? readDigits(value, 1, letterBase) : readDigits(value, 0, 16);
  return UserConfigWord{read.value, read.clamped};
}

}  // namespace ui
