/*
 * Tests the UTF-8 and UTF-16 converters on whole texts. Embedded NULs are kept and supplementary
 * characters become surrogate pairs. Every malformed sequence turns into one U+FFFD replacement
 * unit.
 */
#include "core/portable/TextConvert.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::wstring utf16;
};

// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsWholeText) { EXPECT_EQ(text::utf8ToUtf16(GetParam().utf8), GetParam().utf16); }

// A truncated three-byte sequence after "a", an overlong two-byte form and a stray continuation
// byte each give exactly one replacement, and the bytes around them still convert.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    testing::Values(Utf8Case{"empty", "", L""}, Utf8Case{"ascii", "abc", L"abc"},
                    Utf8Case{"chinese", "\xE7\xBA\xBF\xE8\xB7\xAF", L"\x7EBF\x8DEF"},
                    Utf8Case{"embedded_nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
                    Utf8Case{"supplementary", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
                    Utf8Case{"truncated_sequence", "a\xE7\xBA", L"a\xFFFD"},
                    Utf8Case{"overlong_slash", "\xC0\xAF", L"\xFFFD"},
                    Utf8Case{"stray_continuation", "\x80x", L"\xFFFDx"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(Utf16ToUtf8, RoundTripsChineseAndSurrogatePairs) {
  const std::wstring original = L"\x72B6\x6001\xFF1A\xD83D\xDE00 ok";
  EXPECT_EQ(text::utf8ToUtf16(text::utf16ToUtf8(original)), original);
}

// A high surrogate with no low one after it becomes the three-byte UTF-8 replacement character,
// and the following "x" is kept.
TEST(Utf16ToUtf8, LoneSurrogateBecomesReplacement) {
  EXPECT_EQ(text::utf16ToUtf8(L"\xD800x"), "\xEF\xBF\xBDx");
}

}  // namespace
