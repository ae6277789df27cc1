/*
 * Tests how a parsed reply's "status" maps to a number. An integer in 32-bit range is itself and
 * the exact text "success" is 200. Any other text, even "Success" or "200", is 99991. Reals,
 * booleans, null, arrays, objects, out-of-range integers and non-object roots are all 0.
 */
#include "Net/portable/ReplyStatus.h"
#include "core/portable/JsonText.h"

#include <gtest/gtest.h>

using namespace core;
using namespace net;

namespace {

using net::replyStatus;

TEST(ReplyStatus, MapsEveryShapeOfReply) {
  struct Case {
    const char* text;
    int32_t status;
  };
  const Case cases[] = {
      {"", 0},
      {"not json", 0},
      {"[1,2]", 0},
      {"\"success\"", 0},
      {"{}", 0},
      {"{\"msg\":\"x\"}", 0},
      {"{\"status\":200}", 200},
      {"{\"status\":70002,\"msg\":\"\"}", 70002},
      {"{\"status\":-1}", -1},
      {"{\"status\":\"success\"}", 200},
      {"{\"status\":\"Success\"}", 99991},
      {"{\"status\":\"200\"}", 99991},
      {"{\"status\":\"\"}", 99991},
      {"{\"status\":200.0}", 0},
      {"{\"status\":true}", 0},
      {"{\"status\":null}", 0},
      {"{\"status\":[200]}", 0},
      {"{\"status\":{}}", 0},
      {"{\"status\":4294967296}", 0},
      // A status followed by padding still parses.
      {"{\"status\":200}\n\n", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Json::Value root;
    // The parse result is not checked here, so unparsable text reaches replyStatus as the null
    // root a failed parse leaves.
    parseJsonText(c.text, root);
    EXPECT_EQ(replyStatus(root), c.status);
  }
}

TEST(ReplyStatus, TextBrokenOffHalfWayLeavesNoPartialValue) {
  Json::Value root;
  // The truncated text fails and root stays null instead of half filled, so its status reads 0
  // even though the text began with 200.
  EXPECT_FALSE(parseJsonText("{\"status\":200,\"list\":[{\"name\":\"a\"", root));
  EXPECT_TRUE(root.isNull());
  EXPECT_EQ(replyStatus(root), 0);
  EXPECT_FALSE(parseJsonText("[{\"name\":\"a\"},", root));
  EXPECT_TRUE(root.isNull());
}

}  // namespace
