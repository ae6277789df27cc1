// The rows of the line list: the column styles from the list's userdata, a new row for
// each listed line, and the texts of a row drawn again when its delay was measured or its
// selection changed.
#include "ui/VpnView.h"

#include "core/portable/ServerRecord.h"
#include "ui/portable/ServerRowText.h"
#include "windowkit/KitResources.h"
#include "windowkit/ProgressUI.h"
#include "windowkit/portable/Markup.h"

namespace ui {

namespace {

constexpr wchar_t ROW_NAME[] = L"VpnSvrItem";
// loadListStyles only asks whether this skin file loads; the answer, skinHasPrgR, feeds the row
// layout and the choice of bar image.
constexpr wchar_t LARGE_BAR_IMAGE[] = L"prg_r.png";

RECT toRect(const CellRect& cell) { return RECT{cell.left, cell.top, cell.right, cell.bottom}; }

RowLine rowLineOf(const core::ServerRecord& record) {
  return RowLine{record.area, record.name, record.digest, record.latency, record.load};
}

std::wstring escape(std::wstring_view text) { return windowkit::escapeMarkup(text); }

// Text stays vertically centred on one line; extraStyle adds flags such as DT_END_ELLIPSIS, and
// the padding comes from the alignment's insets.
void align(windowkit::CLabelUI& label, const TextAlignment& alignment, UINT extraStyle = 0) {
  const UINT horizontal = alignment.centred ? DT_CENTER : DT_LEFT;
  label.setTextStyle(horizontal | DT_VCENTER | DT_SINGLELINE | extraStyle);
  label.setTextPadding(toRect(alignment.insets));
}

// A missing label or a cell whose text was not set is left untouched; a zero colour keeps the
// label's current colour.
void setCell(windowkit::CLabelUI* label, const CellText& cell) {
  if (!label || !cell.set) return;
  if (cell.colour) label->setTextColor(cell.colour);
  label->setText(cell.text);
}

// Floating cells are placed by setFloatPos from the computed layout, not by the row's own layout.
windowkit::CLabelUI* newCell(const wchar_t* name, int font) {
  auto* label = new windowkit::CLabelUI;
  label->setName(name);
  label->setFloat(true);
  label->setFont(font);
  return label;
}

// A null row, a missing child or a child of another type gives null, which setCell ignores.
template <typename Control>
Control* childNamed(windowkit::CControlUI* row, const wchar_t* name) {
  return dynamic_cast<Control*>(row ? row->findSubControl(name) : nullptr);
}

}  // namespace

// Each column's visibility, width and tag come from its header label; a missing label leaves that
// column at its defaults.
HeaderColumns CVpnView::headerColumns() const {
  HeaderColumns columns{};
  for (size_t i = 0; i < COLUMN_COUNT; ++i) {
    windowkit::CControlUI* item = headerLabels[i];
    if (!item) continue;
    columns[i].visible = item->isVisible();
    // Before the first layout the item has only the width the skin gives it.
    columns[i].width = item->getWidth() > 0 ? item->getWidth() : item->getFixedWidth();
    columns[i].tag = static_cast<int32_t>(item->getTag());
  }
  return columns;
}

// The header takes no mouse input, so its columns cannot be clicked or resized from the list.
void CVpnView::loadListStyles() {
  if (listHeader) {
    listHeader->setMouseEnabled(false);
    listHeader->setMouseChildEnabled(false);
  }
  std::string bytes;
  // The file's bytes are dropped; only whether it loads matters, and it must be known before any
  // row is built.
  skinHasPrgR = windowkit::loadSkinFile(LARGE_BAR_IMAGE, bytes);
  if (serverList) readListStyles(rowStyles, serverList->getUserData());
}

// The row is made whole before it joins the list: a row joining the list lays out the list
// alone, while a change to a row already in it lays out the whole window.
void CVpnView::buildServerRow(const core::ServerRecord& record) {
  auto* row = new windowkit::CListContainerElementUI;
  row->setName(ROW_NAME);
  row->setFixedHeight(ROW_HEIGHT);
  // The record id in the userdata is what links a row back to its line.
  row->setUserData(record.id);
  // The cells take no mouse input, so clicks land on the row itself.
  row->setMouseChildEnabled(false);
  row->setMouseEnabled(true);

  const int font = serverList->getItemFont();
  // Positions are computed from the header as it is now; rows built before a header change keep
  // their old cells.
  const RowLayout layout = layoutServerRow(headerColumns(), skinHasPrgR, rowStyles.loadBarOn);
  const RowTexts texts = buildRowTexts(rowLineOf(record), rowStyles, layout.shown, escape);

  windowkit::CLabelUI* icon = newCell(L"__icon", font);
  icon->setShowHtml(true);
  icon->setTextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  row->addAt(icon, 0);
  windowkit::CLabelUI* name = newCell(L"__name", font);
  row->addAt(name, 1);
  windowkit::CLabelUI* digest = newCell(L"__digest", font);
  row->addAt(digest, 2);
  windowkit::CLabelUI* delay = newCell(L"__delay", font);
  row->addAt(delay, 3);
  // The load column nests the bar and its label in one container placed as a single cell.
  auto* load = new windowkit::CHorizontalLayoutUI;
  load->setName(L"__load");
  auto* bar = new windowkit::CProgressUI;
  bar->setName(L"__load_g");
  bar->setFloat(true);
  load->add(bar);
  windowkit::CLabelUI* loadText = newCell(L"__load_v", font);
  load->add(loadText);
  row->addAt(load, 4);

  // A hidden column's cell gets no position, but setCell still gives it its text.
  if (layout.shown[COLUMN_ICON]) icon->setFloatPos(toRect(layout.cells[COLUMN_ICON]));
  setCell(icon, texts.icon);
  if (layout.shown[COLUMN_LINE]) {
    name->setShowHtml(texts.name.markup);
    name->setFloatPos(toRect(layout.cells[COLUMN_LINE]));
    align(*name, layout.nameAlignment);
  }
  setCell(name, texts.name);
  if (layout.shown[COLUMN_DESC]) {
    digest->setFloatPos(toRect(layout.cells[COLUMN_DESC]));
    align(*digest, layout.descAlignment, DT_END_ELLIPSIS);
    // The full digest goes into the tooltip because the shown text may be cut with an ellipsis.
    digest->setToolTip(texts.digest.text);
  }
  setCell(digest, texts.digest);
  if (layout.shown[COLUMN_DELAY]) {
    delay->setShowHtml(texts.delay.markup);
    delay->setFloatPos(toRect(layout.cells[COLUMN_DELAY]));
    align(*delay, layout.delayAlignment);
  }
  setCell(delay, texts.delay);
  if (layout.shown[COLUMN_LOAD]) {
    load->setFloat(true);
    load->setFloatPos(toRect(layout.cells[COLUMN_LOAD]));
    bar->setFloatPos(toRect(layout.loadBar));
    loadText->setFloatPos(toRect(layout.loadLabel));
    if (layout.loadLabelAligned) align(*loadText, layout.loadLabelAlignment);
    bar->setForeImage(loadBarImage(record.load, skinHasPrgR));
    bar->setMaxValue(LOAD_BAR_MAX);
    loadText->setShowHtml(texts.loadLabel.markup);
    setCell(loadText, texts.loadLabel);
    // Without barSet the bar keeps its starting value.
    if (texts.barSet) bar->setValue(texts.barValue);
  }
  // A row the list refuses gets no entry in rowIndexById_.
  if (!serverList->add(row)) return;
  // The row was added last, so its index is the count less one: 3 once the list holds 4 rows.
  rowIndexById_.emplace(record.id, serverList->getCount() - 1);
}

// Only texts, colours and the bar value change here, so the shown columns suffice and no cell
// moves; the selection is passed on to the text builder.
void CVpnView::renderServerRow(windowkit::CControlUI* row, const core::ServerRecord& record, bool selected) {
  const ShownColumns shown = shownColumns(headerColumns());
  const RowTexts texts = renderRowTexts(rowLineOf(record), rowStyles, shown, selected, escape);
  setCell(childNamed<windowkit::CLabelUI>(row, L"__icon"), texts.icon);
  setCell(childNamed<windowkit::CLabelUI>(row, L"__name"), texts.name);
  setCell(childNamed<windowkit::CLabelUI>(row, L"__digest"), texts.digest);
  setCell(childNamed<windowkit::CLabelUI>(row, L"__delay"), texts.delay);
  setCell(childNamed<windowkit::CLabelUI>(row, L"__load_v"), texts.loadLabel);
  // The bar is touched only when the texts set a value.
  if (texts.barSet) {
    if (auto* bar = childNamed<windowkit::CProgressUI>(row, L"__load_g")) bar->setValue(texts.barValue);
  }
}

}  // namespace ui
