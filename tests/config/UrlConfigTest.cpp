/*
 * Tests how a JSON URL configuration fills an AppState's URL slots. loadUrlConfig reads the
 * version and each key of URL_CONFIG_KEYS into its slot, and loadUrlEntry converts one entry.
 * Before each test the fixture marks every slot with an "old" entry and sets version 1, so
 * replaced() can tell a written slot from an untouched one. Cases cover where a bad entry stops
 * the load, defaults for missing keys, conversion from seconds to milliseconds, and values of the
 * wrong JSON kind, which must throw and change nothing.
 */
#include "core/UrlConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include <json/reader.h>

#include "core/AppState.h"
#include "core/portable/UrlConfigParse.h"

using namespace core;

namespace {

Json::Value parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  // A text that does not parse fails the test, since every document here is meant to be valid
  // JSON.
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
  return value;
}

// A configuration with every key, each slot's URL naming its slot.
Json::Value fullConfig() {
  Json::Value config(Json::objectValue);
  config["version"] = 7;
  for (const UrlConfigKey& key : URL_CONFIG_KEYS) {
    Json::Value entry(Json::objectValue);
    // Each key's URL ends in its slot number, so a test can see which slot a key landed in. The
    // timeout of 5 reads back as 5000 ms.
    entry["url"].append("http://127.0.0.1:8080/" + std::to_string(key.slot));
    entry["timeout"] = 5;
    config[key.key] = entry;
  }
  return config;
}

class UrlConfigTest : public ::testing::Test {
 protected:
  // Every slot starts with a marked entry, so a replaced slot shows.
  void SetUp() override {
    // The loops in later tests also call SetUp by hand to restore these markers between cases.
    for (int slot = 0; slot < URL_SLOT_COUNT; ++slot) {
      UrlEntry old;
      old.urls = {L"old"};
      old.timespanMs = 123;
      state.setUrlEntry(slot, old);
    }
    state.setUrlsVersion(1);
  }
  UrlEntry slot(int n) {
    UrlEntry entry;
    EXPECT_TRUE(state.getUrlEntry(n, entry));
    return entry;
  }
  bool replaced(int n) { return slot(n).urls != std::vector<std::wstring>{L"old"}; }

  AppState state;
};

TEST_F(UrlConfigTest, ConfigurationWithEveryKeyLoadsSlotsOneToTwentyTwo) {
  EXPECT_TRUE(loadUrlConfig(fullConfig(), state));
  EXPECT_EQ(state.getUrlsVersion(), 7);
  // The keys fill slots 1 to 22 only, so slots 0 and 23 keep the marker.
  for (int n = 1; n <= 22; ++n)
    EXPECT_EQ(slot(n).urls, std::vector<std::wstring>{L"http://127.0.0.1:8080/" + std::to_wstring(n)});
  EXPECT_FALSE(replaced(0));
  EXPECT_FALSE(replaced(23));
}

// The load stops at the first entry whose "url" is not a list; the slots loaded before
// it keep their new values ("celogin", slot 7, loads before "cezhuce", slot 6).
TEST_F(UrlConfigTest, BadUrlEntryStopsTheLoadThere) {
  struct Case {
    const char* badKey;
    std::vector<int> replacedSlots;
  };
  // The version is read before any entry, so it is 7 even when the load fails. A bad "login" stops
  // the load before any slot is written. A bad "titleurl" leaves only slot 22 unreplaced, so that
  // is the slot it fills.
  const Case cases[] = {
      {"login", {}},
      {"cezhuce", {1, 2, 3, 4, 5, 7}},
      {"celogin", {1, 2, 3, 4, 5}},
      {"titleurl", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
  };
  for (const Case& c : cases) {
    SetUp();
    Json::Value config = fullConfig();
    config[c.badKey]["url"] = "http://127.0.0.1:8080/not-a-list";
    EXPECT_FALSE(loadUrlConfig(config, state)) << c.badKey;
    EXPECT_EQ(state.getUrlsVersion(), 7) << c.badKey;
    for (int n = 0; n < URL_SLOT_COUNT; ++n) {
      const bool expected =
          std::find(c.replacedSlots.begin(), c.replacedSlots.end(), n) != c.replacedSlots.end();
      EXPECT_EQ(replaced(n), expected) << c.badKey << " slot " << n;
    }
  }
}

TEST_F(UrlConfigTest, MissingKeyGivesAnEntryWithoutKeys) {
  Json::Value config = fullConfig();
  config.removeMember("version");
  config.removeMember("heartbeat");
  config["userinfo"]["url"] = Json::Value(Json::nullValue);
  EXPECT_TRUE(loadUrlConfig(config, state));
  // Without "version" the version reads as 0. Slot 8 lost its whole entry, so its timeout is -1
  // for none. Slot 9 lost only its URLs and keeps timeout 5, which is 5000 ms. The heartbeat
  // interval falls back to 60000 ms.
  EXPECT_EQ(state.getUrlsVersion(), 0);
  for (int n : {8, 9}) {
    const UrlEntry e = slot(n);
    EXPECT_TRUE(e.urls.empty());
    EXPECT_EQ(e.timespanMs, 0);
    EXPECT_EQ(e.timeoutMs, n == 8 ? -1 : 5000);
    EXPECT_EQ(e.isOpen, 0);
    EXPECT_TRUE(e.msg.empty());
    EXPECT_FALSE(e.notUsed);
  }
  EXPECT_EQ(state.getUrlInterval(SLOT_HEARTBEAT), 60000);
}

TEST_F(UrlConfigTest, EntryValuesAndUnitConversions) {
  struct Case {
    const char* entry;
    int32_t timespanMs, timeoutMs, isOpen;
    bool notUsed;
  };
  // Seconds become milliseconds, truncated toward zero: 1.9999 gives 1999, 2.0009 gives 2000 and
  // -1.5 gives -1500. A timeout that is zero, negative or under 1 ms becomes -1. Any nonzero
  // notused is true, and a null timespan reads as 0.
  const Case cases[] = {
      {R"({"timespan": 30, "timeout": 0.5})", 30000, 500, 0, false},
      {R"({"timespan": 1.9999, "timeout": 2.0009})", 1999, 2000, 0, false},
      {R"({"timespan": -1.5, "timeout": 0})", -1500, -1, 0, false},
      {R"({"timeout": 0.0005})", 0, -1, 0, false},  // below 1 ms: none
      {R"({"timeout": -3})", 0, -1, 0, false},
      {R"({"timespan": 0, "isopen": 1, "notused": 2})", 0, -1, 1, true},
      {R"({"isopen": 3.0, "notused": 0, "timespan": null})", 0, -1, 3, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(loadUrlEntry(parse(c.entry), SLOT_LOGIN, state)) << c.entry;
    const UrlEntry e = slot(SLOT_LOGIN);
    EXPECT_EQ(e.timespanMs, c.timespanMs) << c.entry;
    EXPECT_EQ(e.timeoutMs, c.timeoutMs) << c.entry;
    EXPECT_EQ(e.isOpen, c.isOpen) << c.entry;
    EXPECT_EQ(e.notUsed, c.notUsed) << c.entry;
  }
}

TEST_F(UrlConfigTest, TextsAreConvertedFromUtf8AndUrlsKeepTheirOrderAndHost) {
  const Json::Value entry = parse(
      R"({"url": ["http://127.0.0.1:8080/a|api.example", "http://127.0.0.2/b"],)"
      R"( "msg": "\u6682\u672a\u5f00\u653e"})");
  // The URLs keep their order and the text after the bar unchanged. msg is converted from UTF-8 to
  // wide text.
  ASSERT_TRUE(loadUrlEntry(entry, SLOT_PC_GLOBAL_NAV, state));
  const UrlEntry e = slot(SLOT_PC_GLOBAL_NAV);
  EXPECT_EQ(e.urls, (std::vector<std::wstring>{L"http://127.0.0.1:8080/a|api.example",
                                               L"http://127.0.0.2/b"}));
  EXPECT_EQ(e.msg, L"暂未开放");
}

// jsoncpp would turn these into texts or numbers silently; each must fail the call and
// leave the slot as it was.
TEST_F(UrlConfigTest, ValuesOfAnotherKindFailTheCallAndChangeNothing) {
  // Each entry holds one value of a kind the entry reader refuses, including a timeout too large
  // for milliseconds and an isopen with a fraction. The last three entries are not objects at all.
  const char* entries[] = {
      R"({"url": ["http://127.0.0.1/", 5]})",
      R"({"url": [true]})",
      R"({"url": [null]})",
      R"({"url": [["http://127.0.0.1/"]]})",
      R"({"timespan": "30"})",
      R"({"timespan": true})",
      R"({"timeout": "5"})",
      R"({"timeout": 1e300})",
      R"({"isopen": "1"})",
      R"({"isopen": false})",
      R"({"isopen": 2.5})",
      R"({"notused": "yes"})",
      R"({"msg": 5})",
      R"({"msg": false})",
      R"(5)",
      R"("http://127.0.0.1/")",
      R"([])",
  };
  for (const char* text : entries) {
    SetUp();
    EXPECT_THROW(loadUrlEntry(parse(text), SLOT_LOGIN, state), std::exception) << text;
    EXPECT_FALSE(replaced(SLOT_LOGIN)) << text;
  }
  // Whole configurations with a text version, or that are not objects, throw and leave the version
  // at 1.
  for (const char* config : {R"({"version": "7"})", R"([1])", R"(null)"}) {
    EXPECT_THROW(loadUrlConfig(parse(config), state), std::exception) << config;
    EXPECT_EQ(state.getUrlsVersion(), 1) << config;
  }
}

TEST_F(UrlConfigTest, UrlThatIsNeitherListNorNullGivesFalse) {
  for (const char* text : {R"({"url": "http://127.0.0.1/"})", R"({"url": 5})", R"({"url": {}})"}) {
    EXPECT_FALSE(loadUrlEntry(parse(text), SLOT_LOGIN, state)) << text;
    EXPECT_FALSE(replaced(SLOT_LOGIN)) << text;
  }
  // Slot numbers outside 0 to URL_SLOT_COUNT - 1 give false even for an empty entry.
  EXPECT_FALSE(loadUrlEntry(parse("{}"), URL_SLOT_COUNT, state));
  EXPECT_FALSE(loadUrlEntry(parse("{}"), -1, state));
}

}  // namespace
