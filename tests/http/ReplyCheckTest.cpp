/*
 * Tests isBase64Reply, which accepts a reply only in the shape serviceShapedReply builds: an outer
 * Base64 text that decodes to a Base64 text, which in turn decodes to whole cipher blocks. The
 * table fails each layer in turn, and the last test shows the given length bounds what is read.
 */
#include "Net/portable/ReplyCheck.h"

#include <gtest/gtest.h>

#include "tests/http/Base64ForTests.h"

using namespace net;

namespace {

struct ReplyCase {
  const char* name;
  std::string text;
  bool accepted;
};

TEST(ReplyCheck, AcceptsOnlyTheShapeOfTheServiceCipher) {
  // "\r\n\r\n" adds 4 characters, so the text's length stays a multiple of 4 and the breaks are
  // skipped; a lone "\r\n" adds 2 and breaks the length rule.
  const ReplyCase cases[] = {
      {"one cipher block", serviceShapedReply(8), true},
      {"three cipher blocks", serviceShapedReply(24), true},
      {"line breaks inside, skipped as the platform does", [] {
         std::string t = serviceShapedReply(16);
         return t.insert(8, "\r\n\r\n");
       }(), true},
      {"one line break more than the length rule allows", [] {
         std::string t = serviceShapedReply(16);
         return t.insert(8, "\r\n");
       }(), false},
      {"length not a multiple of 4", serviceShapedReply(8).substr(1), false},
      {"cipher of 7 bytes", serviceShapedReply(7), false},
      {"first decoding not a multiple of 4", base64ForTests("abcde"), false},
      {"inner text not Base64", base64ForTests("ab*d"), false},
      {"outer text not Base64", "ab*d", false},
      {"HTML error page", "<html>404</html>", false},
      {"empty", "", false},
      {"padding only", "====", false},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isBase64Reply(c.text.data(), c.text.size()), c.accepted);
  }
}

TEST(ReplyCheck, ReadsOnlyTheGivenBytes) {
  // A good reply followed by bytes the caller did not count.
  const std::string reply = serviceShapedReply(8) + "!!!!";
  // Counted without the trailing "!!!!" the reply passes; counting them, it fails.
  EXPECT_TRUE(isBase64Reply(reply.data(), reply.size() - 4));
  EXPECT_FALSE(isBase64Reply(reply.data(), reply.size()));
}

}  // namespace
