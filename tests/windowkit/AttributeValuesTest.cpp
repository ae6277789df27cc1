/*
 * Checks the text parsers for skin attribute values: colours, four-number boxes, two-number sizes,
 * integers, booleans and image descriptions. Each parser returns an empty optional for text it
 * rejects instead of a fallback value, and the table tests compare that optional directly.
 * Surrounding spaces are accepted everywhere, while a wrong count of parts, stray characters or a
 * value out of range gives no result.
 */
#include "windowkit/portable/AttributeValues.h"

#include <gtest/gtest.h>

#include "windowkit/portable/ImageDescription.h"

namespace {

using windowkit::Box;
using windowkit::Extent;

// A six-digit colour gets an opaque alpha (#112233 becomes 0xFF112233), hex digits may be in
// either case, and a missing '#' or a digit count other than six or eight is rejected.
TEST(AttributeValues, ColorsAreHashAndSixOrEightHexDigits) {
  const struct {
    const wchar_t* text;
    std::optional<uint32_t> color;
  } cases[] = {
      {L"#FF112233", 0xFF112233u}, {L"#80aBcDeF", 0x80ABCDEFu}, {L"#112233", 0xFF112233u},
      {L" #00000000 ", 0x00000000u}, {L"FF112233", std::nullopt}, {L"#1122334", std::nullopt},
      {L"#GG112233", std::nullopt},  {L"#", std::nullopt},         {L"", std::nullopt},
      {L"#FF1122334455", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.color, windowkit::parseColor(c.text)) << c.text;
}

// Signs are allowed on each part, but empty parts and out-of-range values such as 999999 are
// rejected.
TEST(AttributeValues, BoxesAreExactlyFourIntegers) {
  const struct {
    const wchar_t* text;
    std::optional<Box> box;
  } cases[] = {
      {L"1,2,3,4", Box{1, 2, 3, 4}},      {L" 570 , 8 ,0, 0", Box{570, 8, 0, 0}},
      {L"-5,0,-1,+2", Box{-5, 0, -1, 2}}, {L"1,2,3", std::nullopt},
      {L"1,2,3,4,5", std::nullopt},       {L"1,,3,4", std::nullopt},
      {L"a,b,c,d", std::nullopt},         {L"1,2,3,999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.box, windowkit::parseBox(c.text)) << c.text;
}

// Both numbers are required and must be zero or more; the overflowing 99999999999 and a ';'
// separator are both rejected.
TEST(AttributeValues, SizesAreTwoNumbersNotNegative) {
  const struct {
    const wchar_t* text;
    std::optional<Extent> size;
  } cases[] = {
      {L"600,200", Extent{600, 200}}, {L" 640 , 440 ", Extent{640, 440}}, {L"0,0", Extent{0, 0}},
      {L"600", std::nullopt},         {L"600,", std::nullopt},            {L",200", std::nullopt},
      {L"600,200,1", std::nullopt},   {L"-1,200", std::nullopt},          {L"a,b", std::nullopt},
      {L"", std::nullopt},            {L"99999999999,1", std::nullopt},   {L"600;200", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.size, windowkit::parseExtent(c.text)) << c.text;
}

TEST(AttributeValues, IntegersBooleansAndTags) {
  EXPECT_EQ(12, windowkit::parseInteger(L" 12 "));
  EXPECT_EQ(-3, windowkit::parseInteger(L"-3"));
  EXPECT_EQ(std::nullopt, windowkit::parseInteger(L"12px"));
  // parseInteger has a narrower range than parseInt32, which covers the full 32-bit range;
  // 13107300 in hex is 0x00C80064, and 2147483648 is one past INT32_MAX.
  EXPECT_EQ(std::nullopt, windowkit::parseInteger(L"100001"));
  EXPECT_EQ(0x00C80064, windowkit::parseInt32(L"13107300"));
  EXPECT_EQ(INT32_MIN, windowkit::parseInt32(L"-2147483648"));
  EXPECT_EQ(std::nullopt, windowkit::parseInt32(L"2147483648"));
  // Booleans ignore case, but a digit such as "1" is not a boolean.
  EXPECT_EQ(true, windowkit::parseBoolean(L"True"));
  EXPECT_EQ(false, windowkit::parseBoolean(L"false"));
  EXPECT_EQ(std::nullopt, windowkit::parseBoolean(L"1"));
}

TEST(ImageDescription, BareNamesAndKeyedDescriptions) {
  auto plain = windowkit::parseImageDescription(L" btn.png ");
  ASSERT_TRUE(plain);
  EXPECT_EQ(L"btn.png", plain->file);
  EXPECT_FALSE(plain->source);

  auto full = windowkit::parseImageDescription(
      L"file='prg_r.png' source='0,7,12,14' corner='3,3,3,3' dest='1,2,3,4' fade='128' mask='#FFFF00FF'");
  ASSERT_TRUE(full);
  EXPECT_EQ(L"prg_r.png", full->file);
  EXPECT_EQ((Box{0, 7, 12, 14}), *full->source);
  EXPECT_EQ((Box{3, 3, 3, 3}), full->corner);
  EXPECT_EQ((Box{1, 2, 3, 4}), *full->dest);
  EXPECT_EQ(128, full->fade);

  // Rejected: an empty description, one with no file, a source with three numbers, fade 300, an
  // unclosed quote and an unquoted value.
  for (const wchar_t* bad : {L"", L"source='0,0,1,1'", L"file='a.png' source='0,0,1'", L"file='a.png' fade='300'",
                             L"file='a.png", L"file=a.png"})
    EXPECT_FALSE(windowkit::parseImageDescription(bad)) << bad;
}

}  // namespace
