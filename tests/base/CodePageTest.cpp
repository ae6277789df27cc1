// Conversions between UTF-16 and code pages under the one rule (a text ends at its first
// NUL), and fixed fields cut at a character edge, with the double-byte code page 936 the
// language files use and UTF-8's four-byte characters.
#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr UINT GBK = 936;
// "中文": two characters of two bytes each in code page 936.
const std::wstring CHINESE = L"\x4E2D\x6587";
const std::string CHINESE_936 = "\xD6\xD0\xCE\xC4";

// Each case is checked in both directions, so bytes and text must convert exactly into each other.
struct ConversionCase {
  const char* name;
  UINT codePage;
  std::string bytes;
  std::wstring text;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class CodePageConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CodePageConversion, GoesBothWays) {
  EXPECT_EQ(base::codePageToUtf16(GetParam().codePage, GetParam().bytes), GetParam().text);
  EXPECT_EQ(base::utf16ToCodePage(GetParam().codePage, GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageConversion,
    testing::Values(ConversionCase{"empty", GBK, "", L""},
                    ConversionCase{"ascii", GBK, "abc", L"abc"},
                    ConversionCase{"double_byte", GBK, CHINESE_936, CHINESE},
                    ConversionCase{"mixed", GBK, "a" + CHINESE_936 + "b", L"a" + CHINESE + L"b"},
                    ConversionCase{"utf8_four_bytes", CP_UTF8, "\xF0\x9F\x98\x80", L"\xD83D\xDE00"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// A NUL inside the data ends the text in each function: the bytes after it are never converted,
// and a leading NUL gives an empty result.
TEST(CodePageNulRule, EachWayEndsAtTheFirstNul) {
  EXPECT_EQ(base::codePageToUtf16(GBK, std::string("\xD6\xD0\0\xCE\xC4", 5)), L"\x4E2D");
  EXPECT_EQ(base::utf16ToCodePage(GBK, std::wstring(L"\x4E2D\0\x6587", 3)), "\xD6\xD0");
  EXPECT_EQ(base::ansiToUtf16(std::string("ok\0rest", 7)), L"ok");
  EXPECT_EQ(base::utf16ToAnsi(std::wstring(L"ok\0rest", 7)), "ok");
  EXPECT_EQ(base::codePageToUtf16(GBK, std::string("\0abc", 4)), L"");
}

struct FieldCase {
  const char* name;
  UINT codePage;
  size_t size;  // of the field, its NUL included
  std::wstring text;
  std::string kept;
  bool whole;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CodePageField : public testing::TestWithParam<FieldCase> {};

TEST_P(CodePageField, CutsAtACharacterEdgeAndTerminates) {
  const FieldCase& c = GetParam();
  // Filling the buffer with '#' shows where the function wrote: std::string(field) stops at the
  // NUL it put, and field[c.size] must stay untouched.
  char field[16];
  memset(field, '#', sizeof field);
  // whole is true only when all the text up to its first NUL fit.
  EXPECT_EQ(base::utf16ToCodePageField(c.codePage, field, c.size, c.text), c.whole);
  EXPECT_EQ(std::string(field), c.kept);
  EXPECT_EQ(field[c.size], '#') << "nothing written past the field";
}

// The field size counts the NUL: size 4 leaves 3 bytes, enough for the first two-byte character
// but not the second, so only the first is kept and the result is false; size 5 leaves 4 bytes and
// fits both.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageField,
    testing::Values(
        FieldCase{"fits", GBK, 5, CHINESE, CHINESE_936, true},
        FieldCase{"second_character_would_be_halved", GBK, 4, CHINESE, "\xD6\xD0", false},
        FieldCase{"first_character_would_be_halved", GBK, 2, CHINESE, "", false},
        FieldCase{"ascii_then_double_byte", GBK, 3, L"a" + CHINESE, "a", false},
        FieldCase{"ends_at_first_nul", GBK, 8, std::wstring(L"\x4E2D\0\x6587", 3), "\xD6\xD0", true},
        FieldCase{"four_byte_character_kept_whole", CP_UTF8, 5, L"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},
        FieldCase{"four_byte_character_not_halved", CP_UTF8, 4, L"a\xD83D\xDE00", "a", false},
        FieldCase{"nothing_but_the_nul", GBK, 1, L"a", "", false}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// With size 0 there is no room even for the NUL, so the field must not be written at all.
TEST(CodePageField, FieldOfNoBytesTakesNothing) {
  char field[2] = {'#', '#'};
  EXPECT_FALSE(base::utf16ToCodePageField(GBK, field, 0, L"a"));
  EXPECT_EQ(field[0], '#');
}

}  // namespace
