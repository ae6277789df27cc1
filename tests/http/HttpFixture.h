#pragma once
// A local service on a free loopback port and a way to call httpRequest against it.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Net/HttpRequest.h"
#include "tests/support/AsciiText.h"
#include "testtools/httpserver/HttpServer.h"

// What one httpRequest call gave back.
struct CallResult {
  int32_t status = 0;
  std::unique_ptr<char[]> reply;  // null when no reply was handed out
  uint32_t length = 0;

  std::string replyBytes() const { return reply ? std::string(reply.get(), length) : ""; }
};

// Stands in the length variable and the reply pointer until a call writes them.
constexpr uint32_t UNTOUCHED_LENGTH = 0xDEADBEEF;

class HttpFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_WIN32); }

  void SetUp() override { ASSERT_TRUE(server.start()); }

  std::wstring url(const std::string& path, const std::string& suffix = std::string()) const {
    return support::wide(server.url(path) + suffix);
  }

  // A URL whose connection is refused.
  static std::wstring refusedUrl() {
    const uint16_t port = httpserver::closedLoopbackPort();
    return support::wide("http://127.0.0.1:" + std::to_string(port) + "/refused");
  }

  static CallResult call(const std::vector<std::wstring>& urls, bool checkReply,
                         const char* body = nullptr, int32_t totalTimeoutMs = 0) {
    CallResult result;
    result.length = UNTOUCHED_LENGTH;
    if (body) result.length = static_cast<uint32_t>(strlen(body));
    char* reply = nullptr;
    const net::HttpResult outcome =
        net::httpRequest(urls, body, &result.length, &reply, -1, checkReply, totalTimeoutMs);
    result.status = outcome.lastStatus;
    result.reply.reset(reply);
    // Success is said in the result and shows in the reply alike.
    EXPECT_EQ(outcome.replied, reply != nullptr);
    return result;
  }

  httpserver::HttpServer server;
};
