/*
 * Tests reading one INI section, found by a name matched regardless of case, into a key map.
 */
#include "core/portable/IniText.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(IniText, ReadsOneSectionIgnoringCaseAndKeepingFirstKey) {
  const std::string text =
      "; comment\r\n[other]\r\nKEY=no\r\n[Settings]\r\n key = first \r\nkey=second\r\n"
      "EMPTY=\r\nnoequals\r\n[next]\r\nkey=later\r\n";
  // Only [Settings] counts. The trimmed first "key" wins over the later one, "noequals" is dropped
  // and [next] ends the section.
  auto keys = readIniSection(text, "settings");
  EXPECT_EQ(keys.at("KEY"), "first");
  EXPECT_EQ(keys.at("EMPTY"), "");
  EXPECT_EQ(keys.size(), 2u);
}

TEST(IniText, MissingSectionGivesNoKeys) {
  EXPECT_TRUE(readIniSection("[a]\nx=1\n", "b").empty());
  EXPECT_TRUE(readIniSection("", "b").empty());
}

}  // namespace
