#pragma once
// One column's text style in the line list, and the small style language that the skin
// writes it in: "c" a hexadecimal colour, "f" a decimal font index, "i" and "b" each with
// one flag character, "," between items, letters in either case.
#include <cstdint>
#include <string_view>

namespace ui {

struct TextStyle {
  uint32_t colour = 0;  // 0xAARRGGBB as the kit takes it; 0 = unset
  bool italic = false;
  bool bold = false;
  int32_t font = -1;  // a skin font index; -1 = unset

  bool operator==(const TextStyle& other) const {
    return colour == other.colour && italic == other.italic && bold == other.bold &&
           font == other.font;
  }
};

// Applies a style text to style. Numbers are read as the C library's unsigned conversion
// reads them; a letter without digits after it gives 0. "i" is on unless its character
// is "0"; "b" is on when any character follows, "0" included. Anything else is skipped.
void parseTextStyle(TextStyle& style, std::wstring_view text);

}  // namespace ui
