/*
 * Tests three case-insensitive comparisons of wide strings: whole text, prefix and suffix. Only
 * the ASCII letters A to Z and a to z are folded, and lengths must fit.
 */
#include "base/portable/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(base::equalsIgnoringAsciiCase(L"0123ABCDEF", L"0123abcdef"));
  // Letters outside ASCII keep their case, so the upper and lower umlaut differ.
  EXPECT_FALSE(base::equalsIgnoringAsciiCase(L"ÄB", L"äb"));
  EXPECT_FALSE(base::equalsIgnoringAsciiCase(L"[", L"{"));  // 0x5B and 0x7B are no pair
  EXPECT_FALSE(base::equalsIgnoringAsciiCase(L"abc", L"ab"));
  EXPECT_TRUE(base::startsWithIgnoringAsciiCase(L"HTTPS://host", L"https://"));
  EXPECT_FALSE(base::startsWithIgnoringAsciiCase(L"http", L"https://"));
  EXPECT_TRUE(base::endsWithIgnoringAsciiCase(L"C:\\DRELKVPN.EXE", L".exe"));
  EXPECT_FALSE(base::endsWithIgnoringAsciiCase(L"exe", L".exe"));
}

}  // namespace
