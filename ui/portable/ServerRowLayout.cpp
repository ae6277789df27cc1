/*
 * Computes the geometry of a server-list row from the header items. Visible columns are laid out
 * left to right at their header widths, and the label alignments come from the header tags. The
 * load cell places its bar and label according to whether the skin has the prg_r slices and
 * whether the bar is on. The file also picks the bar image by load band and clamps the bar's
 * value.
 */
#include "ui/portable/ServerRowLayout.h"

namespace ui {

namespace {

constexpr int32_t DESC_RIGHT_INSET = 10;
constexpr int32_t BAR_WIDTH = 50;
constexpr int32_t PRG_R_LABEL_LEFT = 70;
constexpr int32_t PRG_LABEL_RIGHT = 80;

// A negative tag centres the text with no left inset; any other tag is the left inset. Tag 8 with
// right inset 10 gives insets {8,0,10,0}; tag -1 gives centred with {0,0,10,0}.
TextAlignment alignmentFromTag(int32_t tag, int32_t rightInset) {
  TextAlignment alignment;
  alignment.centred = tag < 0;
  alignment.insets = {tag < 0 ? 0 : tag, 0, rightInset, 0};
  return alignment;
}

// The band indexes the four image slices: 39 gives 0, 40 gives 1, 79 gives 2, and 80 or more gives
// 3. Negative loads fall into band 0.
int32_t loadBand(int32_t load) {
  if (load < 40) return 0;
  if (load < 60) return 1;
  if (load < 80) return 2;
  return 3;
}

}  // namespace

ShownColumns shownColumns(const HeaderColumns& header) {
  ShownColumns shown{};
  for (size_t i = 0; i < COLUMN_COUNT; ++i) shown[i] = header[i].visible;
  return shown;
}

RowLayout layoutServerRow(const HeaderColumns& header, bool skinHasPrgR, bool loadBarOn) {
  RowLayout layout;
  layout.shown = shownColumns(header);
  int32_t x = 0;
  for (size_t i = 0; i < COLUMN_COUNT; ++i) {
    if (!layout.shown[i]) continue;
    // Hidden columns take no width and keep an all-zero rect. With widths 30 and 100 and the first
    // hidden, the second spans 0..100.
    layout.cells[i] = {x, 0, x + header[i].width, ROW_HEIGHT};
    x += header[i].width;
  }
  layout.nameAlignment = alignmentFromTag(header[COLUMN_LINE].tag, 0);
  layout.descAlignment = alignmentFromTag(header[COLUMN_DESC].tag, DESC_RIGHT_INSET);
  layout.delayAlignment = alignmentFromTag(header[COLUMN_DELAY].tag, 0);
  const int32_t loadWidth = header[COLUMN_LOAD].width;
  if (skinHasPrgR) {
    // With prg_r the bar sits at y 12..19, and the label starts at x 70 and reaches the load
    // column's width. Without the bar, the label starts at 0.
    layout.loadBar = loadBarOn ? CellRect{0, 12, BAR_WIDTH, 19} : CellRect{};
    layout.loadLabel = {loadBarOn ? PRG_R_LABEL_LEFT : 0, 0, loadWidth, ROW_HEIGHT};
  } else {
    layout.loadBar = loadBarOn ? CellRect{0, 10, BAR_WIDTH, 20} : CellRect{};
    // Without prg_r the label's right edge is fixed at 80, whatever the load column's width.
    layout.loadLabel = {loadBarOn ? BAR_WIDTH : 0, 0, PRG_LABEL_RIGHT, ROW_HEIGHT};
    // Only a label with no bar, in the branch without prg_r, follows lh_load's tag. In every other
    // case loadLabelAlignment keeps its defaults.
    layout.loadLabelAligned = !loadBarOn;
    if (!loadBarOn) layout.loadLabelAlignment = alignmentFromTag(header[COLUMN_LOAD].tag, 0);
  }
  return layout;
}

const wchar_t* loadBarImage(int32_t load, bool skinHasPrgR) {
  static const wchar_t* const PRG_R_IMAGES[] = {
      L"file='prg_r.png' source='0,0,12,7' corner='3,3,3,3'",
      L"file='prg_r.png' source='0,7,12,14' corner='3,3,3,3'",
      L"file='prg_r.png' source='0,14,12,21' corner='3,3,3,3'",
      L"file='prg_r.png' source='0,21,12,28' corner='3,3,3,3'",
  };
  static const wchar_t* const PRG_IMAGES[] = {
      L"file='prg.png' source='0,0,5,5'",
      L"file='prg.png' source='0,5,5,10'",
      L"file='prg.png' source='0,10,5,15'",
      L"file='prg.png' source='0,15,5,20'",
  };
  const int32_t band = loadBand(load);
  // The band is always 0..3, so both four-entry tables are indexed in range.
  return skinHasPrgR ? PRG_R_IMAGES[band] : PRG_IMAGES[band];
}

int32_t loadBarValue(int32_t load) {
  // Clamps to 0..LOAD_BAR_MAX: -5 gives 0 and 130 gives 100.
  if (load < 0) return 0;
  return load > LOAD_BAR_MAX ? LOAD_BAR_MAX : load;
}

}  // namespace ui
