#pragma once
// Test helpers: a JSON value from text, failing the test when it does not parse; a
// document nested deeper than the JSON reader goes.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <string>

#include "core/portable/JsonText.h"

inline Json::Value jsonOf(const std::string& text) {
  Json::Value root;
  EXPECT_TRUE(core::parseJsonText(text, root)) << text;
  return root;
}

// `object` (a JSON object text with at least one member) with one more member: arrays
// nested twice as deep as the reader's own limit, a document that no reader may take.
inline std::string withMemberNestedPastReaderLimit(const std::string& object) {
  Json::Value settings;
  Json::CharReaderBuilder::setDefaults(&settings);
  const size_t depth = 2 * static_cast<size_t>(settings["stackLimit"].asUInt());
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  return object.substr(0, object.rfind('}')) + ",\"deep\":" + nested + "}";
}
