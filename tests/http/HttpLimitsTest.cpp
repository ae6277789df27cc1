// What a service-supplied URL list or a misbehaving server must not be able to do.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/Logging.h"
#include "tests/http/Base64ForTests.h"
#include "tests/http/HttpFixture.h"
#include "tests/support/TestFiles.h"

using namespace core;
using namespace net;

namespace {

using httpserver::Outcome;

// Every test here has a "/good" route whose reply passes the check, to show that a call moves on
// past the URL under test.
class HttpLimitsTest : public HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    server.setRoute("/good", Outcome::reply(200, good));
  }

  // Member initialisers run at construction, before SetUp, so the route set there can already use
  // this reply.
  const std::string good = serviceShapedReply(8);
};

TEST_F(HttpLimitsTest, ReplyAboveTheCapFailsThatUrl) {
  // One byte past REPLY_MAX_BYTES, so the write callback must refuse the last byte and end that
  // transfer.
  server.setRoute("/huge", Outcome::reply(200, std::string(REPLY_MAX_BYTES + 1, 'A')));
  // With the check off any 200 would do: reaching the next URL shows the transfer failed.
  const CallResult result = call({url("/huge"), url("/good")}, false);
  // Both URLs answer 200, so the status alone cannot tell them apart; the reply bytes and the
  // single hit on /huge do.
  EXPECT_EQ(result.status, 200);
  EXPECT_TRUE(result.replyBytes() == good) << "reply of " << result.length << " bytes";
  EXPECT_EQ(server.hits("/huge"), 1u);
}

// Calls the libcurl write callback directly: four quarter-cap pieces fill the buffer to exactly
// REPLY_MAX_BYTES.
TEST(ByteBufferCap, TakesUpToTheCapAndNotOneByteMore) {
  ByteBuffer buffer;
  ASSERT_TRUE(buffer.reset());
  const std::string piece(REPLY_MAX_BYTES / 4, 'x');
  for (int i = 0; i < 4; ++i) {
    // A write callback that returns fewer bytes than it was given makes libcurl abort the
    // transfer, so each full piece must be taken whole.
    ASSERT_EQ(writeResponseData(const_cast<char*>(piece.data()), 1, piece.size(), &buffer),
              piece.size());
  }
  EXPECT_EQ(buffer.size, REPLY_MAX_BYTES);
  EXPECT_EQ(buffer.capacity, REPLY_MAX_BYTES);
  char one = 'y';
  // Once full, even a single byte is refused with 0.
  EXPECT_EQ(writeResponseData(&one, 1, 1, &buffer), 0u);
  EXPECT_EQ(buffer.append(&one, 1), REPLY_MAX_BYTES);
  // A count whose product with the item size wraps must not pass as small.
  EXPECT_EQ(writeResponseData(&one, 0x10000, 0x10001, &buffer), 0u);
}

// Each scheme other than HTTP or HTTPS is tried alone and must end with status -1 and no reply.
// The same list with /good appended shows that the call goes past all of them to the first HTTP
// URL.
TEST_F(HttpLimitsTest, OnlyHttpAndHttpsAreReached) {
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  const std::string others[] = {
      "ftp://" + hostPort + "/good",    "dict://" + hostPort + "/good",
      "gopher://" + hostPort + "/good", "telnet://" + hostPort,
      "file:///C:/windows/win.ini",     "smb://" + hostPort + "/good",
  };
  std::vector<std::wstring> all;
  for (const std::string& other : others) {
    SCOPED_TRACE(other);
    all.push_back(support::wide(other));
    const CallResult result = call({support::wide(other)}, false);
    EXPECT_EQ(result.status, -1);
    EXPECT_FALSE(result.reply);
  }
  // Several schemes point at the server's own port, yet not one request was recorded.
  EXPECT_EQ(server.requests().size(), 0u);
  all.push_back(url("/good"));
  EXPECT_EQ(call(all, false).replyBytes(), good);
}

TEST_F(HttpLimitsTest, HostWithLineBreakIsNotSent) {
  // The text after the bar becomes the entry's Host value; the CR LF would start a header of its
  // own if sent.
  const std::wstring crlf = url("/good", "|127.0.0.9\r\nX-Injected: 1");
  // One override holds CR LF and the other a bare LF; neither entry is sent, so the status stays
  // -1.
  const CallResult refused = call({crlf, url("/good", "|127.0.0.9\nX-Injected: 1")}, true);
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(server.requests().size(), 0u);

  // A refused entry skips only itself: the next URL is still tried and gives the reply.
  const CallResult next = call({crlf, url("/good")}, true);
  EXPECT_EQ(next.replyBytes(), good);
  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  for (const std::string& line : received[0].headerLines) {
    EXPECT_EQ(line.find("X-Injected"), std::string::npos);
  }
}

// /stall never answers, and only the 3000 ms total time-out ends that transfer so the call can
// move on to /good.
TEST_F(HttpLimitsTest, TotalTimeOutEndsAStalledServer) {
  server.setRoute("/stall", Outcome::stall());
  const DWORD started = GetTickCount();
  // Long enough for the good URL to answer on a loaded machine under the emulator.
  const CallResult result = call({url("/stall"), url("/good")}, true, nullptr, 3000);
  // Unsigned subtraction gives the span even if the tick count wrapped in between.
  const DWORD elapsed = GetTickCount() - started;
  EXPECT_EQ(result.replyBytes(), good);
  EXPECT_EQ(server.hits("/stall"), 1u);
  EXPECT_LT(elapsed, 30000u);  // a bound, not a speed target: without it the call never ends
}

// The block is allocated with new and never deleted here, so HttpThread must free it. No route is
// set for /e404, so the call fails over to /good.
TEST_F(HttpLimitsTest, HttpThreadHandsTheReplyToItsCallerAndFreesItsBlock) {
  uint32_t length = 3;
  char* reply = nullptr;
  auto* param = new HttpThreadParam;
  param->urls = {url("/e404"), url("/good")};
  param->body = "x=1";
  param->length = &length;
  param->reply = &reply;
  param->connectTimeoutMs = 2000;
  EXPECT_EQ(HttpThread(param), 0u);
  // The reply block now belongs to the caller and is freed here with delete[].
  std::unique_ptr<char[]> owned(reply);
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::string(reply, length), good);
  const auto received = server.requests();
  // Both URLs were reached, and the second request went out as a POST carrying the given body.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].method, "POST");
  EXPECT_EQ(received[1].body, "x=1");
}

TEST_F(HttpLimitsTest, LogShowsARefusedReplyByItsLengthAndNeverTheBody) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"drelk-http-log-" + std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(logkit::LogManager::instance().start(folder));
  g_logEnabled = 1;

  // Exactly one first buffer of Base64 that decodes to NULs: no NUL follows it in memory.
  const std::string refused(REPLY_BUFFER_START_BYTES, 'A');
  server.setRoute("/full", Outcome::reply(200, refused));
  const char* body = "password=SECRET-PASSWORD&sessionid=SECRET-SESSION";
  // The body holds SECRET markers that must appear nowhere in the log.
  const CallResult result = call({url("/full"), url("/good")}, true, body);
  EXPECT_EQ(result.replyBytes(), good);

  g_logEnabled = 0;
  const std::wstring path = logkit::LogManager::instance().filePath();
  // The log is stopped before it is read, and the file and folder are removed afterwards.
  logkit::LogManager::instance().stop();
  const std::string log = support::readBytes(path);
  DeleteFileW(path.c_str());
  RemoveDirectoryW(folder.c_str());

  const std::string entry = server.url("/full");
  EXPECT_NE(log.find("connect to [" + entry + "]"), std::string::npos);
  EXPECT_NE(log.find("HTTP CODE[" + entry + "]: 200"), std::string::npos);
  // The refused reply is logged by its text and then " (", with the rest of the entry after it.
  EXPECT_NE(log.find("DATA ERROR[" + entry + "]: " + refused + " ("), std::string::npos) << log;
  EXPECT_NE(log.find("[" + server.url("/good") + "]: OK!"), std::string::npos);
  // No part of the request body reached the log on any line.
  EXPECT_EQ(log.find("SECRET"), std::string::npos);
}

}  // namespace
