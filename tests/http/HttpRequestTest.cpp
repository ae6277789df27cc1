/*
 * Exercises net::httpRequest against the local server: failover along a URL list, the reply check,
 * Host overrides per entry, the choice of GET or POST, byte-exact replies and lists that hold
 * nothing callable. Each case sets routes, makes one call and then reads the server's record of
 * hits and requests. clearRecord between table rows keeps each row's counts its own.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/http/Base64ForTests.h"
#include "tests/http/HttpFixture.h"

using namespace net;

namespace {

using httpserver::Outcome;

class HttpRequestTest : public HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    server.setRoute("/e500", Outcome::reply(500, "oops"));
    server.setRoute("/bad", Outcome::reply(200, "abc"));  // not the cipher's shape
    server.setRoute("/good", Outcome::reply(200, good));
    server.setRoute("/close", Outcome::close());
    server.setRoute("/echo", Outcome::reply(200, "ok"));
  }

  const std::string good = serviceShapedReply(16);
};

// status is the last HTTP status any URL gave; a case whose reply is null expects no reply block
// to be handed out.
TEST_F(HttpRequestTest, FailsOverUntilAReplyIsAccepted) {
  const std::wstring refused = refusedUrl();
  struct Case {
    const char* name;
    std::vector<std::wstring> urls;
    bool check;
    int32_t status;
    const char* reply;  // null: none handed out
    std::map<std::string, size_t> hits;
  };
  // In the fourth row the refused URL after /e500 adds no status, so 500 stays the last one seen;
  // in the fifth, /close is reached but gives no response, so the status stays -1.
  const Case cases[] = {
      {"refused, 500, bad shape, good", {refused, url("/e500"), url("/bad"), url("/good")}, true,
       200, good.c_str(), {{"/e500", 1}, {"/bad", 1}, {"/good", 1}}},
      {"good first: the rest untried", {url("/good"), url("/e500")}, true, 200, good.c_str(),
       {{"/good", 1}, {"/e500", 0}}},
      {"check off takes any 200", {url("/e500"), url("/bad"), url("/good")}, false, 200, "abc",
       {{"/e500", 1}, {"/bad", 1}, {"/good", 0}}},
      {"last response was 500", {refused, url("/e500"), refused}, true, 500, nullptr,
       {{"/e500", 1}}},
      {"no response at all", {refused, url("/close")}, true, -1, nullptr, {{"/close", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the hit counts of earlier rows would add up.
    server.clearRecord();
    const CallResult result = call(c.urls, c.check);
    EXPECT_EQ(result.status, c.status);
    if (c.reply) {
      ASSERT_TRUE(result.reply);
      EXPECT_EQ(result.replyBytes(), c.reply);
    } else {
      EXPECT_FALSE(result.reply);
      // call only sets the length from a body, and these calls send none, so an untouched length
      // shows that no reply was written.
      EXPECT_EQ(result.length, UNTOUCHED_LENGTH);
    }
    for (const auto& hit : c.hits) EXPECT_EQ(server.hits(hit.first), hit.second) << hit.first;
  }
}

// The 200 from /bad outlives the refused connection after it, yet /bad failed the check, so no
// reply is handed out.
TEST_F(HttpRequestTest, RefusedShapeThenRefusedConnectionIsStatus200WithoutReply) {
  const CallResult result = call({url("/bad"), refusedUrl()}, true);
  EXPECT_EQ(result.status, 200);
  EXPECT_FALSE(result.reply);
  EXPECT_EQ(result.length, UNTOUCHED_LENGTH);
}

TEST_F(HttpRequestTest, SendsTheHostOfEachEntryForm) {
  const std::string ownHost = "Host: 127.0.0.1:" + std::to_string(server.port());
  struct Case {
    std::string suffix;
    std::string hostLine;
  };
  // A bar keeps the blank that follows it, giving two blanks after "Host:"; a single blank as
  // separator is dropped; an empty override or a second bar leaves libcurl's own host and port,
  // and text after a further bar is dropped.
  const Case cases[] = {
      {"", ownHost},
      {"| 127.0.0.9", "Host:  127.0.0.9"},  // the blank stays: two after the colon
      {" 127.0.0.9", "Host: 127.0.0.9"},
      {"|127.0.0.9", "Host: 127.0.0.9"},
      {"|", ownHost},
      {"||127.0.0.9|ignored", "Host: 127.0.0.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    server.clearRecord();
    // With the check off, the "ok" of /echo is accepted.
    ASSERT_EQ(call({url("/echo", c.suffix)}, false).status, 200);
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].hostLines(), std::vector<std::string>{c.hostLine});
  }
}

// The first entry sends its override to /close, gets no reply and fails over; the second must go
// out with its own host, not the one before it.
TEST_F(HttpRequestTest, HostOfOneEntryDoesNotCarryOverToTheNext) {
  ASSERT_EQ(call({url("/close", "|127.0.0.9"), url("/echo")}, false).status, 200);
  const auto received = server.requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].hostLines(), std::vector<std::string>{"Host: 127.0.0.9"});
  EXPECT_EQ(received[1].hostLines(),
            std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port())});
}

TEST_F(HttpRequestTest, BodyLengthChoosesPostOrGet) {
  struct Case {
    const char* name;
    std::string body;
    bool hasBody;
    const uint32_t* length;  // null: no length pointer
    const char* method;
    std::string sent;
  };
  const uint32_t zero = 0, five = 5, three = 3;
  const Case cases[] = {
      {"length from the NUL", "name=a", true, nullptr, "POST", "name=a"},
      {"length 0 makes a GET", "name=a", true, &zero, "GET", ""},
      {"no body", "", false, nullptr, "GET", ""},
      {"no body whatever the length", "", false, &five, "GET", ""},
      {"given length passes a NUL", std::string("ab\0cd", 5), true, &five, "POST",
       std::string("ab\0cd", 5)},
      {"given length cuts", "abcdef", true, &three, "POST", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRecord();
    // A null length pointer makes httpRequest count the body up to its NUL; a given length of 0
    // sends no body and turns the request into a GET.
    uint32_t length = c.length ? *c.length : 0;
    char* reply = nullptr;
    const HttpResult outcome = httpRequest({url("/echo")}, c.hasBody ? c.body.c_str() : nullptr,
                                           c.length ? &length : nullptr, &reply, -1, false, 0);
    std::unique_ptr<char[]> owned(reply);
    EXPECT_TRUE(outcome.replied);
    EXPECT_EQ(outcome.lastStatus, 200);
    ASSERT_TRUE(reply);
    // EXPECT_STREQ can read the reply because it ends in a NUL.
    EXPECT_STREQ(reply, "ok");
    if (c.length) {
      // After a reply the length is overwritten with the reply's size: 2 for "ok".
      EXPECT_EQ(length, 2u);
    }
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, c.method);
    EXPECT_EQ(received[0].body, c.sent);
  }
}

// Sizes sit either side of 1024 and reach 1 MiB, so the reply buffer must grow. Byte i is (i * 131
// + size) % 256; for size 1025, byte 0 is 1025 % 256 = 1.
TEST_F(HttpRequestTest, RepliesArriveByteExactAcrossBufferGrowth) {
  for (const size_t size : {size_t{1}, size_t{1024}, size_t{1025}, size_t{1024 * 1024}}) {
    SCOPED_TRACE(size);
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 131 + size) % 256);
    server.setRoute("/bytes", Outcome::reply(200, body));
    const CallResult result = call({url("/bytes")}, false);
    EXPECT_EQ(result.status, 200);
    ASSERT_TRUE(result.reply);
    EXPECT_EQ(result.length, size);
    EXPECT_TRUE(result.replyBytes() == body);
    // One NUL past the last byte lets the reply be read as a C string.
    EXPECT_EQ(result.reply[size], '\0');
  }
}

// An empty list returns at once: the reply pointer and length keep their sentinels and the status
// stays 0.
TEST_F(HttpRequestTest, EmptyListTouchesNothing) {
  char sentinel = 0;
  char* reply = &sentinel;
  uint32_t length = 7;
  const HttpResult outcome = httpRequest({}, "x=1", &length, &reply, -1, true, 0);
  EXPECT_FALSE(outcome.replied);
  EXPECT_EQ(outcome.lastStatus, 0);
  EXPECT_EQ(reply, &sentinel);
  EXPECT_EQ(length, 7u);
}

// Entries that split to no URL, empty or bars and blanks only, are skipped. Unlike an empty list,
// this still sets the status to -1 and clears the reply pointer.
TEST_F(HttpRequestTest, ListWithoutAnyUrlGivesMinusOne) {
  char sentinel = 0;
  char* reply = &sentinel;
  const HttpResult outcome = httpRequest({L"", L"", L"| |"}, nullptr, nullptr, &reply, -1, false, 0);
  EXPECT_FALSE(outcome.replied);
  EXPECT_EQ(outcome.lastStatus, -1);
  EXPECT_EQ(reply, nullptr);
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(HttpRequestTest, ReplyArrivesWithoutALengthPointer) {
  char* reply = nullptr;
  // 2000 ms is the connect time-out; with no length pointer the reply is still handed out and ends
  // in a NUL.
  const HttpResult outcome = httpRequest({url("/good")}, "x=1", nullptr, &reply, 2000, true, 0);
  std::unique_ptr<char[]> owned(reply);
  EXPECT_TRUE(outcome.replied);
  EXPECT_EQ(outcome.lastStatus, 200);
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::string(reply), good);
}

}  // namespace
