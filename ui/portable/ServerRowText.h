#pragma once
// The texts of a line-list row: the area's flag image, the name, the description, the
// delay and the load, each with the markup its column style asks for. Texts from the
// service (area, name) go through the kit's markup escape before they enter markup, so a
// line named "<b>x</b>" shows those characters and changes no style; the description is
// a plain label and is shown as it stands.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/portable/ListStyles.h"
#include "ui/portable/ServerRowLayout.h"

namespace ui {

// The kit's escape of outside text for its markup.
using MarkupEscape = std::function<std::wstring(std::wstring_view text)>;

// What a row shows of its line (ServerRecord.area, name, digest, latency and load).
struct RowLine {
  std::wstring area;
  std::wstring name;
  std::wstring digest;
  int32_t latency = 0;  // ms; 0 or below: not measured, or unreachable
  int32_t load = 0;     // percent
};

struct CellText {
  bool set = false;  // false: the cell is left as it is (its column is hidden)
  std::wstring text;
  bool markup = false;  // the label draws markup (set when the row is built)
  uint32_t colour = 0;  // the label's text colour to set; 0: keep the one it has
};

struct RowTexts {
  CellText icon;
  CellText name;
  CellText digest;  // also the tooltip
  CellText delay;
  CellText loadLabel;
  bool barSet = false;
  int32_t barValue = 0;
};

// buildServerRow: a new row, drawn unselected; the column styles' colours become the
// labels' text colours and their italic, bold and font become markup.
RowTexts buildRowTexts(const RowLine& line, const RowStyles& styles, const ShownColumns& shown,
                       const MarkupEscape& escape);

// renderServerRow: a row drawn again; a selected row takes the selected style's colour
// as markup, and italic or bold of either style; fonts stay as built.
RowTexts renderRowTexts(const RowLine& line, const RowStyles& styles, const ShownColumns& shown,
                        bool selected, const MarkupEscape& escape);

}  // namespace ui
