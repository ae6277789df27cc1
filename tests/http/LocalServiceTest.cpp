// The local service itself: what the HTTP tests rely on beyond plain replies.
#include <winsock2.h>
#include <windows.h>
#include <process.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/http/HttpFixture.h"
#include "base/SocketOwner.h"
#include "tests/support/LoopbackClient.h"

using namespace net;

namespace {

using httpserver::Outcome;

struct StalledCall {
  std::vector<std::wstring> urls;
  int32_t status = 0;
  char* reply = nullptr;
};

unsigned __stdcall runStalledCall(void* param) {
  auto* call = static_cast<StalledCall*>(param);
  call->status = httpRequest(call->urls, nullptr, nullptr, &call->reply, -1, false, 0).lastStatus;
  return 0;
}

class LocalServiceTest : public HttpFixture {};

TEST_F(LocalServiceTest, StopEndsStalledAndSilentConnections) {
  server.setRoute("/stall", Outcome::stall());
  // A client that connects and never sends a request.
  base::WinsockUse winsock;
  const base::UniqueSocket silent = support::connectLoopback(server.port());
  ASSERT_TRUE(silent);

  // A transfer without any time-out on a route that never answers.
  StalledCall call;
  call.urls = {url("/stall")};
  const uintptr_t thread = _beginthreadex(nullptr, 0, runStalledCall, &call, 0, nullptr);
  ASSERT_NE(thread, 0u);
  for (int i = 0; i < 200 && server.hits("/stall") == 0; ++i) Sleep(25);
  ASSERT_EQ(server.hits("/stall"), 1u);

  const DWORD started = GetTickCount();
  server.stop();
  EXPECT_LT(GetTickCount() - started, 5000u);
  ASSERT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(thread), 10000), WAIT_OBJECT_0);
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(call.reply, nullptr);
}

TEST_F(LocalServiceTest, LargePostArrivesWholeAfterContinue) {
  server.setRoute("/echo", Outcome::reply(200, "ok"));
  std::string body(2 * 1024 * 1024 + 3, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251 + 1);
  const CallResult result = call({url("/echo")}, false, body.c_str());
  EXPECT_EQ(result.replyBytes(), "ok");
  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].body == body) << received[0].body.size() << " bytes";
  // libcurl asks before sending a body this large; the service must answer 100 first.
  const auto& lines = received[0].headerLines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Expect: 100-continue"), lines.end());
}

}  // namespace
