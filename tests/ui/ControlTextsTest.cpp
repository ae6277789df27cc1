// The skin's option word and the per-state texts of buttons and options.
#include <gtest/gtest.h>

#include "base/portable/Utf8.h"
#include "ui/portable/StateText.h"
#include "ui/portable/UserConfig.h"

namespace {

using namespace ui;

// A leading letter sets the base: x or h for hex, b for binary, o for octal, d for decimal, in
// either case; with no letter the digits are hex, so "12" is 18. Reading stops at the first digit
// the base lacks: "O18" gives 1 and "12g5" gives 0x12. A lone or unknown letter, a leading space
// or a minus gives 0. Values above 0xFFFFFFFF saturate and set clamped, while 0xFFFFFFFF itself is
// not clamped.
TEST(UserConfig, LetterPicksTheBaseOfTheDigitsAfterIt) {
  struct Case {
    const wchar_t* value;
    uint32_t word;
    bool clamped;
  };
  const Case cases[] = {
      {L"x1f", 31, false},        {L"X1F", 31, false},        {L"h1F", 31, false},
      {L"H1f", 31, false},        {L"b101", 5, false},        {L"B101", 5, false},
      {L"o17", 15, false},        {L"O18", 1, false},         {L"d12", 12, false},
      {L"12", 18, false},         {L"0", 0, false},           {L"", 0, false},
      {L"x", 0, false},           {L"bz", 0, false},          {L"q1", 0, false},
      {L"12g5", 0x12, false},     {L" 5", 0, false},          {L"-1", 0, false},
      {L"d4294967295", 0xFFFFFFFF, false},
      {L"d4294967296", 0xFFFFFFFF, true},
      {L"x1ffffffff", 0xFFFFFFFF, true},
      {L"b111111111111111111111111111111111", 0xFFFFFFFF, true},
      {L"ffffffff", 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    const UserConfigWord parsed = parseUserConfig(c.value);
    EXPECT_EQ(parsed.word, c.word) << base::utf16ToUtf8(c.value);
    EXPECT_EQ(parsed.clamped, c.clamped) << base::utf16ToUtf8(c.value);
  }
}

// Names match exactly and case-sensitively, and "selectedtext" exists only for options.
TEST(StateText, AttributesByExactName) {
  struct Case {
    const wchar_t* name;
    bool isOption;
    std::optional<StateTextSlot> slot;
  };
  const Case cases[] = {
      {L"normaltext", false, TEXT_NORMAL},   {L"hottext", false, TEXT_HOT},
      {L"pushedtext", true, TEXT_PUSHED},    {L"focusedtext", false, TEXT_FOCUSED},
      {L"disabledtext", true, TEXT_DISABLED}, {L"selectedtext", true, TEXT_SELECTED},
      {L"selectedtext", false, std::nullopt}, {L"HotText", false, std::nullopt},
      {L"text", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stateTextAttribute(c.name, c.isOption), c.slot) << base::utf16ToUtf8(c.name);
  }
}

// The first colour is used for normal text and the second for disabled text when the control sets
// none.
constexpr DefaultTextColours DEFAULTS{0xFF000001, 0xFF000002};

// One text for each slot in StateTexts order: normal, hot, pushed, focused, disabled, selected.
StateTexts allTexts() { return {L"normal", L"hot", L"pushed", L"focused", L"disabled", L"selected"}; }

// TextColours are listed in another order: normal, disabled, hot, pushed, focused, selected; 0
// means unset. ControlTextState lists enabled, hot, pushed, focused and selected.
struct PaintCase {
  const char* name;
  std::wstring plain;
  StateTexts texts;
  TextColours colours;
  ControlTextState state;
  bool draw;
  std::wstring text;
  uint32_t colour;
};

void expectPaint(const PaintCase& c, const TextToDraw& paint) {
  EXPECT_EQ(paint.draw, c.draw) << c.name;
  EXPECT_EQ(base::utf16ToUtf8(paint.text), base::utf16ToUtf8(c.text)) << c.name;
  EXPECT_EQ(paint.colour, c.colour) << c.name;
}

// A state's text replaces the plain text only when that state's colour is set: hot text without a
// hot colour stays "go" in colour 10. Pushed wins over hot. A disabled button without its own
// colour is drawn in the default disabled colour. An empty plain text draws nothing with colour 0,
// and the normal text never replaces the plain one.
TEST(StateText, ButtonPaint) {
  const StateTexts none{};
  const PaintCase cases[] = {
      {"plain, default colour", L"go", none, {}, {}, true, L"go", 0xFF000001},
      {"hot text without hot colour", L"go", allTexts(), {10}, {true, true}, true, L"go", 10},
      {"hot text with hot colour", L"go", allTexts(), {10, 0, 30}, {true, true}, true, L"hot", 30},
      {"hot colour without hot text", L"go", none, {10, 0, 30}, {true, true}, true, L"go", 30},
      {"pushed wins over hot", L"go", allTexts(), {10, 0, 30, 40}, {true, true, true}, true,
       L"pushed", 40},
      {"focused", L"go", allTexts(), {10, 0, 0, 0, 50}, {true, false, false, true}, true,
       L"focused", 50},
      {"disabled with its text", L"go", allTexts(), {10, 20}, {false}, true, L"disabled", 20},
      {"disabled without its text: plain in the disabled colour", L"go", none, {10}, {false},
       true, L"go", 0xFF000002},
      {"empty plain text draws nothing", L"", allTexts(), {10, 20, 30}, {true, true}, false, L"",
       0},
      {"normal text is not drawn on its own", L"go", allTexts(), {}, {}, true, L"go", 0xFF000001},
  };
  for (const PaintCase& c : cases) {
    expectPaint(c, chooseButtonText(c.plain, c.texts, c.colours, c.state, DEFAULTS));
  }
}

// An unselected option ignores pushed. When selected, the selected colour overrides hot or pushed
// while their texts still show, and hot without a hot text falls back to the selected text. The
// disabled colour wins over the selected one. Selected with nothing set falls back to the plain
// text in the normal colour.
TEST(StateText, OptionPaint) {
  const StateTexts none{};
  StateTexts noSelected = allTexts();
  noSelected[TEXT_SELECTED].clear();
  StateTexts noHot = allTexts();
  noHot[TEXT_HOT].clear();
  const PaintCase cases[] = {
      {"unselected is never pushed", L"go", allTexts(), {10, 0, 30, 40},
       {true, false, true, false, false}, true, L"go", 10},
      {"unselected hot", L"go", allTexts(), {10, 0, 30, 40}, {true, true, true, false, false},
       true, L"hot", 30},
      {"selected shows its selected text in the selected colour", L"go", allTexts(),
       {10, 0, 0, 0, 0, 60}, {true, false, false, false, true}, true, L"selected", 60},
      {"selected without selected text or colour", L"go", noSelected, {10},
       {true, false, false, false, true}, true, L"go", 10},
      {"selected and hot: hot text, selected colour", L"go", allTexts(), {10, 0, 30, 0, 0, 60},
       {true, true, false, false, true}, true, L"hot", 60},
      {"selected, hot without hot text: selected text", L"go", noHot, {10, 0, 30, 0, 0, 60},
       {true, true, false, false, true}, true, L"selected", 60},
      {"selected and pushed", L"go", allTexts(), {10, 0, 30, 40, 0, 60},
       {true, true, true, false, true}, true, L"pushed", 60},
      {"selected, disabled: disabled colour", L"go", noSelected, {10, 20, 0, 0, 0, 60},
       {false, false, false, false, true}, true, L"disabled", 20},
      {"selected with an empty plain text", L"", allTexts(), {10, 0, 0, 0, 0, 60},
       {true, false, false, false, true}, false, L"", 0},
      {"selected, nothing set: defaults", L"go", none, {}, {true, false, false, false, true},
       true, L"go", 0xFF000001},
  };
  for (const PaintCase& c : cases) {
    expectPaint(c, chooseOptionText(c.plain, c.texts, c.colours, c.state, DEFAULTS));
  }
}

}  // namespace
