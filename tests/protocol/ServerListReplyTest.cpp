/*
 * Tests reading the server-list reply into ServerRecord values. readServer turns one server object
 * into a record with fixed-size wide text fields in the given area. It splits "ip", "port" and
 * "shadowsocks_contype" into one entry per host. readServerList walks a root object or array of
 * areas, each with a "list" of servers, and takes up the root or area message. A member of the
 * wrong JSON kind makes the whole read throw.
 */
#include "Net/portable/ServerListReply.h"

#include <gtest/gtest.h>

#include "Net/portable/AddressSplit.h"
#include "tests/protocol/JsonText.h"

using namespace core;
using namespace net;

namespace {

using net::readServer;
using net::readServerList;
using net::splitAddressItems;

// One server object with the given extra members, read in area "A".
ServerRecord serverOf(const std::string& members) {
  // Wraps the members in braces so each case lists only what it sets. An empty string gives a bare
  // object.
  return readServer(jsonOf("{" + members + "}"), L"A");
}

TEST(AddressSplit, SeparatorsRunsAndEnds) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> items;
  };
  // Splits at ASCII commas, full-width commas and blanks, and treats a run of them as one
  // separator. Empty ends are dropped, and semicolons and tabs do not split.
  const Case cases[] = {
      {L"a,b\xFF0C" L"c d", {L"a", L"b", L"c", L"d"}},
      {L"a,,b", {L"a", L"b"}},
      {L"a\xFF0C\xFF0C  ,b", {L"a", L"b"}},
      {L" ,a, ", {L"a"}},
      {L"", {}},
      {L",\xFF0C ", {}},
      {L"a;b\tc", {L"a;b\tc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(splitAddressItems(c.text), c.items);
  }
}

TEST(ServerListReply, AddressesFillOneEntryPerHost) {
  struct Case {
    const char* members;
    std::vector<std::wstring> hosts;
    std::vector<int32_t> ports;
    std::vector<std::wstring> methods;
  };
  const Case cases[] = {
      // Four hosts: comma, full-width comma, blank.
      {"\"ip\":\"127.0.0.1,127.0.0.2\xEF\xBC\x8C" "127.0.0.3 127.0.0.4\"",
       {L"127.0.0.1", L"127.0.0.2", L"127.0.0.3", L"127.0.0.4"}, {0, 0, 0, 0},
       {L"", L"", L"", L""}},
      {"\"ip\":\"127.0.0.1,,127.0.0.2\"", {L"127.0.0.1", L"127.0.0.2"}, {0, 0}, {L"", L""}},
      {"\"ip\":\"\"", {L""}, {0}, {L""}},
      {"", {L""}, {0}, {L""}},
      // More ports and methods than hosts: the extra ones are dropped.
      {"\"ip\":\"127.0.0.1\",\"port\":\"8388,8389,8390\","
       "\"shadowsocks_contype\":\"bf-cfb rc4-md5\"",
       {L"127.0.0.1"}, {8388}, {L"bf-cfb"}},
      // Fewer: the remaining entries keep port 0 and no method.
      {"\"ip\":\"127.0.0.1 127.0.0.2 127.0.0.3\",\"port\":\"8388\xEF\xBC\x8C" "8389abc\","
       "\"shadowsocks_contype\":\"rc4-md5\"",
       {L"127.0.0.1", L"127.0.0.2", L"127.0.0.3"}, {8388, 8389, 0}, {L"rc4-md5", L"", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    const ServerRecord r = serverOf(c.members);
    // A missing or empty "ip" still gives one entry with an empty host. Ports and methods pair
    // with hosts by position, and "8389abc" reads 8389 from its leading digits.
    ASSERT_EQ(r.entryCount(), static_cast<int32_t>(c.hosts.size()));
    for (size_t i = 0; i < c.hosts.size(); ++i) {
      EXPECT_EQ(std::wstring(r.entries[i].host), c.hosts[i]);
      EXPECT_EQ(r.entries[i].port, c.ports[i]);
      EXPECT_EQ(std::wstring(r.entries[i].method), c.methods[i]);
    }
  }
}

TEST(ServerListReply, ProtocolItemsMapToFlags) {
  struct Case {
    const char* protocol;
    int32_t flags;
  };
  // Only the exact texts "1" to "4" inside an array set flags, and a repeated one sets its flag
  // once. Leading zeros, blanks, other numbers, null items and non-arrays add nothing.
  const Case cases[] = {
      {"[\"1\",\"3\"]", PROTO_PPTP | PROTO_SS},
      {"[\"2\",\"4\",\"2\"]", PROTO_L2TP | PROTO_IKEV2},
      {"[\"01\"]", 0},
      {"[\"5\",\"\",\"1 \",\"0\",null]", 0},
      {"[]", 0},
      {"null", 0},
      {"\"1\"", 0},  // only an array lists protocols
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    EXPECT_EQ(serverOf(std::string("\"protocol\":") + c.protocol).protocols, c.flags);
  }
}

TEST(ServerListReply, NumberKeysAndDefaults) {
  // A bare server shows the defaults: zeros and false, latency -1, and the area passed in.
  const ServerRecord bare = serverOf("");
  EXPECT_TRUE(bare.canUseZero);  // a missing "canuse" reads 0
  EXPECT_FALSE(bare.multiIp);
  EXPECT_EQ(bare.presetDelay, 0);
  EXPECT_EQ(bare.load, 0);
  EXPECT_EQ(bare.latency, -1);
  EXPECT_EQ(std::wstring(bare.area), L"A");

  // A multi_ip of 2 sets multiIp but 1 does not. "ping" becomes presetDelay, and the "load" text
  // is read past leading blanks, up to its first non-digit.
  const ServerRecord set = serverOf("\"canuse\":1,\"multi_ip\":2,\"ping\":35,\"load\":\"  -12%\"");
  EXPECT_FALSE(set.canUseZero);
  EXPECT_TRUE(set.multiIp);
  EXPECT_EQ(set.presetDelay, 35);
  EXPECT_EQ(set.load, -12);
  EXPECT_FALSE(serverOf("\"multi_ip\":1").multiIp);
  EXPECT_TRUE(serverOf("\"canuse\":0").canUseZero);

  struct LoadCase {
    const char* text;
    int32_t load;
  };
  // "- 3" reads 0 because the sign must touch a digit. A number too large for int32 stops at
  // 2147483647.
  const LoadCase loads[] = {{"50", 50}, {"+7x", 7}, {"abc", 0}, {"", 0}, {"- 3", 0},
                            {"99999999999", 2147483647}};
  for (const LoadCase& c : loads) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(serverOf(std::string("\"load\":\"") + c.text + "\"").load, c.load);
  }
}

TEST(ServerListReply, FixedFieldsKeepTheirSizeLessOneUnits) {
  const std::string longText(300, 'x');
  const std::string doc = "[{\"name\":\"" + longText + "\",\"list\":[{\"id\":\"" + longText +
                          "\",\"name\":\"" + longText + "\",\"digest\":\"" + longText +
                          "\",\"sskey\":\"" + longText + "\",\"ip\":\"" + longText +
                          "\",\"shadowsocks_contype\":\"" + longText + "\"}]}]";
  const auto reply = readServerList(jsonOf(doc));
  ASSERT_EQ(reply.records.size(), 1u);
  const ServerRecord& r = reply.records[0];
  // Each field keeps one unit for its terminator, so 300 characters leave 39, 99, 99, 199, 19 and
  // 39 units.
  EXPECT_EQ(std::wstring(r.id).size(), 39u);
  EXPECT_EQ(std::wstring(r.area).size(), 99u);
  EXPECT_EQ(std::wstring(r.name).size(), 99u);
  EXPECT_EQ(std::wstring(r.digest).size(), 199u);
  EXPECT_EQ(std::wstring(r.sskey).size(), 19u);
  EXPECT_EQ(std::wstring(r.entries[0].host).size(), 39u);
  // A method name is refused whole, never cut into another name.
  EXPECT_EQ(std::wstring(r.entries[0].method), L"");
}

TEST(ServerListReply, MessageAreasAndRootShapes) {
  // Root object: "msg" is the message, the "abc" area replaces it and stores nothing,
  // "ABC" is an ordinary area.
  auto reply = readServerList(jsonOf(
      "{\"msg\":\"root\",\"list\":["
      "{\"name\":\"East\",\"list\":[{\"id\":\"e1\"},{\"id\":\"e2\"}]},"
      "{\"name\":\"abc\",\"msg\":\"notice\",\"list\":[{\"id\":\"hidden\"}]},"
      "{\"name\":\"ABC\",\"list\":[{\"id\":\"c1\"}]}]}"));
  EXPECT_TRUE(reply.hasMessage);
  EXPECT_EQ(reply.message, L"notice");
  // Records keep reply order across areas: e1 and e2, then c1 with its own area name.
  ASSERT_EQ(reply.records.size(), 3u);
  EXPECT_EQ(std::wstring(reply.records[0].id), L"e1");
  EXPECT_EQ(std::wstring(reply.records[1].id), L"e2");
  EXPECT_EQ(std::wstring(reply.records[2].id), L"c1");
  EXPECT_EQ(std::wstring(reply.records[2].area), L"ABC");

  // Root array: lines only, the message stays as it was.
  reply = readServerList(jsonOf("[{\"name\":\"East\",\"list\":[{\"id\":\"e1\"}]}]"));
  EXPECT_FALSE(reply.hasMessage);
  EXPECT_EQ(reply.records.size(), 1u);

  // No "list": no lines (the caller empties the store) and the message is set.
  reply = readServerList(jsonOf("{\"status\":200,\"msg\":\"m\"}"));
  EXPECT_TRUE(reply.hasMessage);
  EXPECT_EQ(reply.message, L"m");
  EXPECT_TRUE(reply.records.empty());

  // An empty "msg" still counts: it clears the message.
  reply = readServerList(jsonOf("{\"list\":\"not an array\"}"));
  EXPECT_TRUE(reply.hasMessage);
  EXPECT_EQ(reply.message, L"");
  EXPECT_TRUE(reply.records.empty());

  // An area whose "list" is no array has no lines.
  reply = readServerList(jsonOf("[{\"name\":\"E\",\"list\":{\"id\":\"x\"}},{\"name\":\"F\"}]"));
  // Neither an object "list" nor a missing one gives servers, and neither throws.
  EXPECT_TRUE(reply.records.empty());
}

TEST(ServerListReply, WrongKindAnywhereFailsWithNothingProduced) {
  const std::string good = "{\"id\":\"ok\",\"ip\":\"127.0.0.1\"}";
  // Each bad server follows a valid one, so a throw means even the record read before it is not
  // handed out. These are numbers or an object where texts are read, texts where numbers are read,
  // an object for ping, a number inside protocol, and servers that are no object.
  const char* badServers[] = {
      "{\"id\":5}",           "{\"name\":1.5}", "{\"ip\":127}",
      "{\"port\":8388}",      "{\"load\":50}",                 "{\"multi_ip\":\"2\"}",
      "{\"canuse\":\"0\"}",   "{\"ping\":{}}",                 "{\"protocol\":[1]}",
      "{\"sskey\":{}}",       "\"just text\"",                 "[1]",
  };
  for (const char* bad : badServers) {
    SCOPED_TRACE(bad);
    const std::string doc = "{\"msg\":\"m\",\"list\":[{\"name\":\"A\",\"list\":[" + good + "," +
                            bad + "]}]}";
    EXPECT_THROW(readServerList(jsonOf(doc)), std::exception);
  }
  // At document level, a non-text area name, a non-object area, a non-text root "msg" and a
  // non-text "msg" in the "abc" area also throw.
  const char* badDocs[] = {
      "[{\"name\":3,\"list\":[]}]",
      "[5]",
      "{\"msg\":1,\"list\":[]}",
      "[{\"name\":\"abc\",\"msg\":[]}]",
  };
  for (const char* bad : badDocs) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(readServerList(jsonOf(bad)), std::exception);
  }
}

}  // namespace
