// Line-list rows: where the cells go, the bar images, and the texts with their markup,
// outside texts escaped.
#include <gtest/gtest.h>

#include "base/portable/Utf8.h"
#include "ui/portable/ServerRowText.h"

namespace {

using namespace ui;

// A stand-in for the kit's escape: the characters its markup reads, as entities.
std::wstring escapeStandIn(std::wstring_view text) {
  // Escapes exactly &, <, >, { and }, each to an entity, and copies every other character
  // unchanged. The OutsideTexts test shows which row texts pass through it and which do not.
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'{': out += L"&#123;"; break;
      case L'}': out += L"&#125;"; break;
      default: out += c;
    }
  }
  return out;
}

// One escape shared by every row test below.
const MarkupEscape ESCAPE = escapeStandIn;

// The shipped skin's header: widths 38, 110, 300, 90, 80, tags 0.
HeaderColumns shippedHeader() {
  // Each entry is visible, width and tag, for the icon, line, description, delay and load columns
  // in that order.
  return {{{true, 38, 0}, {true, 110, 0}, {true, 300, 0}, {true, 90, 0}, {true, 80, 0}}};
}

RowStyles shippedStyles() {
  RowStyles styles;
  readListStyles(styles, L"iconts:CFF000000;linets:CFF00AFFF;descts:CFF000000;"
                         L"delayts:CFF00AFFF;loadts:CFF000000;selts:CFF239816;loadprog:1");
  return styles;
}

// Only latency and load vary between tests. The cases below show that a latency of 0 or -1 marks a
// delay that is not yet measured.
RowLine line(int32_t latency, int32_t load) {
  return RowLine{L"香港", L"香港 01", L"fast line", latency, load};
}

std::string narrow(const std::wstring& text) { return base::utf16ToUtf8(text); }

// Cells come out as left, top, right, bottom, with a row height of 30. Each shown column starts
// where the previous shown one ended, so 38 plus 110 puts the line cell at 38..148.
TEST(ServerRowLayout, VisibleColumnsFollowTheirHeaderItemsFromTheLeft) {
  struct Case {
    const char* name;
    HeaderColumns header;
    ShownColumns shown;
    std::array<CellRect, COLUMN_COUNT> cells;
  };
  // A hidden column, or an icon item the skin lacks, gets an empty cell and takes no width. With
  // the description hidden, for example, the delay moves from 448 to 148. The shown flags follow
  // the header's visibility.
  const Case cases[] = {
      {"all shown", shippedHeader(), {true, true, true, true, true},
       {{{0, 0, 38, 30}, {38, 0, 148, 30}, {148, 0, 448, 30}, {448, 0, 538, 30},
         {538, 0, 618, 30}}}},
      {"hidden description moves delay and load left",
       {{{true, 38, 0}, {true, 110, 0}, {false, 300, 0}, {true, 90, 0}, {true, 80, 0}}},
       {true, true, false, true, true},
       {{{0, 0, 38, 30}, {38, 0, 148, 30}, {}, {148, 0, 238, 30}, {238, 0, 318, 30}}}},
      {"icon item missing from the skin",
       {{{false, 0, 0}, {true, 110, 0}, {true, 300, 0}, {true, 90, 0}, {true, 80, 0}}},
       {false, true, true, true, true},
       {{{}, {0, 0, 110, 30}, {110, 0, 410, 30}, {410, 0, 500, 30}, {500, 0, 580, 30}}}},
  };
  for (const Case& c : cases) {
    // Both layout flags are on, so the load cells do not vary here.
    const RowLayout layout = layoutServerRow(c.header, true, true);
    EXPECT_EQ(layout.shown, c.shown) << c.name;
    EXPECT_EQ(layout.cells, c.cells) << c.name;
  }
}

TEST(ServerRowLayout, HeaderTagsCentreOrIndentTheirColumns) {
  // A tag of 0 or above indents its column from the left by that amount, and a negative tag
  // centres it, -3 as well as -1. The centred description gets the fixed inset {0, 0, 10, 0}
  // rather than one taken from its tag.
  HeaderColumns header = shippedHeader();
  header[COLUMN_LINE].tag = 5;
  header[COLUMN_DESC].tag = -1;
  header[COLUMN_DELAY].tag = 12;
  const RowLayout layout = layoutServerRow(header, true, true);
  EXPECT_EQ(layout.nameAlignment, (TextAlignment{false, {5, 0, 0, 0}}));
  EXPECT_EQ(layout.descAlignment, (TextAlignment{true, {0, 0, 10, 0}}));
  EXPECT_EQ(layout.delayAlignment, (TextAlignment{false, {12, 0, 0, 0}}));
  header[COLUMN_DELAY].tag = -3;
  EXPECT_TRUE(layoutServerRow(header, true, true).delayAlignment.centred);
}

TEST(ServerRowLayout, LoadBarAndLabelBySkinImageAndBarFlag) {
  struct Case {
    bool prgR;
    bool barOn;
    CellRect bar;
    CellRect label;
    bool labelAligned;
  };
  // In the 80-wide load cell the bar takes 0..50, and its height follows the image: 7 high at y
  // 12..19 with prg_r and 10 high at y 10..20 with prg. The label then sits at 70..80 or 50..80.
  // With the bar off the label fills the whole cell, and only with both flags off is it centred.
  const Case cases[] = {
      {true, true, {0, 12, 50, 19}, {70, 0, 80, 30}, false},
      {true, false, {0, 0, 0, 0}, {0, 0, 80, 30}, false},
      {false, true, {0, 10, 50, 20}, {50, 0, 80, 30}, false},
      {false, false, {0, 0, 0, 0}, {0, 0, 80, 30}, true},
  };
  for (const Case& c : cases) {
    HeaderColumns header = shippedHeader();
    header[COLUMN_LOAD].tag = -1;
    const RowLayout layout = layoutServerRow(header, c.prgR, c.barOn);
    EXPECT_EQ(layout.loadBar, c.bar) << c.prgR << c.barOn;
    EXPECT_EQ(layout.loadLabel, c.label) << c.prgR << c.barOn;
    EXPECT_EQ(layout.loadLabelAligned, c.labelAligned) << c.prgR << c.barOn;
    EXPECT_EQ(layout.loadLabelAlignment.centred, c.labelAligned) << c.prgR << c.barOn;
  }
}

TEST(ServerRowLayout, BarImageByLoadBand) {
  struct Case {
    int32_t load;
    const wchar_t* prgR;
    const wchar_t* prg;
  };
  // Loads fall into four bands: below 40, 40..59, 60..79, and 80 and up. Each band takes a further
  // strip of the image, 7 rows down per band in prg_r.png and 5 in prg.png. A load of -5 takes the
  // first band and 250 the last.
  const Case cases[] = {
      {-5, L"file='prg_r.png' source='0,0,12,7' corner='3,3,3,3'", L"file='prg.png' source='0,0,5,5'"},
      {39, L"file='prg_r.png' source='0,0,12,7' corner='3,3,3,3'", L"file='prg.png' source='0,0,5,5'"},
      {40, L"file='prg_r.png' source='0,7,12,14' corner='3,3,3,3'", L"file='prg.png' source='0,5,5,10'"},
      {59, L"file='prg_r.png' source='0,7,12,14' corner='3,3,3,3'", L"file='prg.png' source='0,5,5,10'"},
      {60, L"file='prg_r.png' source='0,14,12,21' corner='3,3,3,3'", L"file='prg.png' source='0,10,5,15'"},
      {79, L"file='prg_r.png' source='0,14,12,21' corner='3,3,3,3'", L"file='prg.png' source='0,10,5,15'"},
      {80, L"file='prg_r.png' source='0,21,12,28' corner='3,3,3,3'", L"file='prg.png' source='0,15,5,20'"},
      {250, L"file='prg_r.png' source='0,21,12,28' corner='3,3,3,3'", L"file='prg.png' source='0,15,5,20'"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(loadBarImage(c.load, true), c.prgR) << c.load;
    EXPECT_STREQ(loadBarImage(c.load, false), c.prg) << c.load;
  }
}

TEST(ServerRowText, NewRowBeforeItsDelayIsKnown) {
  // With latency 0 the delay reads "--", the load label stays empty and the bar is set to 0, even
  // though the load is 55.
  const RowTexts row =
      buildRowTexts(line(0, 55), shippedStyles(), shownColumns(shippedHeader()), ESCAPE);
  // The icon is an image tag named after the row's first text with .png appended.
  EXPECT_EQ(narrow(row.icon.text), "<i 香港.png>");
  EXPECT_EQ(row.icon.colour, 0xFF000000u);
  EXPECT_EQ(narrow(row.name.text), "香港 01");
  EXPECT_EQ(row.name.colour, 0xFF00AFFFu);
  // The name is a markup text, while the digest is a plain label whose style travels as a colour
  // field.
  EXPECT_TRUE(row.name.markup);
  EXPECT_EQ(narrow(row.digest.text), "fast line");
  EXPECT_FALSE(row.digest.markup);
  EXPECT_EQ(narrow(row.delay.text), "--");
  EXPECT_EQ(narrow(row.loadLabel.text), "");
  EXPECT_TRUE(row.barSet);
  EXPECT_EQ(row.barValue, 0);
}

TEST(ServerRowText, NewRowWithItsStylesMarkup) {
  RowStyles styles = shippedStyles();
  // Styles nest with the font outermost, then bold, then italic, so f2, b1 and i1 give <f
  // 2><b><i>...</i></b></f>. The delay shows the latency with ms, and the load label shows the
  // load with %.
  readListStyles(styles, L"linets:i1,b1,f2;delayts:f2;loadts:b1");
  const RowTexts row = buildRowTexts(line(35, 20), styles, shownColumns(shippedHeader()), ESCAPE);
  EXPECT_EQ(narrow(row.name.text), "<f 2><b><i>香港 01</i></b></f>");
  EXPECT_EQ(narrow(row.delay.text), "<f 2>35ms</f>");
  EXPECT_EQ(narrow(row.loadLabel.text), "<b>20%</b>");
  EXPECT_EQ(row.barValue, 20);
}

TEST(ServerRowText, RowDrawnAgainSelectedOrNot) {
  RowStyles styles = shippedStyles();
  readListStyles(styles, L"linets:f2");
  const ShownColumns all = shownColumns(shippedHeader());
  // Redrawing a selected row uses only the selected style's colour and no font, even though linets
  // sets f2. The digest, being plain, gets 0x239816 as its colour field.
  const RowTexts selected = renderRowTexts(line(35, 20), styles, all, true, ESCAPE);
  EXPECT_EQ(narrow(selected.icon.text), "<i 香港.png>");
  EXPECT_EQ(narrow(selected.name.text), "<c #239816>香港 01</c>") << "no font when drawn again";
  EXPECT_EQ(narrow(selected.delay.text), "<c #239816>35ms</c>");
  EXPECT_EQ(narrow(selected.loadLabel.text), "<c #239816>20%</c>");
  EXPECT_EQ(selected.digest.colour, 0x239816u);
  EXPECT_EQ(narrow(selected.digest.text), "fast line");
  // Unselected redraws carry no markup on the name and delay, and the digest falls back to the
  // description colour.
  const RowTexts plain = renderRowTexts(line(35, 20), styles, all, false, ESCAPE);
  EXPECT_EQ(narrow(plain.name.text), "香港 01");
  EXPECT_EQ(narrow(plain.delay.text), "35ms");
  EXPECT_EQ(plain.digest.colour, 0xFF000000u);
  // A latency of -1 counts as unmeasured, like 0: "--", no load label and a zero bar, even when
  // the row is selected.
  const RowTexts unmeasured = renderRowTexts(line(-1, 20), styles, all, true, ESCAPE);
  EXPECT_EQ(narrow(unmeasured.delay.text), "--");
  EXPECT_EQ(narrow(unmeasured.loadLabel.text), "");
  EXPECT_EQ(unmeasured.barValue, 0);
}

TEST(ServerRowText, SelectedStyleAddsItalicAndBoldAroundItsColour) {
  RowStyles styles;
  // The selected style's italic wraps its colour tag, and the delay's own bold wraps outside that.
  // Colours are written in hex without leading zeros, so 0x0000ff prints as "#ff".
  readListStyles(styles, L"selts:c0000ff,i1;delayts:b1");
  const RowTexts row =
      renderRowTexts(line(7, 3), styles, shownColumns(shippedHeader()), true, ESCAPE);
  EXPECT_EQ(narrow(row.name.text), "<i><c #ff>香港 01</c></i>");
  EXPECT_EQ(narrow(row.delay.text), "<b><i><c #ff>7ms</c></i></b>");
  const RowTexts unselected =
      renderRowTexts(line(7, 3), styles, shownColumns(shippedHeader()), false, ESCAPE);
  EXPECT_EQ(narrow(unselected.name.text), "香港 01");
  // Without a descts piece the description colour stays 0, and 0 means the label keeps its own
  // colour.
  EXPECT_EQ(unselected.digest.colour, 0u) << "no colour set: the label keeps its own";
}

TEST(ServerRowText, BarValueStaysInRangeWhenBuiltAndWhenDrawn) {
  const ShownColumns all = shownColumns(shippedHeader());
  // Each pair is a load and its expected bar value, clamped to 0..100 by both builders: 150 gives
  // 100, and -5 gives 0.
  const std::pair<int32_t, int32_t> cases[] = {{150, 100}, {-5, 0}, {100, 100}, {0, 0}, {64, 64}};
  for (const auto& [load, bar] : cases) {
    EXPECT_EQ(buildRowTexts(line(9, load), shippedStyles(), all, ESCAPE).barValue, bar) << load;
    EXPECT_EQ(renderRowTexts(line(9, load), shippedStyles(), all, false, ESCAPE).barValue, bar)
        << load;
  }
}

TEST(ServerRowText, OutsideTextsCannotBecomeMarkup) {
  RowStyles styles = shippedStyles();
  readListStyles(styles, L"linets:b1");
  // All three texts hold markup characters. The icon and name texts are escaped before being
  // wrapped in tags, while the digest is not escaped because it is never read as markup.
  RowLine hostile{L"x> <b", L"<b>x</b>", L"<b>y</b>{c #ff0000}", 5, 5};
  const ShownColumns all = shownColumns(shippedHeader());
  const RowTexts built = buildRowTexts(hostile, styles, all, ESCAPE);
  EXPECT_EQ(narrow(built.icon.text), "<i x&gt; &lt;b.png>");
  EXPECT_EQ(narrow(built.name.text), "<b>&lt;b&gt;x&lt;/b&gt;</b>");
  EXPECT_EQ(narrow(built.digest.text), "<b>y</b>{c #ff0000}") << "a plain label, as it stands";
  EXPECT_FALSE(built.digest.markup);
  // Braces are escaped as well, so a brace-form tag inside a name stays literal text within the
  // selected colour tag.
  hostile.name = L"{c #ff0000}red{/c}";
  const RowTexts drawn = renderRowTexts(hostile, styles, all, true, ESCAPE);
  EXPECT_EQ(narrow(drawn.name.text),
            "<b><c #239816>&#123;c #ff0000&#125;red&#123;/c&#125;</c></b>");
}

TEST(ServerRowText, HiddenColumnsAreLeftAlone) {
  // Hiding the description and load columns leaves their texts unset, and the bar unset too, both
  // in the first build and in a redraw; the shown columns stay set.
  HeaderColumns header = shippedHeader();
  header[COLUMN_DESC].visible = false;
  header[COLUMN_LOAD].visible = false;
  const ShownColumns shown = shownColumns(header);
  for (const RowTexts& row : {buildRowTexts(line(5, 5), shippedStyles(), shown, ESCAPE),
                              renderRowTexts(line(5, 5), shippedStyles(), shown, true, ESCAPE)}) {
    EXPECT_TRUE(row.icon.set);
    EXPECT_TRUE(row.name.set);
    EXPECT_FALSE(row.digest.set);
    EXPECT_TRUE(row.delay.set);
    EXPECT_FALSE(row.loadLabel.set);
    EXPECT_FALSE(row.barSet);
  }
}

}  // namespace
