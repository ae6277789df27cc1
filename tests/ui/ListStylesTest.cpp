// The line list's style language: style texts and the list's userdata.
#include <gtest/gtest.h>

#include <ostream>

#include "base/portable/Utf8.h"
#include "ui/portable/ListStyles.h"

namespace ui {
// Failure messages show a style's fields.
static void PrintTo(const TextStyle& s, std::ostream* out) {
  *out << std::hex << "{colour 0x" << s.colour << std::dec << ", italic " << s.italic
       << ", bold " << s.bold << ", font " << s.font << "}";
}
}  // namespace ui

namespace {

using namespace ui;

// Builds an expected style in the field order colour, italic, bold, font. The empty text's case
// shows that a style nothing has touched is colour 0, both flags off and font -1.
TextStyle style(uint32_t colour, bool italic, bool bold, int32_t font) {
  return TextStyle{colour, italic, bold, font};
}

// Each item is a letter in either case followed by its value, and the next letter that cannot
// belong to the value ends it. For example, "c12i1" gives colour 0x12 and italic, because "i" is
// no hex digit, while in "cab" both letters are hex and belong to the colour.
TEST(TextStyle, StyleTextItems) {
  struct Case {
    const wchar_t* text;
    TextStyle expected;
  };
  // Colours read as hexadecimal with an optional 0x. "c-1" negates 1 and wraps to 0xFFFFFFFF, and
  // "c1ffffffff0" needs more than 32 bits, so it stays at the largest value. "i" is on unless
  // followed by 0. "b" turns on for any next character, even "0", and stays off only as the text's
  // last character.
  const Case cases[] = {
      {L"", style(0, false, false, -1)},
      {L"c00FF00", style(0x00FF00, false, false, -1)},
      {L"c0x00FF00", style(0x00FF00, false, false, -1)},
      {L"CFF00AFFF", style(0xFF00AFFF, false, false, -1)},
      {L"c ff", style(0xFF, false, false, -1)},              // leading blanks
      {L"c-1", style(0xFFFFFFFF, false, false, -1)},         // a minus negates
      {L"c1ffffffff0", style(0xFFFFFFFF, false, false, -1)},  // beyond 32 bits: the largest
      {L"cz,b1", style(0, false, true, -1)},                 // no digits: 0, the letter only
      {L"f2", style(0, false, false, 2)},
      {L"F12", style(0, false, false, 12)},
      {L"f,i1", style(0, true, false, 0)},
      {L"f-1", style(0, false, false, -1)},
      {L"i0", style(0, false, false, -1)},
      {L"i1", style(0, true, false, -1)},
      {L"ix", style(0, true, false, -1)},
      {L"i", style(0, true, false, -1)},  // a last "i" is complete and on
      {L"b0", style(0, false, true, -1)},  // any character after "b" turns it on
      {L"B1", style(0, false, true, -1)},
      {L"b", style(0, false, false, -1)},  // a last "b" leaves bold off
      {L"b,x", style(0, false, true, -1)},
      {L"x,y;b1", style(0, false, true, -1)},
      {L"i0,b1,f3,c10", style(0x10, false, true, 3)},
      {L"I1B1F2C1A", style(0x1A, true, true, 2)},
      {L"c12i1", style(0x12, true, false, -1)},
      {L"cab", style(0xAB, false, false, -1)},  // hexadecimal letters belong to the colour
  };
  for (const Case& c : cases) {
    // A default TextStyle starts every case from the same unset style, so a case shows only what
    // its own items set.
    TextStyle parsed;
    parseTextStyle(parsed, c.text);
    EXPECT_EQ(parsed, c.expected) << "text: " << base::utf16ToUtf8(c.text);
  }
}

// Parsing writes only the items its text names, so styles can be layered: "c456" replaces just the
// colour, and "zz" holds no known letter and changes nothing.
TEST(TextStyle, ItemsNotInTheTextLeaveTheStyleAsItWas) {
  TextStyle parsed = style(0x123, true, true, 4);
  parseTextStyle(parsed, L"c456");
  EXPECT_EQ(parsed, style(0x456, true, true, 4));
  parseTextStyle(parsed, L"zz");
  EXPECT_EQ(parsed, style(0x456, true, true, 4));
}

// The userdata is semicolon-separated key:style pieces plus the loadprog flag. The selected slot
// drops the top byte of CFF239816 and keeps 0x239816, while every other slot keeps its 0xFF top
// byte.
TEST(ListStyles, ShippedUserdataGivesItsColoursAndTheBar) {
  RowStyles styles;
  readListStyles(styles, L"iconts:CFF000000;linets:CFF00AFFF;descts:CFF000000;"
                         L"delayts:CFF00AFFF;loadts:CFF000000;selts:CFF239816;loadprog:1");
  EXPECT_EQ(styles.styles[STYLE_ICON], style(0xFF000000, false, false, -1));
  EXPECT_EQ(styles.styles[STYLE_LINE], style(0xFF00AFFF, false, false, -1));
  EXPECT_EQ(styles.styles[STYLE_DESC], style(0xFF000000, false, false, -1));
  EXPECT_EQ(styles.styles[STYLE_DELAY], style(0xFF00AFFF, false, false, -1));
  EXPECT_EQ(styles.styles[STYLE_LOAD], style(0xFF000000, false, false, -1));
  EXPECT_EQ(styles.styles[STYLE_SELECTED], style(0x239816, false, false, -1));
  EXPECT_TRUE(styles.loadBarOn);
}

// Each case reads into fresh RowStyles. The absent-key and skipped-piece cases therefore check
// that a slot no piece names stays at the default style and that the bar stays off.
TEST(ListStyles, KeysPiecesAndTheBarFlag) {
  struct Case {
    const char* name;
    const wchar_t* userdata;
    StyleSlot slot;
    TextStyle expected;
    bool loadBarOn;
  };
  // Keys match in any case, but only at a piece's start and only with their colon. loadprog turns
  // the bar on with 1 and even with nothing after its colon, off with 0, and a later piece
  // overrides an earlier one. In selts, "cff000000" loses its top byte and leaves 0, the same as
  // no colour.
  const Case cases[] = {
      {"keys in any case", L"LineTS:b1;LOADPROG:1", STYLE_LINE, style(0, false, true, -1), true},
      {"bar with nothing after the colon", L"loadprog:", STYLE_LOAD, style(0, false, false, -1),
       true},
      {"bar off", L"loadprog:0;loadts:i1", STYLE_LOAD, style(0, true, false, -1), false},
      {"later piece wins", L"loadprog:0;loadprog:1", STYLE_LOAD, style(0, false, false, -1),
       true},
      {"selected colour loses its top byte", L"selts:c12345678,b1", STYLE_SELECTED,
       style(0x345678, false, true, -1), false},
      {"black selected colour is unset", L"selts:cff000000", STYLE_SELECTED,
       style(0, false, false, -1), false},
      {"empty and unknown pieces skipped", L";;foo:c1;delayts:c2;;", STYLE_DELAY,
       style(2, false, false, -1), false},
      {"key without its colon", L"linets c5;descts:c6", STYLE_LINE, style(0, false, false, -1),
       false},
      {"key not at the piece's start", L" linets:c5", STYLE_LINE, style(0, false, false, -1),
       false},
      {"absent key", L"iconts:c1", STYLE_DESC, style(0, false, false, -1), false},
  };
  for (const Case& c : cases) {
    RowStyles styles;
    readListStyles(styles, c.userdata);
    EXPECT_EQ(styles.styles[c.slot], c.expected) << c.name;
    EXPECT_EQ(styles.loadBarOn, c.loadBarOn) << c.name;
  }
}

// A second read changes only the slots and the flag that its text names. The line colour 1 and the
// bar set by the first read survive a userdata that names only descts.
TEST(ListStyles, ReadingAgainKeepsWhatTheNewUserdataDoesNotName) {
  RowStyles styles;
  readListStyles(styles, L"linets:c1;loadprog:1");
  readListStyles(styles, L"descts:c2");
  EXPECT_EQ(styles.styles[STYLE_LINE].colour, 1u);
  EXPECT_EQ(styles.styles[STYLE_DESC].colour, 2u);
  EXPECT_TRUE(styles.loadBarOn);
}

}  // namespace
