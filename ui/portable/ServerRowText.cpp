/*
 * Turns a RowLine and the column styles into the texts and colours of a row's labels.
 * buildRowTexts is for a new row: it sets each shown label's colour from its style and wraps the
 * text in italic, bold and font markup. renderRowTexts is for a repaint: it passes colour 0 so
 * labels keep theirs, and on a selected row the selected style adds colour markup and may add
 * italic or bold. Hidden columns leave their CellText unset. A line with no measured latency shows
 * "--" for the delay, an empty load label and a zero bar.
 */
#include "ui/portable/ServerRowText.h"

namespace ui {

namespace {

constexpr wchar_t NO_DELAY_TEXT[] = L"--";

// Lower case, no leading zeros, as the kit's colour markup takes it.
std::wstring hexText(uint32_t number) {
  std::wstring text;
  do {
    // Digits are built lowest first by inserting at the front. The do-while gives "0" for 0, and
    // 0xFF0080 gives "ff0080". A value such as 0xFF gives "ff", with no padding.
    text.insert(text.begin(), L"0123456789abcdef"[number % 16]);
    number /= 16;
  } while (number != 0);
  return text;
}

std::wstring wrapped(const wchar_t* open, const std::wstring& text, const wchar_t* close) {
  return open + text + close;
}

// New rows: italic inside bold inside the font.
std::wstring builtMarkup(std::wstring text, const TextStyle& style) {
  if (style.italic) text = wrapped(L"<i>", text, L"</i>");
  if (style.bold) text = wrapped(L"<b>", text, L"</b>");
  // Wrapping order: italic innermost, then bold, then the font outermost. Italic, bold and font 2
  // on "x" give "<f 2><b><i>x</i></b></f>".
  if (style.font != -1) text = L"<f " + std::to_wstring(style.font) + L">" + text + L"</f>";
  return text;
}

// Rows drawn again: the selected colour inside italic inside bold.
std::wstring renderedMarkup(std::wstring text, const TextStyle& style, const TextStyle& selectedStyle,
                            bool selected) {
  // A selected colour of 0 counts as unset, so no colour markup is added.
  if (selected && selectedStyle.colour != 0) {
    text = L"<c #" + hexText(selectedStyle.colour) + L">" + text + L"</c>";
  }
  // Italic and bold are on when the column style asks for them, or when the row is selected and
  // the selected style does.
  if (style.italic || (selected && selectedStyle.italic)) text = wrapped(L"<i>", text, L"</i>");
  if (style.bold || (selected && selectedStyle.bold)) text = wrapped(L"<b>", text, L"</b>");
  return text;
}

CellText markupCell(std::wstring text, uint32_t colour) {
  return CellText{true, std::move(text), true, colour};
}

// The area goes through the escape like the name, because it is placed inside the image tag's
// markup.
std::wstring iconMarkup(const RowLine& line, const MarkupEscape& escape) {
  return L"<i " + escape(line.area) + L".png>";
}

// A latency of 0 or below counts as not measured, and the delay and load then show placeholders.
bool measured(const RowLine& line) { return line.latency > 0; }

std::wstring delayText(const RowLine& line) { return std::to_wstring(line.latency) + L"ms"; }

std::wstring loadText(const RowLine& line) { return std::to_wstring(line.load) + L"%"; }

}  // namespace

RowTexts buildRowTexts(const RowLine& line, const RowStyles& styles, const ShownColumns& shown,
                       const MarkupEscape& escape) {
  const auto& style = styles.styles;
  RowTexts row;
  if (shown[COLUMN_ICON]) row.icon = markupCell(iconMarkup(line, escape), style[STYLE_ICON].colour);
  if (shown[COLUMN_LINE]) {
    row.name = markupCell(builtMarkup(escape(line.name), style[STYLE_LINE]),
                          style[STYLE_LINE].colour);
  }
  // The description is plain text (markup false) and is not escaped.
  if (shown[COLUMN_DESC]) row.digest = CellText{true, line.digest, false, style[STYLE_DESC].colour};
  if (shown[COLUMN_DELAY]) {
    // An unmeasured delay shows "--", still wrapped in the delay style's markup on a new row.
    const std::wstring delay = measured(line) ? delayText(line) : NO_DELAY_TEXT;
    row.delay = markupCell(builtMarkup(delay, style[STYLE_DELAY]), style[STYLE_DELAY].colour);
  }
  if (shown[COLUMN_LOAD]) {
    // Before the delay is known the load says nothing: empty label, empty bar.
    const std::wstring load = measured(line) ? builtMarkup(loadText(line), style[STYLE_LOAD]) : L"";
    row.loadLabel = markupCell(load, style[STYLE_LOAD].colour);
    row.barSet = true;
    // The bar is set even when the load is unmeasured, so a row starts at 0.
    row.barValue = measured(line) ? loadBarValue(line.load) : 0;
  }
  return row;
}

RowTexts renderRowTexts(const RowLine& line, const RowStyles& styles, const ShownColumns& shown,
                        bool selected, const MarkupEscape& escape) {
  const auto& style = styles.styles;
  const TextStyle& selectedStyle = style[STYLE_SELECTED];
  RowTexts row;
  // Colour 0 on a repaint leaves each markup label's colour as it was built.
  if (shown[COLUMN_ICON]) row.icon = markupCell(iconMarkup(line, escape), 0);
  if (shown[COLUMN_LINE]) {
    row.name = markupCell(
        renderedMarkup(escape(line.name), style[STYLE_LINE], selectedStyle, selected), 0);
  }
  if (shown[COLUMN_DESC]) {
    // The plain description label takes the selected colour as its label colour instead of markup.
    // An unset selected colour of 0 keeps its current colour.
    const uint32_t colour = selected ? selectedStyle.colour : style[STYLE_DESC].colour;
    row.digest = CellText{true, line.digest, false, colour};
  }
  if (shown[COLUMN_DELAY]) {
    // Unlike on a new row, the "--" placeholder gets no style markup here.
    row.delay = markupCell(
        measured(line)
            ? renderedMarkup(delayText(line), style[STYLE_DELAY], selectedStyle, selected)
            : NO_DELAY_TEXT,
        0);
  }
  if (shown[COLUMN_LOAD]) {
    row.loadLabel = markupCell(
        measured(line) ? renderedMarkup(loadText(line), style[STYLE_LOAD], selectedStyle, selected)
                       : L"",
        0);
    row.barSet = true;
    row.barValue = measured(line) ? loadBarValue(line.load) : 0;
  }
  return row;
}

}  // namespace ui
