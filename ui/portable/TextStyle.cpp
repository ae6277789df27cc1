/*
 * Walks a style text one character at a time and changes only the fields whose letters appear.
 */
#include "ui/portable/TextStyle.h"

#include "base/portable/AsciiCase.h"
#include "ui/portable/NumberText.h"

namespace ui {

void parseTextStyle(TextStyle& style, std::wstring_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const wchar_t letter = base::asciiLower(text[i]);
    const bool hasNext = i + 1 < text.size();
    if (letter == L'c' || letter == L'f') {
      // 'c' reads a hexadecimal number and 'f' a decimal one. With no digits, read.value is 0, so
      // "c" alone sets the colour to 0.
      const NumberRead read = readUnsigned(text, i + 1, letter == L'c' ? 16 : 10);
      if (letter == L'c') {
        style.colour = read.value;
      } else {
        style.font = static_cast<int32_t>(read.value);
      }
      // Resumes after the digits, else just past the letter. Commas fall into the final branch.
      i = read.digits ? read.end : i + 1;
    } else if (letter == L'i') {
      style.italic = !hasNext || text[i + 1] != L'0';
      // 'i' and 'b' each consume one flag character: "i0,b1" turns italic off and bold on.
      i += 2;
    } else if (letter == L'b') {
      style.bold = hasNext;
      i += 2;
    } else {
      ++i;
    }
  }
}

}  // namespace ui
