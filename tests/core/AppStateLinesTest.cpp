/*
 * Tests AppState's server list, which is keyed by area name and by an id compared without regard
 * to case. storeServer replaces or adds a line. listServers appends an area's lines to the
 * caller's vector, filtered by a protocol mask. findServer searches every area for an id.
 * getAreaNames returns the areas as one NUL-separated block, and updateLatency only touches lines
 * of the current list. The helpers build records and expected blocks so that each test states its
 * result as plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "base/portable/FixedText.h"

using namespace core;

namespace {

// Defaults give an unmeasured latency of -1 and PROTO_PPTP; copyToField writes each text into the
// record's fixed-size field.
ServerRecord line(const wchar_t* area, const wchar_t* id, int32_t latency = -1,
                  const wchar_t* name = L"", int32_t protocols = PROTO_PPTP) {
  ServerRecord r{};
  base::copyToField(r.area, area);
  base::copyToField(r.id, id);
  base::copyToField(r.name, name);
  r.latency = latency;
  r.protocols = protocols;
  return r;
}

// Each name is followed by a NUL and the block ends with one more, so {"Asia","asia"} gives
// "Asia\0asia\0\0" and no names give a single NUL.
std::wstring areaBlock(const std::vector<std::wstring>& names) {
  std::wstring block;
  for (const std::wstring& n : names) block += n + std::wstring(1, L'\0');
  return block + std::wstring(1, L'\0');
}

// -1 sets every bit of the protocol mask, so every line of the area is listed, in the order it was
// stored.
std::vector<std::wstring> namesOf(const AppState& state, const std::wstring& area) {
  std::vector<ServerRecord> lines;
  state.listServers(area, -1, lines);
  std::vector<std::wstring> names;
  for (const ServerRecord& r : lines) names.push_back(r.name);
  return names;
}

// "HK-01" replaces "hk-01" within "Asia", but "asia" is a separate area, and it is listed second
// because areas keep the order they were first stored in.
TEST(AppStateLines, IdIgnoresCaseButAreaNamesCount) {
  AppState state;
  state.storeServer(line(L"Asia", L"hk-01", -1, L"first"));
  state.storeServer(line(L"Asia", L"HK-01", -1, L"replaced"));
  state.storeServer(line(L"asia", L"hk-01", -1, L"other area"));
  EXPECT_EQ(namesOf(state, L"Asia"), std::vector<std::wstring>{L"replaced"});
  EXPECT_EQ(namesOf(state, L"asia"), std::vector<std::wstring>{L"other area"});
  EXPECT_EQ(state.getAreaNames(), areaBlock({L"Asia", L"asia"}));
}

// Traced: 35 then 0 keeps 35; 35 then -1 gives -1; 35 then 80 gives 80; -1 then 0 keeps -1. Every
// other field, such as the name, comes from the newer line.
TEST(AppStateLines, StoredLatencyKeptOnlyWhenTheNewLineSaysZero) {
  struct Case {
    int32_t stored, stored2, expected;
  };
  const Case cases[] = {{35, 0, 35}, {35, -1, -1}, {35, 80, 80}, {-1, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " then " << c.stored2);
    AppState state;
    state.storeServer(line(L"A", L"x", c.stored, L"old"));
    state.storeServer(line(L"A", L"X", c.stored2, L"new"));
    ServerRecord found{};
    ASSERT_TRUE(state.findServer(L"x", found));
    EXPECT_EQ(found.latency, c.expected);
    EXPECT_STREQ(found.name, L"new");
  }
}

// The match comes from the area smallest in UTF-16 units: "B" (0x42) sorts before "a" and "b", and
// "z" (0x7A) sorts before U+00E9.
TEST(AppStateLines, FindServerTakesTheAreaFirstInUtf16Order) {
  // U+1F600 is a surrogate pair (0xD83D...) and sorts before U+FF21 in UTF-16 units,
  // though after it by code point.
  struct Case {
    std::vector<std::wstring> areas;  // in the order stored
    std::wstring expected;
  };
  const Case cases[] = {
      {{L"b", L"a", L"B"}, L"B"},
      {{L"\uFF21", L"\U0001F600"}, L"\U0001F600"},
      {{L"\u00E9", L"z"}, L"z"},
  };
  for (const Case& c : cases) {
    AppState state;
    for (const std::wstring& area : c.areas) state.storeServer(line(area.c_str(), L"same", -1, area.c_str()));
    ServerRecord found{};
    ASSERT_TRUE(state.findServer(L"SAME", found));
    EXPECT_EQ(std::wstring(found.area), c.expected);
    EXPECT_EQ(state.getAreaNames(), areaBlock(c.areas)) << "names keep the order stored";
  }
  // A miss returns false and leaves the caller's record exactly as it was.
  AppState empty;
  ServerRecord untouched = line(L"keep", L"keep");
  EXPECT_FALSE(empty.findServer(L"same", untouched));
  EXPECT_STREQ(untouched.area, L"keep");
}

// clearServers drops the areas as well as their lines, so the block falls back to the lone NUL.
TEST(AppStateLines, AreaNameBlockOfNoAreasIsOneNul) {
  AppState state;
  EXPECT_EQ(state.getAreaNames(), std::wstring(1, L'\0'));
  state.storeServer(line(L"A", L"1"));
  state.clearServers();
  EXPECT_EQ(state.getAreaNames(), std::wstring(1, L'\0'));
  EXPECT_TRUE(namesOf(state, L"A").empty());
}

// The mask keeps a line when it shares a bit with the line's protocols: "ss" matches by PROTO_SS,
// "pptp+l2tp" by PROTO_L2TP, and "ikev2" by neither.
TEST(AppStateLines, ListFiltersByProtocolAndHandsOutIndependentCopies) {
  AppState state;
  ServerRecord ss = line(L"A", L"1", -1, L"ss", PROTO_SS);
  ss.entries.push_back(ServerEntry{L"127.0.0.1", L"aes", 8388});
  state.storeServer(ss);
  state.storeServer(line(L"A", L"2", -1, L"pptp+l2tp", PROTO_PPTP | PROTO_L2TP));
  state.storeServer(line(L"A", L"3", -1, L"ikev2", PROTO_IKEV2));

  std::vector<ServerRecord> out;
  state.listServers(L"A", PROTO_SS | PROTO_L2TP, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_STREQ(out[0].name, L"ss");
  EXPECT_STREQ(out[1].name, L"pptp+l2tp");
  state.listServers(L"missing", -1, out);
  EXPECT_EQ(out.size(), 2u) << "an unknown area adds nothing";

  // The listed records are copies: changing their entries or name, or clearing a found record's
  // entries, leaves the stored line intact.
  out[0].entries[0].port = 1;
  base::copyToField(out[0].name, L"changed");
  ServerRecord found{};
  ASSERT_TRUE(state.findServer(L"1", found));
  EXPECT_STREQ(found.name, L"ss");
  ASSERT_EQ(found.entryCount(), 1);
  EXPECT_EQ(found.entries[0].port, 8388);
  found.entries.clear();
  ServerRecord again{};
  ASSERT_TRUE(state.findServer(L"1", again));
  EXPECT_EQ(again.entryCount(), 1);
}

// A ping answer for the old list must not bring back a line that clearServers removed, nor add one
// under a wrong area.
TEST(AppStateLines, LatePingDoesNotRestoreALineOfAnOlderList) {
  AppState state;
  state.storeServer(line(L"A", L"old", -1, L"old line"));
  state.storeServer(line(L"A", L"kept", -1, L"kept line"));
  // A new list arrives while a ping of the old list is still out.
  state.clearServers();
  state.storeServer(line(L"A", L"KEPT", -1, L"kept line, new list"));

  EXPECT_FALSE(state.updateLatency(L"A", L"old", 42));
  EXPECT_FALSE(state.updateLatency(L"B", L"kept", 42));
  ServerRecord found{};
  EXPECT_FALSE(state.findServer(L"old", found));
  EXPECT_EQ(state.getAreaNames(), areaBlock({L"A"}));

  // The id matches without regard to case ("kept" finds "KEPT"), and only the latency is
  // overwritten.
  EXPECT_TRUE(state.updateLatency(L"A", L"kept", 42));
  ASSERT_TRUE(state.findServer(L"kept", found));
  EXPECT_EQ(found.latency, 42);
  EXPECT_STREQ(found.name, L"kept line, new list") << "only the latency changes";
}

}  // namespace
