/*
 * Checks that the no-case comparisons fold only ASCII letters and compare whole lengths, and that
 * the prefix and suffix forms fail when the text is shorter than the pattern.
 */
#include "base/portable/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(base::equalsNoCase(L"0123ABCDEF", L"0123abcdef"));
  EXPECT_FALSE(base::equalsNoCase(L"ÄB", L"äb"));
  EXPECT_FALSE(base::equalsNoCase(L"[", L"{"));  // 0x5B and 0x7B are no pair
  EXPECT_FALSE(base::equalsNoCase(L"abc", L"ab"));
  EXPECT_TRUE(base::startsWithNoCase(L"HTTPS://host", L"https://"));
  EXPECT_FALSE(base::startsWithNoCase(L"http", L"https://"));
  EXPECT_TRUE(base::endsWithNoCase(L"C:\\DRELKVPN.EXE", L".exe"));
  EXPECT_FALSE(base::endsWithNoCase(L"exe", L".exe"));
}

}  // namespace
