#pragma once
// Test helper: a JSON value from text, failing the test when it does not parse.
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "core/portable/JsonText.h"

inline Json::Value jsonOf(const std::string& text) {
  Json::Value root;
  EXPECT_TRUE(core::parseJsonText(text, root)) << text;
  return root;
}
