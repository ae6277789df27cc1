/*
 * Tests the four readers of one reply value against a table of every JSON kind. The text readers
 * take null as empty, plus booleans and strings. readInt takes null, booleans and numbers within
 * int32 range, cutting reals toward zero. readBool takes anything and is false only for null,
 * false, zero, and empty texts, arrays and objects. Every failure throws ReplyValueError.
 */
#include "Net/portable/ReplyValue.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace net;

namespace {

using net::readBool;
using net::readInt;
using net::readRawText;
using net::readText;
using net::ReplyValueError;

// Holds 0 to n-1, so n decides whether the array is empty.
Json::Value arrayOf(int n) {
  Json::Value v(Json::arrayValue);
  for (int i = 0; i < n; ++i) v.append(i);
  return v;
}

// Uses the keys "0" to "n-1", so an n of zero gives an empty object.
Json::Value objectOf(int n) {
  Json::Value v(Json::objectValue);
  for (int i = 0; i < n; ++i) v[std::to_string(i)] = i;
  return v;
}

// One value of every kind and what each reader makes of it (nullopt: the read fails).
struct KindCase {
  const char* name;
  Json::Value value;
  // A nullopt in text or integer means that reader must throw. boolean is never optional because
  // readBool is expected to return for every kind.
  std::optional<std::string> text;
  std::optional<int32_t> integer;
  bool boolean;
};

std::vector<KindCase> kindCases() {
  const int32_t INT32_HIGHEST = std::numeric_limits<int32_t>::max();
  const int32_t INT32_LOWEST = std::numeric_limits<int32_t>::min();
  // Each range end is tried just inside and one step past, as a 64-bit, an unsigned and a real
  // value.
  return {
      {"null", Json::Value(), "", 0, false},
      {"false", Json::Value(false), "false", 0, false},
      {"true", Json::Value(true), "true", 1, true},
      {"int zero", Json::Value(0), std::nullopt, 0, false},
      {"int negative", Json::Value(-7), std::nullopt, -7, true},
      {"int min", Json::Value(INT32_LOWEST), std::nullopt, INT32_LOWEST, true},
      {"int64 below range", Json::Value(Json::Int64(INT32_LOWEST) - 1), std::nullopt, std::nullopt, true},
      {"uint max int32", Json::Value(Json::UInt(INT32_HIGHEST)), std::nullopt, INT32_HIGHEST, true},
      {"uint above range", Json::Value(Json::UInt(2147483648u)), std::nullopt, std::nullopt, true},
      {"real cut", Json::Value(12.9), std::nullopt, 12, true},
      {"real negative cut", Json::Value(-12.9), std::nullopt, -12, true},
      {"real zero", Json::Value(0.0), std::nullopt, 0, false},
      {"real small", Json::Value(0.25), std::nullopt, 0, true},
      {"real above range", Json::Value(2147483648.0), std::nullopt, std::nullopt, true},
      {"real below range", Json::Value(-2147483649.0), std::nullopt, std::nullopt, true},
      {"text", Json::Value("12"), "12", std::nullopt, true},
      {"empty text", Json::Value(""), "", std::nullopt, false},
      {"empty array", arrayOf(0), std::nullopt, std::nullopt, false},
      {"array", arrayOf(2), std::nullopt, std::nullopt, true},
      {"empty object", objectOf(0), std::nullopt, std::nullopt, false},
      {"object", objectOf(1), std::nullopt, std::nullopt, true},
  };
}

TEST(ReplyValue, EveryKindReadsOrFailsAsTheProtocolSays) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    if (c.text) {
      EXPECT_EQ(readRawText(c.value), *c.text);
      // The wide expectation widens each byte, which holds because every text in the table is
      // ASCII.
      EXPECT_EQ(readText(c.value), std::wstring(c.text->begin(), c.text->end()));
    } else {
      EXPECT_THROW(readRawText(c.value), ReplyValueError);
      EXPECT_THROW(readText(c.value), ReplyValueError);
    }
    if (c.integer) {
      EXPECT_EQ(readInt(c.value), *c.integer);
    } else {
      EXPECT_THROW(readInt(c.value), ReplyValueError);
    }
    EXPECT_EQ(readBool(c.value), c.boolean);
  }
}

TEST(ReplyValue, FailureIsAStandardException) {
  // The request thread catches std::exception to turn it into its exception result.
  EXPECT_THROW(readInt(Json::Value("x")), std::exception);
  EXPECT_THROW(readText(Json::Value(3)), std::exception);
}

// readText converts from UTF-8 first and then keeps at most 1023 UTF-16 units. 5000 ASCII bytes
// give 1023 units.
TEST(ReplyValue, TextIsConvertedFromUtf8AndCutTo1023Units) {
  EXPECT_EQ(readText(Json::Value("\xE4\xB8\xAD\xE6\x96\x87")), L"\x4E2D\x6587");
  EXPECT_EQ(readText(Json::Value(std::string(1023, 'a'))).size(), 1023u);
  EXPECT_EQ(readText(Json::Value(std::string(5000, 'a'))).size(), 1023u);
  // 1100 three-byte characters are 3300 bytes but 1100 units, and they are cut to 1023 units. This
  // shows the limit counts converted units, not bytes.
  std::string chinese;
  for (int i = 0; i < 1100; ++i) chinese += "\xE4\xB8\xAD";
  EXPECT_EQ(readText(Json::Value(chinese)), std::wstring(1023, L'\x4E2D'));
}

}  // namespace
