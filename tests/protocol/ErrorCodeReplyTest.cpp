/*
 * Tests reading the error-text reply. "data" must be an array of objects, each with an integer
 * "code" and a string "msg". Entries are read in order, duplicates are kept and texts are
 * converted from UTF-8. Any other shape of "data" gives an empty result, while a wrong kind inside
 * the array throws.
 */
#include "Net/portable/ErrorCodeReply.h"

#include <gtest/gtest.h>

#include "tests/protocol/JsonText.h"

using namespace net;

namespace {

using net::readErrorTexts;

TEST(ErrorCodeReply, EntriesInOrder) {
  const auto entries = readErrorTexts(jsonOf(
      "{\"status\":200,\"data\":[{\"code\":70002,\"msg\":\"\xE5\xAF\x86\xE7\xA0\x81\"},"
      "{\"code\":1,\"msg\":\"one\"},{\"code\":70002,\"msg\":\"again\"}]}"));
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  // Both entries with code 70002 stay in reply order, so nothing is merged by code.
  EXPECT_EQ((*entries)[0].code, 70002);
  EXPECT_EQ((*entries)[0].text, L"\x5BC6\x7801");
  EXPECT_EQ((*entries)[1].code, 1);
  EXPECT_EQ((*entries)[2].text, L"again");
  // An empty array is a valid reply: the table goes back to its code-0 entry.
  ASSERT_TRUE(readErrorTexts(jsonOf("{\"data\":[]}")));
  EXPECT_TRUE(readErrorTexts(jsonOf("{\"data\":[]}"))->empty());
}

TEST(ErrorCodeReply, ReplyWithoutDataIsRefusedSoTheTableIsKept) {
  for (const char* text : {"{\"status\":200}", "{\"data\":null}", "{\"data\":{\"code\":1}}",
                           "{\"data\":\"x\"}", "[]"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(readErrorTexts(jsonOf(text)));
  }
}

TEST(ErrorCodeReply, WrongKindFailsBeforeAnyEntryIsGiven) {
  for (const char* text : {"{\"data\":[{\"code\":1,\"msg\":\"a\"},{\"code\":\"2\",\"msg\":\"b\"}]}",
                           "{\"data\":[{\"code\":1,\"msg\":\"a\"},{\"code\":2,\"msg\":3}]}",
                           "{\"data\":[{\"code\":1,\"msg\":\"a\"},7]}"}) {
    SCOPED_TRACE(text);
    // The first entry is valid, yet the call throws instead of returning it, so a half-read table
    // never reaches the caller.
    EXPECT_THROW(readErrorTexts(jsonOf(text)), std::exception);
  }
}

}  // namespace
