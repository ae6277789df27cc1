/*
 * Splits list userdata on semicolons and hands each non-empty piece to applyPiece. applyPiece
 * matches the piece's key prefix in either case and applies the rest to a slot of RowStyles, or
 * sets the load-bar flag. Pieces change the styles in place, so a later piece with the same key is
 * applied on top of an earlier one.
 */
#include "ui/portable/ListStyles.h"

#include "base/portable/AsciiCase.h"

namespace ui {

namespace {

using base::startsWithNoCase;

struct StyleKey {
  std::wstring_view key;
  StyleSlot slot;
};

// In the order they are tried.
constexpr StyleKey STYLE_KEYS[] = {
    {L"iconts:", STYLE_ICON},   {L"linets:", STYLE_LINE}, {L"descts:", STYLE_DESC},
    {L"delayts:", STYLE_DELAY}, {L"loadts:", STYLE_LOAD},
};
constexpr std::wstring_view LOAD_BAR_KEY = L"loadprog:";
constexpr std::wstring_view SELECTED_KEY = L"selts:";

void applyPiece(RowStyles& styles, std::wstring_view piece) {
  for (const StyleKey& key : STYLE_KEYS) {
    if (startsWithNoCase(piece, key.key)) {
      parseTextStyle(styles.styles[key.slot], piece.substr(key.key.size()));
      return;
    }
  }
  if (startsWithNoCase(piece, LOAD_BAR_KEY)) {
    // Only the first character after the colon is looked at: "loadprog:" alone or "loadprog:1"
    // turns the bar on, while "loadprog:0x" turns it off.
    styles.loadBarOn = piece.size() == LOAD_BAR_KEY.size() || piece[LOAD_BAR_KEY.size()] != L'0';
  } else if (startsWithNoCase(piece, SELECTED_KEY)) {
    TextStyle& selected = styles.styles[STYLE_SELECTED];
    parseTextStyle(selected, piece.substr(SELECTED_KEY.size()));
    // The selected colour goes into markup as "#rrggbb": no alpha byte.
    selected.colour &= 0x00FFFFFFu;
  }
}

}  // namespace

void readListStyles(RowStyles& styles, std::wstring_view userdata) {
  size_t start = 0;
  // The bound is <= so that a last piece with no ';' after it is still read. For "a;b" the loop
  // reads "a", sets start to 2, reads "b" up to the end, and stops once start is 4.
  while (start <= userdata.size()) {
    size_t end = userdata.find(L';', start);
    if (end == std::wstring_view::npos) end = userdata.size();
    // Empty pieces, as from ";;" or a trailing ';', are passed over.
    if (end > start) applyPiece(styles, userdata.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace ui
