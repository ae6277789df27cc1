// The local PAC server over real loopback sockets: what it serves, what it refuses, and
// that hostile clients neither reach files outside its folder nor stop it answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "connection/PacServer.h"
#include "connection/portable/PacRequest.h"
#include "tests/support/Bursts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/LoopbackClient.h"

using namespace support;

using namespace connection;
using support::connectLoopback;
using support::exchange;

namespace {

const char kAllPac[] = "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:1081;\"; }\n";
const char kSecret[] = "SECRET-OUTSIDE-THE-FOLDER";

class PacServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW((work / L"pac").c_str(), nullptr);
    CreateDirectoryW((work / L"pac\\sub").c_str(), nullptr);
    CreateDirectoryW((work / L"pacother").c_str(), nullptr);
    writeBytes(work / L"pac\\all.pac", kAllPac);
    writeBytes(work / L"pac\\part.pac", std::string(200000, 'p'));
    writeBytes(work / L"pac\\empty.pac", "");
    writeBytes(work / L"pac\\sub\\all.pac", kSecret);
    writeBytes(work / L"pacother\\secret.pac", kSecret);
    writeBytes(work / L"secret.txt", kSecret);
    ASSERT_TRUE(server.start(work / L"pac"));
    ASSERT_NE(server.port(), 0);
  }

  std::string get(const std::string& requestLine) {
    return exchange(server.port(), requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
  }

  TempFolder work;
  CPacServer server;
};

std::string headerOf(size_t bytes) { return pacFileHeader(bytes); }

}  // namespace

TEST_F(PacServerTest, ServesTheScriptsWithTheirExactHeader) {
  EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
  EXPECT_EQ(get("get /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
  // A script larger than any socket buffer arrives whole.
  EXPECT_EQ(get("GET /part.pac HTTP/1.1"), headerOf(200000) + std::string(200000, 'p'));
  // An empty file is served, not taken for a closed peer.
  EXPECT_EQ(get("GET /empty.pac HTTP/1.1"), headerOf(0));
}

// One script sent to many clients at once: each transmission sends the whole file from its
// start, whichever others are under way.
TEST_F(PacServerTest, ScriptSentToManyAtOnceArrivesWholeAtEach) {
  std::string body;
  for (int i = 0; i < 200000; ++i) body += static_cast<char>('a' + (i * 7) % 26);
  writeBytes(work / L"pac\\mixed.pac", body);
  const std::string whole = headerOf(body.size()) + body;
  std::atomic<int> broken{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 8; ++t) {
    clients.emplace_back([&] {
      for (int i = 0; i < 5; ++i) {
        if (exchange(server.port(), "GET /mixed.pac HTTP/1.1\r\n\r\n") != whole) ++broken;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(broken.load(), 0);
}

// An update swaps the whole folder: the next request gets the new script, whether or not
// its size changed.
TEST_F(PacServerTest, AScriptReplacedByAnUpdateIsServedAtTheNextRequest) {
  const std::string scripts[] = {"function FindProxyForURL(url, host) { return \"DIRECT;\"; }\n",
                                 "function FindProxyForURL(url, host) { return \"DIRECT!\"; }\n"};
  ASSERT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
  // The second has the first's size.
  for (const std::string& script : scripts) {
    const std::wstring fresh = work / (L"pacnew" + std::to_wstring(&script - scripts));
    CreateDirectoryW(fresh.c_str(), nullptr);
    writeBytes(fresh + L"\\all.pac", script);
    ASSERT_TRUE(MoveFileW((work / L"pac").c_str(), (fresh + L"old").c_str()));
    ASSERT_TRUE(MoveFileW(fresh.c_str(), (work / L"pac").c_str()));
    EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(script.size()) + script);
  }
}

TEST_F(PacServerTest, AnswersMissingFilesAndOtherMethodsOnTheSameConnection) {
  base::UniqueSocket s = connectLoopback(server.port());
  ASSERT_TRUE(s);
  const std::string requests[] = {"GET /missing.pac HTTP/1.1\r\n\r\n", "POST /all.pac HTTP/1.1\r\n\r\n",
                                  "GET /all.pac HTTP/1.1\r\n\r\n"};
  const std::string answers[] = {PAC_NOT_FOUND_RESPONSE, PAC_SERVER_ERROR_RESPONSE,
                                 headerOf(sizeof(kAllPac) - 1) + kAllPac};
  for (int i = 0; i < 3; ++i) {
    send(s.get(), requests[i].data(), static_cast<int>(requests[i].size()), 0);
    EXPECT_EQ(support::readAtLeast(s.get(), answers[i].size()), answers[i]) << requests[i];
  }
  // The 200 response says "Connection: close", and the server keeps to it.
  EXPECT_TRUE(support::peerClosesWithin(s.get(), support::LOOPBACK_READ_DEADLINE_MS));
}

// A second request already in the buffer when the first is answered is answered in its
// turn, not left waiting for bytes that will not come.
TEST_F(PacServerTest, RequestsSentAheadOfTheirAnswersAreEachAnswered) {
  const std::string script = headerOf(sizeof(kAllPac) - 1) + kAllPac;
  struct Case {
    const char* name;
    std::vector<std::string> sends;
    std::string answers;
  } cases[] = {
      {"three in one send",
       {"GET /missing.pac HTTP/1.1\r\nHost: x\r\n\r\nPOST /all.pac HTTP/1.1\r\n\r\nGET /all.pac HTTP/1.1\r\n\r\n"},
       std::string(PAC_NOT_FOUND_RESPONSE) + PAC_SERVER_ERROR_RESPONSE + script},
      {"the second cut between sends",
       {"GET /missing.pac HTTP/1.1\r\n\r\nGET /al", "l.pac HTTP/1.1\r\n\r\n"},
       std::string(PAC_NOT_FOUND_RESPONSE) + script},
      {"a bad request behind a 404", {"GET /missing.pac HTTP/1.1\r\n\r\n\r\n\r\n"},
       std::string(PAC_NOT_FOUND_RESPONSE) + PAC_BAD_REQUEST_RESPONSE},
  };
  for (const Case& c : cases) {
    base::UniqueSocket s = connectLoopback(server.port());
    ASSERT_TRUE(s);
    for (const std::string& bytes : c.sends) {
      send(s.get(), bytes.data(), static_cast<int>(bytes.size()), 0);
      Sleep(50);
    }
    // Both the 200 and the 400 end the connection, so everything is read until it closes.
    EXPECT_EQ(support::readAll(s.get()), c.answers) << c.name;
  }
}

TEST_F(PacServerTest, HostilePathsAndShapesServeNothingFromOutside) {
  const std::string longLine = "GET /" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n";
  const std::string longHeader = "GET /all.pac HTTP/1.1\r\nCookie: " + std::string(600, 'c') + "\r\n\r\n";
  struct Case {
    std::string request;
    std::string expected;
  } cases[] = {
      {"GET /../secret.txt HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /..%5csecret.txt HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /..\\pacother\\secret.pac HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /../pacother/secret.pac HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /sub/all.pac HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /sub HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /CON HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /all.pac::$DATA HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /all.pac?x=1 HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET http://127.0.0.1/../secret.txt HTTP/1.1\r\n\r\n", PAC_BAD_REQUEST_RESPONSE},
      {"GET http://127.0.0.1/all.pac HTTP/1.1\r\n\r\n", PAC_BAD_REQUEST_RESPONSE},
      {longLine, PAC_URI_TOO_LONG_RESPONSE},
      {longHeader, PAC_BAD_REQUEST_RESPONSE},
      {"\r\n\r\n", PAC_BAD_REQUEST_RESPONSE},
      {std::string("GET /all.pac\0/../secret.txt HTTP/1.1\r\n\r\n", 40), PAC_NOT_FOUND_RESPONSE},
      // Line ends of lax clients, encoded separators, a second slash, a drive.
      {"GET /../secret.txt HTTP/1.1\n\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /..%2fsecret.txt HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /%2e%2e%2fpacother%2fsecret.pac HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET //../secret.txt HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET /Z:/secret.txt HTTP/1.1\r\n\r\n", PAC_NOT_FOUND_RESPONSE},
      {"GET http://127.0.0.1:81/%2e%2e/secret.txt HTTP/1.1\r\n\r\n", PAC_BAD_REQUEST_RESPONSE},
      // A request line that never ends is refused once it passes its cap, not at the deadline.
      {"GET /" + std::string(2000, '.'), PAC_URI_TOO_LONG_RESPONSE},
      // A climb behind an answered request in the same send is answered like any.
      {"GET /missing.pac HTTP/1.1\r\n\r\nGET /../secret.txt HTTP/1.1\r\n\r\n",
       std::string(PAC_NOT_FOUND_RESPONSE) + PAC_NOT_FOUND_RESPONSE},
  };
  for (const Case& c : cases) {
    // Each answer is read until the server closes or goes quiet.
    base::UniqueSocket s = connectLoopback(server.port());
    ASSERT_TRUE(s);
    send(s.get(), c.request.data(), static_cast<int>(c.request.size()), 0);
    const std::string got = support::readAtLeast(s.get(), c.expected.size());
    EXPECT_EQ(got, c.expected) << c.request.substr(0, 60);
    EXPECT_EQ(got.find(kSecret), std::string::npos);
  }
  EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
}

TEST_F(PacServerTest, SlowAndSilentSendersAreClosedAtTheDeadline) {
  // A head that never ends (no CRLF), one trickled a byte at a time, and a peer that
  // connects and sends nothing: none holds its connection past the request deadline, and
  // others are served meanwhile.
  base::UniqueSocket silent = connectLoopback(server.port());
  base::UniqueSocket slow = connectLoopback(server.port());
  base::UniqueSocket mute = connectLoopback(server.port());
  ASSERT_TRUE(silent && slow && mute);
  send(silent.get(), "GET /all.pac HTTP/1.1", 21, 0);
  const DWORD start = GetTickCount();
  bool slowClosed = false;
  for (int i = 0; i < 200 && !slowClosed; ++i) {
    if (send(slow.get(), "X", 1, 0) != 1) slowClosed = true;
    slowClosed = slowClosed || support::peerClosesWithin(slow.get(), 250);
    if (i == 4) {
      EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
    }
  }
  EXPECT_TRUE(slowClosed);
  EXPECT_GE(GetTickCount() - start, PAC_REQUEST_DEADLINE_MS - PAC_SWEEP_INTERVAL_MS);
  EXPECT_TRUE(support::peerClosesWithin(silent.get(), support::LOOPBACK_READ_DEADLINE_MS));
  EXPECT_TRUE(support::peerClosesWithin(mute.get(), support::LOOPBACK_READ_DEADLINE_MS));
  EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
}

TEST_F(PacServerTest, RequestsCutShortServeNothingAndSlowWholeOnesAreServed) {
  // A climb without its line end, then the sender stops sending: no answer serves it.
  base::UniqueSocket cut = connectLoopback(server.port());
  ASSERT_TRUE(cut);
  send(cut.get(), "GET /../secret.txt HTTP/1.1", 27, 0);
  shutdown(cut.get(), SD_SEND);
  EXPECT_EQ(support::readAll(cut.get()).find(kSecret), std::string::npos);
  // A head trickled in small pieces that ends within the deadline is a request like any.
  base::UniqueSocket slow = connectLoopback(server.port());
  ASSERT_TRUE(slow);
  const std::string request = "GET /all.pac HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  for (size_t at = 0; at < request.size(); at += 4) {
    send(slow.get(), request.data() + at, static_cast<int>(std::min<size_t>(4, request.size() - at)), 0);
    Sleep(20);
  }
  EXPECT_EQ(support::readAll(slow.get()), headerOf(sizeof(kAllPac) - 1) + kAllPac);
}

TEST_F(PacServerTest, TenThousandDroppedConnectionsLeaveItAnswering) {
  // Closed at once, reset at once, or reset halfway through a request.
  for (int i = 0; i < 10000; ++i) {
    base::UniqueSocket s = connectLoopback(server.port());
    ASSERT_TRUE(s) << "connection " << i;
    if (i % 3 == 0) continue;
    if (i % 3 == 2) send(s.get(), "GET /../secret", 14, 0);
    const linger reset = {1, 0};
    setsockopt(s.get(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof(reset));
  }
  EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
  // Every dropped connection is freed.
  for (int i = 0; i < 300 && server.openConnections() != 0; ++i) Sleep(100);
  EXPECT_EQ(server.openConnections(), 0u);
}

// Bursts as WinINet may send them: several connections at once, one more a moment later.
// Each must be taken from the listener, none left waiting in it.
TEST_F(PacServerTest, AnswersEveryConnectionOfConcurrentBursts) {
  constexpr int BURSTS = 100;
  constexpr int BURST_REQUESTS = 6;
  constexpr DWORD LATE_REQUEST_DELAY_MS = 15;
  constexpr DWORD REQUEST_BOUND_MS = 8000;
  const std::string script = headerOf(sizeof(kAllPac) - 1) + kAllPac;
  EXPECT_EQ(0, unansweredInBursts(BURSTS, BURST_REQUESTS, LATE_REQUEST_DELAY_MS, [&] {
              return exchange(server.port(), "GET /all.pac HTTP/1.1\r\n\r\n", REQUEST_BOUND_MS) == script;
            }));
}

TEST_F(PacServerTest, ConnectionsOverTheCapAreClosedAtOnce) {
  std::vector<base::UniqueSocket> held;
  for (size_t i = 0; i < PAC_CONNECTIONS_MAX; ++i) {
    held.push_back(connectLoopback(server.port()));
    ASSERT_TRUE(held.back());
  }
  for (int i = 0; i < 300 && server.openConnections() < PAC_CONNECTIONS_MAX; ++i) Sleep(50);
  base::UniqueSocket over = connectLoopback(server.port());
  ASSERT_TRUE(over);  // accepted by the system, then closed by the server
  EXPECT_TRUE(support::peerClosesWithin(over.get(), support::LOOPBACK_READ_DEADLINE_MS));
  held.clear();
  for (int i = 0; i < 300 && server.openConnections() != 0; ++i) Sleep(100);
  EXPECT_EQ(get("GET /all.pac HTTP/1.1"), headerOf(sizeof(kAllPac) - 1) + kAllPac);
}

TEST_F(PacServerTest, ListensOnLoopbackOnlyAndTheNextPortWhenTaken) {
  // 127.0.0.2 is this machine too, but not the address the server bound.
  EXPECT_FALSE(connectLoopback(server.port(), "127.0.0.2"));
  CPacServer second;
  ASSERT_TRUE(second.start(work / L"pac", server.port()));
  EXPECT_GT(second.port(), server.port());
  EXPECT_EQ(exchange(second.port(), "GET /all.pac HTTP/1.1\r\n\r\n"),
            headerOf(sizeof(kAllPac) - 1) + kAllPac);
}

TEST_F(PacServerTest, StopEndsOpenConnectionsWithinItsBound) {
  base::UniqueSocket idle = connectLoopback(server.port());
  base::UniqueSocket halfway = connectLoopback(server.port());
  ASSERT_TRUE(idle && halfway);
  send(halfway.get(), "GET /all", 8, 0);
  for (int i = 0; i < 100 && server.openConnections() < 2; ++i) Sleep(50);
  const uint16_t port = server.port();
  const DWORD start = GetTickCount();
  server.stop();
  EXPECT_LT(GetTickCount() - start, 2 * PAC_STOP_WAIT_MS);
  EXPECT_TRUE(support::peerClosesWithin(idle.get(), 5000));
  EXPECT_TRUE(support::peerClosesWithin(halfway.get(), 5000));
  EXPECT_FALSE(connectLoopback(port));
}
