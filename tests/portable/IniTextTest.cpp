#include "core/portable/IniText.h"

#include <gtest/gtest.h>

namespace {

TEST(IniText, ReadsOneSectionIgnoringCaseAndKeepingFirstKey) {
  const std::string text =
      "; comment\r\n[other]\r\nKEY=no\r\n[Settings]\r\n key = first \r\nkey=second\r\n"
      "EMPTY=\r\nnoequals\r\n[next]\r\nkey=later\r\n";
  auto keys = ini::readSection(text, "settings");
  EXPECT_EQ(keys.at("KEY"), "first");
  EXPECT_EQ(keys.at("EMPTY"), "");
  EXPECT_EQ(keys.size(), 2u);
}

TEST(IniText, MissingSectionGivesNoKeys) {
  EXPECT_TRUE(ini::readSection("[a]\nx=1\n", "b").empty());
  EXPECT_TRUE(ini::readSection("", "b").empty());
}

}  // namespace
