/*
 * Checks UTF-8 to UTF-16 conversion, the reverse conversion, and copying wide text into a
 * fixed-size field. Conversion cases are parameterised rows named by their name field, so a
 * failing row is reported by name. Malformed UTF-8 and lone surrogates are expected to become
 * U+FFFD, and both directions stop at the first NUL.
 */
#include "base/portable/FixedText.h"
#include "base/portable/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::wstring utf16;
};

// Lets gtest print a case by its name instead of dumping its fields.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsTheText) { EXPECT_EQ(base::utf8ToUtf16(GetParam().utf8), GetParam().utf16); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    testing::Values(Utf8Case{"empty", "", L""}, Utf8Case{"ascii", "abc", L"abc"},
                    Utf8Case{"chinese", "\xE7\xBA\xBF\xE8\xB7\xAF", L"\x7EBF\x8DEF"},
                    Utf8Case{"ends_at_first_nul", std::string("a\0b", 3), L"a"},
                    Utf8Case{"supplementary", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
                    Utf8Case{"truncated_sequence", "a\xE7\xBA", L"a\xFFFD"},
                    Utf8Case{"overlong_slash", "\xC0\xAF", L"\xFFFD"},
                    Utf8Case{"stray_continuation", "\x80x", L"\xFFFDx"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(Utf16ToUtf8, RoundTripsChineseAndSurrogatePairs) {
  // CJK characters, a full-width colon, a surrogate pair and ASCII together cover the one-, three-
  // and four-byte UTF-8 forms in one round trip.
  const std::wstring original = L"\x72B6\x6001\xFF1A\xD83D\xDE00 ok";
  EXPECT_EQ(base::utf8ToUtf16(base::utf16ToUtf8(original)), original);
}

TEST(Utf16ToUtf8, LoneSurrogateBecomesReplacement) {
  EXPECT_EQ(base::utf16ToUtf8(L"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf16ToUtf8, EndsAtFirstNul) {
  EXPECT_EQ(base::utf16ToUtf8(std::wstring(L"ok\0rest", 7)), "ok");
}

struct FieldCase {
  const char* name;
  std::wstring text;
  std::wstring kept;  // what a four-unit field holds
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CopyToField : public testing::TestWithParam<FieldCase> {};

TEST_P(CopyToField, CutsAtCharacterEdgeAndTerminates) {
  wchar_t field[4];
  // Because of the '#' fill, the expected text matches only if copyToField wrote its own
  // terminator within the four units.
  wmemset(field, L'#', 4);
  base::copyToField(field, GetParam().text);
  EXPECT_EQ(std::wstring(field), GetParam().kept);
}

// Four units hold three characters and the NUL, so "abcdef" keeps "abc"; "ab" plus a surrogate
// pair would need five units, so the whole pair is dropped instead of keeping its high half.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyToField,
    testing::Values(FieldCase{"fits", L"abc", L"abc"}, FieldCase{"cut", L"abcdef", L"abc"},
                    FieldCase{"empty", L"", L""},
                    FieldCase{"pair_kept_whole", L"a\xD83D\xDE00", L"a\xD83D\xDE00"},
                    FieldCase{"pair_not_halved", L"ab\xD83D\xDE00", L"ab"},
                    FieldCase{"ends_at_first_nul", std::wstring(L"a\0bc", 4), L"a"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

}  // namespace
