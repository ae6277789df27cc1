// The skin's option word: a letter picks the base of the digits after it.
#include <gtest/gtest.h>

#include "base/portable/Utf8.h"
#include "ui/portable/UserConfig.h"

namespace {

using namespace ui;

// A leading x or h reads hex, b binary, o octal and d decimal, in either case, and with no letter
// the digits read as hex, so "12" gives 18. Reading stops at the first digit outside the base, so
// "O18" gives 1. An unknown letter, a blank or a minus gives 0. A value past 32 bits stops at
// 0xFFFFFFFF with clamped set, while exactly 0xFFFFFFFF is not clamped.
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

}  // namespace
