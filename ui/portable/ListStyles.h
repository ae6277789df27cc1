#pragma once
// The line list's six column styles and its load-bar flag, read from the userdata of
// "list_servers": pieces separated by ";", each a key and a value, keys in either case.
#include <array>
#include <cstdint>
#include <string_view>

#include "ui/portable/TextStyle.h"

namespace ui {

enum StyleSlot : size_t {
  STYLE_ICON,
  STYLE_LINE,
  STYLE_DESC,
  STYLE_DELAY,
  STYLE_LOAD,
  STYLE_SELECTED,
  STYLE_COUNT,
};

struct RowStyles {
  std::array<TextStyle, STYLE_COUNT> styles;  // all unset at start
  bool loadBarOn = false;                     // a load cell shows its bar
};

// Applies the userdata: "iconts:", "linets:", "descts:", "delayts:" and "loadts:" give a
// style text; "selts:" too, after which the top byte of the selected colour is cleared;
// "loadprog:" turns the bar on unless the character after the colon is "0". Other pieces
// are skipped; a key that is absent leaves its style as it was.
void readListStyles(RowStyles& styles, std::wstring_view userdata);

}  // namespace ui
