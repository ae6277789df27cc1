#include "Net/portable/ListZipReply.h"

#include <gtest/gtest.h>

#include "Net/portable/ReplyValue.h"
#include "tests/protocol/JsonText.h"

using namespace net;

namespace {

using net::listZipName;
using net::readListDocument;
using net::readListZipReply;

TEST(ListZipReply, ReadsKeysAndIsDownOnlyWhenAsked) {
  const Json::Value reply = jsonOf(
      "{\"status\":200,\"timeout\":15,\"url\":\"http://127.0.0.1/list/a.zip\","
      "\"md5\":\"abc123\",\"isdown\":1}");
  auto r = readListZipReply(reply, true);
  EXPECT_EQ(r.timeoutMs, 15000);
  EXPECT_EQ(r.url, "http://127.0.0.1/list/a.zip");
  EXPECT_EQ(r.md5, "abc123");
  EXPECT_TRUE(r.isDown);
  EXPECT_FALSE(readListZipReply(reply, false).isDown);
  // A missing "isdown" reads false; the md5 is still read for the next request.
  r = readListZipReply(jsonOf("{\"md5\":\"m\"}"), true);
  EXPECT_FALSE(r.isDown);
  EXPECT_EQ(r.md5, "m");
  EXPECT_EQ(r.timeoutMs, 0);
  // A time-out too large for milliseconds stops at the range's end.
  EXPECT_EQ(readListZipReply(jsonOf("{\"timeout\":3000000}"), false).timeoutMs, 2147483647);
  EXPECT_THROW(readListZipReply(jsonOf("{\"timeout\":\"15\"}"), false), net::ReplyValueError);
  EXPECT_THROW(readListZipReply(jsonOf("{\"url\":5}"), false), net::ReplyValueError);
}

TEST(ListZipReply, ZipNameStartsAtTheLastSlash) {
  EXPECT_EQ(listZipName("http://127.0.0.1/a/b/list.zip"), "/list.zip");
  EXPECT_EQ(listZipName("http://127.0.0.1/a/"), "/");
  // Without "/" the whole URL marks the begun download; an empty URL marks nothing.
  EXPECT_EQ(listZipName("list.zip"), "list.zip");
  EXPECT_EQ(listZipName(""), "");
}

TEST(ListZipReply, DocumentAcceptanceByShape) {
  struct Case {
    std::string bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"[]", true},
      {"[{\"name\":\"A\",\"list\":[]}]", true},
      {"{\"msg\":\"m\"}", true},
      {"{}", false},
      {"null", false},
      {"\"text\"", false},
      {"42", false},
      {"", false},
      {"PK\x03\x04", false},
      // The text ends at the first NUL.
      {std::string("[1]\0garbage", 11), true},
      {std::string("\0[1]", 4), false},
      // A document that breaks off half-way is not a list, although its start is one.
      {"[{\"name\":\"A\",\"list\":[{\"id\":\"1\"},{\"id\":", false},
      {"{\"msg\":\"m\",\"list\":[", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(readListDocument(c.bytes).has_value(), c.accepted);
  }
}

}  // namespace
