/*
 * Checks the test server's request-head parser and reply-head builder directly, with no socket
 * involved. parseRequestHead reads a text into a RequestHead and answers Complete, NeedMore or
 * Bad; the tables show which heads the server will serve and which it turns away.
 */
#include "testtools/httpserver/HttpMessage.h"

#include <gtest/gtest.h>

namespace {

using httpserver::HeadParse;
using httpserver::RequestHead;

TEST(HttpMessage, ReadsTheHeadAsReceived) {
  RequestHead head;
  const std::string text =
      "POST /api?x=1 HTTP/1.1\r\nHost:  127.0.0.9\r\ncontent-length: 12\r\n"
      "Expect: 100-continue\r\n\r\nbody";
  ASSERT_EQ(parseRequestHead(text, &head), HeadParse::Complete);
  EXPECT_EQ(head.request.method, "POST");
  EXPECT_EQ(head.request.target, "/api?x=1");
  EXPECT_EQ(head.request.path, "/api");
  // The Host line is kept as received, with both blanks after the colon, so tests can see exactly
  // what the client sent.
  EXPECT_EQ(head.request.hostLines(), std::vector<std::string>{"Host:  127.0.0.9"});
  EXPECT_EQ(head.contentLength, 12u);
  EXPECT_TRUE(head.expectContinue);
  // headBytes runs up to and including the blank line; the 4 body bytes after it are not counted.
  EXPECT_EQ(head.headBytes, text.size() - 4);
}

TEST(HttpMessage, RefusesHeadsItCannotServe) {
  struct Case {
    const char* name;
    std::string text;
    HeadParse result;
  };
  // Only a head that lacks its closing blank line asks for more bytes; an oversized one is Bad
  // even though it has no line end at all.
  const Case cases[] = {
      {"head not complete", "GET / HTTP/1.1\r\nHost: a\r\n", HeadParse::NeedMore},
      {"head too large", std::string(httpserver::REQUEST_HEAD_MAX_BYTES + 1, 'a'),
       HeadParse::Bad},
      {"no version", "GET /\r\n\r\n", HeadParse::Bad},
      {"other protocol", "GET / SPDY/3\r\n\r\n", HeadParse::Bad},
      {"header without colon", "GET / HTTP/1.1\r\nHost a\r\n\r\n", HeadParse::Bad},
      {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", HeadParse::Bad},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
       HeadParse::Bad},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HeadParse::Bad},
      {"plain GET", "GET / HTTP/1.0\r\n\r\n", HeadParse::Complete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RequestHead head;
    EXPECT_EQ(parseRequestHead(c.text, &head), c.result);
  }
}

// The built head carries the status text, the body length, a fixed content type and a close, so
// each reply ends its connection.
TEST(HttpMessage, ReplyHeadClosesTheConnection) {
  EXPECT_EQ(httpserver::buildReplyHead(500, 4),
            "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n"
            "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
}

}  // namespace
