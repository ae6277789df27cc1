/*
 * Makes up line data and builds the list rows that show it. demoLine derives every field of a line
 * from its index alone. lineRow turns a line into a row of floating cells laid side by side by
 * running sums of the column widths, and picks the load bar's band from the load.
 */
#include "testtools/kitdemo/DemoSkin.h"

#include "windowkit/LabelUI.h"
#include "windowkit/ProgressUI.h"
#include "windowkit/portable/Markup.h"

namespace kitdemo {

namespace {

constexpr int ROW_HEIGHT = 30;
// The load bands of the client's bar image, 7 pixels each.
const wchar_t* const LOAD_BANDS[] = {L"0,0,12,7", L"0,7,12,14", L"0,14,12,21", L"0,21,12,28"};

windowkit::CLabelUI* cell(windowkit::CContainerUI& parent, int x0, int x1, const std::wstring& text, bool markup) {
  auto* label = new windowkit::CLabelUI;
  label->setFloat(true);
  label->setFont(1);
  label->setShowHtml(markup);
  label->setFloatPos(RECT{x0, 0, x1, ROW_HEIGHT});
  label->setTextPadding(RECT{8, 0, 10, 0});
  label->setText(text);
  parent.add(label);
  return label;
}

}  // namespace

Line demoLine(int i) {
  static const wchar_t* const AREAS[] = {L"hk", L"jp", L"us", L"sg"};
  static const wchar_t* const PLACES[] = {L"香港", L"东京", L"洛杉矶", L"新加坡"};
  int area = i % 4;
  return Line{AREAS[area], std::wstring(PLACES[area]) + L" " + std::to_wstring(i + 1) + L" 号",
              L"BGP 多线接入，适合游戏、视频与办公 · 线路 <" + std::to_wstring(i) + L"> & 备用", 18 + (i * 29) % 190,
              (i * 37) % 100};
}

windowkit::CListContainerElementUI* lineRow(const Line& line, const std::vector<int>& columnWidths) {
  auto* row = new windowkit::CListContainerElementUI;
  row->setName(L"VpnSvrItem");
  row->setFixedHeight(ROW_HEIGHT);
  row->setMouseChildEnabled(false);
  int x = 0;
  // Returns the start and end of a column and moves x past it. A column beyond the given widths
  // gets zero width: with widths 48 and 170 only, the third cell spans 218 to 218.
  auto next = [&](size_t column) {
    int from = x;
    x += column < columnWidths.size() ? columnWidths[column] : 0;
    return std::make_pair(from, x);
  };
  auto span = next(0);
  cell(*row, span.first, span.second, L"<i " + line.area + L".png>", true)
      ->setTextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  span = next(1);
  // Names come from the service: into markup only escaped.
  cell(*row, span.first, span.second, L"<b>" + windowkit::escapeMarkup(line.name) + L"</b>", true);
  span = next(2);
  // The digest holds markup characters such as "<" and "&", so it is shown as plain text, cut with
  // an ellipsis, and its full text goes in the tooltip.
  windowkit::CLabelUI* digest = cell(*row, span.first, span.second, line.digest, false);
  digest->setTextStyle(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  digest->setTextColor(0xFF5A6473);
  digest->setToolTip(line.digest);
  span = next(3);
  cell(*row, span.first, span.second, L"<c #239816>" + std::to_wstring(line.delayMs) + L"ms</c>", true);
  span = next(4);
  auto* loadCell = new windowkit::CHorizontalLayoutUI;
  loadCell->setFloat(true);
  loadCell->setFloatPos(RECT{span.first, 0, span.second, ROW_HEIGHT});
  auto* bar = new windowkit::CProgressUI;
  bar->setFloat(true);
  bar->setFloatPos(RECT{8, 12, 58, 19});
  bar->setBkColor(0xFFEEF1F6);
  bar->setForeImage(std::wstring(L"file='prg_r.png' source='") + LOAD_BANDS[std::min(line.load / 20, 3)] +
                    L"' corner='3,3,3,3'");
  bar->setValue(line.load);
  loadCell->add(bar);
  cell(*loadCell, 66, span.second - span.first, std::to_wstring(line.load) + L"%", false);
  row->add(loadCell);
  return row;
}

}  // namespace kitdemo
