#pragma once
// Where the cells of a new line-list row go: the five columns follow the five header
// items ("lh_icon" .. "lh_load"); a visible column takes its header item's width from
// the left, a hidden one (or one the skin lacks) gets no place. A header item's tag
// aligns its column's text: negative centres it, any other value is the left inset.
#include <array>
#include <cstdint>

namespace ui {

constexpr int32_t ROW_HEIGHT = 30;
constexpr int32_t LOAD_BAR_MAX = 100;

enum Column : size_t {
  COLUMN_ICON,
  COLUMN_LINE,
  COLUMN_DESC,
  COLUMN_DELAY,
  COLUMN_LOAD,
  COLUMN_COUNT,
};

// A header item as the row reads it; one the skin lacks is not visible.
struct HeaderColumn {
  bool visible = false;
  int32_t width = 0;
  int32_t tag = 0;
};
using HeaderColumns = std::array<HeaderColumn, COLUMN_COUNT>;
using ShownColumns = std::array<bool, COLUMN_COUNT>;

ShownColumns shownColumns(const HeaderColumns& header);

struct CellRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const CellRect& other) const {
    return left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom;
  }
};

struct TextAlignment {
  bool centred = false;
  CellRect insets;  // the label's text padding
  bool operator==(const TextAlignment& other) const {
    return centred == other.centred && insets == other.insets;
  }
};

struct RowLayout {
  ShownColumns shown{};
  // The floating position of each shown cell in the row; for the load column that of
  // the layout holding the bar and its label.
  std::array<CellRect, COLUMN_COUNT> cells{};
  // The alignment of the name, description and delay labels (the icon is always
  // centred); the description also ends in an ellipsis when it does not fit.
  TextAlignment nameAlignment;
  TextAlignment descAlignment;
  TextAlignment delayAlignment;
  // Inside the load layout.
  CellRect loadBar;
  CellRect loadLabel;
  bool loadLabelAligned = false;  // only the narrow label without bar follows lh_load's tag
  TextAlignment loadLabelAlignment;
};

// skinHasPrgR: the skin archive holds "prg_r.png" (the larger bar slices).
RowLayout layoutServerRow(const HeaderColumns& header, bool skinHasPrgR, bool loadBarOn);

// The bar's fore image for the load band (below 40, 40-59, 60-79, 80 and above).
const wchar_t* loadBarImage(int32_t load, bool skinHasPrgR);

// The bar's value: the load kept within the bar's range, however the service sent it.
int32_t loadBarValue(int32_t load);

}  // namespace ui
