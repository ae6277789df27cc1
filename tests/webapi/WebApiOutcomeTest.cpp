// What the window hears from a web-service request: the status of each kind of reply,
// the quiet requests, the exception result, and the failures that must not pass for
// success or leave half-changed state.
#include "tests/webapi/ServiceHarness.h"
#include "base/Files.h"

using namespace core;
using namespace support;

namespace {

using httpserver::Outcome;

class WebApiOutcomeTest : public ServiceClientFixture {
 protected:
  // Runs LOGIN with flags 5 against a route that gives `outcome`.
  const Reply* login(const Outcome& outcome) {
    // Clears the replies first and returns null unless exactly one reply came, so ASSERT_TRUE
    // catches both silence and extra replies.
    window.replies.clear();
    routeSlot(SLOT_LOGIN, "/login");
    server.setRoute("/login", outcome);
    run(command(LOGIN, 5));
    return window.replies.size() == 1 ? &window.replies[0] : nullptr;
  }
  // A 200 reply whose body is enciphered, as the service sends it.
  static Outcome ciphered(const std::string& json) { return Outcome::reply(200, cipherOf(json)); }
};

// An integer status, or the text "success", counts as given. Other text maps to a fixed code and
// carries msg. A real number, a missing status or one beyond int32 gives 0, as do transport,
// deciphering and parsing failures. An empty msg falls back to the error table, or to empty text
// when the table has none, and negative statuses carry no text.
TEST_F(WebApiOutcomeTest, StatusOfEachKindOfReply) {
  // Seeds the error table for the case whose msg is empty.
  state().setErrorText(401, L"table text for 401");
  struct Case {
    const char* name;
    Outcome outcome;
    int32_t status;
    const wchar_t* text;  // null: none
  };
  const Case cases[] = {
      {"integer 200", ciphered(R"({"status":200})"), 200, nullptr},
      {"text success", ciphered(R"({"status":"success"})"), 200, nullptr},
      {"other text", ciphered(R"({"status":"failed","msg":"no such user"})"), 99991,
       L"no such user"},
      {"real number", ciphered(R"({"status":200.0,"msg":"m"})"), 0, nullptr},
      {"missing", ciphered(R"({"msg":"m"})"), 0, nullptr},
      {"beyond int32", ciphered(R"({"status":5000000000})"), 0, nullptr},
      {"empty msg takes the table text", ciphered(R"({"status":401,"msg":""})"), 401,
       L"table text for 401"},
      {"no msg and no table text", ciphered(R"({"status":402})"), 402, L""},
      {"negative status carries no text", ciphered(R"({"status":-3,"msg":"m"})"), -3, nullptr},
      {"deciphers to no JSON", ciphered("not json"), 0, nullptr},
      {"JSON but not an object", ciphered("[200]"), 0, nullptr},
      {"not enciphered", Outcome::reply(200, R"({"status":200})"), 0, nullptr},
      {"HTTP 404", Outcome::reply(404, ""), 0, nullptr},
      {"connection closed", Outcome::close(), 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply* r = login(c.outcome);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, LOGIN);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->flags, c.status == 200 ? 0 : 5);  // flags echo every outcome but success
    EXPECT_EQ(r->hasText, c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(r->text, c.text);
    }
  }
}

// A slot marked notUsed makes the client reply status 0 with the command's flags and send no
// request at all.
TEST_F(WebApiOutcomeTest, SlotMarkedNotUsedAnswersZeroWithoutARequest) {
  UrlEntry entry;
  entry.urls = {wideUrl("/heartbeat")};
  entry.notUsed = true;
  state().setUrlEntry(SLOT_HEARTBEAT, entry);
  answer("/heartbeat", R"({"status":200})");
  run(command(HEARTBEAT, 3));
  ASSERT_EQ(window.replies.size(), 1u);
  EXPECT_EQ(window.replies[0].status, 0);
  EXPECT_EQ(window.replies[0].flags, 3);
  EXPECT_EQ(server.hits("/heartbeat"), 0u);
}

TEST_F(WebApiOutcomeTest, StalledServiceAnswersZeroWithinTheTotalTimeOut) {
  context.totalTimeoutMs = 2000;  // the shipped limit is a minute; a loaded machine needs some
  routeSlot(SLOT_USERINFO, "/stall");
  server.setRoute("/stall", Outcome::stall());
  // The elapsed time is taken by unsigned DWORD subtraction, which stays right even if the tick
  // count wraps.
  const DWORD started = GetTickCount();
  run(command(USERINFO, 4));
  const DWORD elapsed = GetTickCount() - started;
  ASSERT_EQ(window.replies.size(), 1u);
  EXPECT_EQ(window.replies[0].status, 0);
  EXPECT_EQ(window.replies[0].flags, 4);
  EXPECT_EQ(server.hits("/stall"), 1u);
  EXPECT_LT(elapsed, 15000u);  // a bound, not a speed target: without it the run never ends
}

// SREGIST and TJLOGIN each send one request per outcome and never reply, whatever comes back,
// success or failure.
TEST_F(WebApiOutcomeTest, PartnerRequestsNeverAnswer) {
  const Outcome outcomes[] = {ciphered(R"({"status":200})"), ciphered(R"({"status":500})"),
                              ciphered(R"({"status":"x","msg":7})"), Outcome::reply(404, "")};
  for (int32_t code : {SREGIST, TJLOGIN}) {
    for (const Outcome& outcome : outcomes) {
      // The record is cleared before each run so every hit count starts at zero.
      server.clearRecord();
      routeSlot(code == SREGIST ? SLOT_CEZHUCE : SLOT_CELOGIN, "/partner");
      server.setRoute("/partner", outcome);
      run(command(code));
      EXPECT_EQ(server.hits("/partner"), 1u);
    }
  }
  EXPECT_TRUE(window.replies.empty());
}

// Flags 3 is a start-up check and stays silent without a tip, while flags 2 always replies. Any
// tip text comes from "tips". A missing download URL and a forced tips_type each give their own
// status. A tips value of the wrong kind ends with the exception result only when a tip is due.
TEST_F(WebApiOutcomeTest, SoftwareUpdateAnswersByItsFlagsAndTheReply) {
  struct Case {
    const char* name;
    int32_t flags;
    Outcome outcome;
    bool answers;
    int32_t wParam;
    int32_t status;
    const wchar_t* text;
  };
  const std::string full = R"("downloadUrl":"http://127.0.0.1:9/u.exe","md5":"m")";
  const Case cases[] = {
      {"start-up check, no tip", 3, ciphered(R"({"status":200,"isTip":0,)" + full + "}"), false, 0,
       0, nullptr},
      {"start-up check, tip", 3, ciphered(R"({"status":200,"isTip":1,"tips":"t",)" + full + "}"),
       true, SOFTUPDATE, 200, L"t"},
      {"menu check, no tip", 2, ciphered(R"({"status":200,"isTip":0,)" + full + "}"), true,
       SOFTUPDATE, 200, nullptr},
      {"start-up check, failed", 3, ciphered(R"({"status":500,"msg":"m"})"), true, SOFTUPDATE, 500,
       nullptr},
      {"start-up check, no reply", 3, Outcome::reply(404, ""), true, SOFTUPDATE, 0, nullptr},
      {"no download URL", 2, ciphered(R"({"status":200,"isTip":1,"md5":"m"})"), true, SOFTUPDATE,
       80003, nullptr},
      {"forced, also without a download URL", 2,
       ciphered(R"({"status":200,"isTip":1,"tips_type":"2"})"), true, SOFTUPDATE, -1, nullptr},
      {"start-up check, no tip, bad tips kind", 3, ciphered(R"({"status":200,"isTip":0,"tips":7})"),
       false, 0, 0, nullptr},
      {"start-up check, tip, bad tips kind", 3, ciphered(R"({"status":200,"isTip":1,"tips":7})"),
       true, EXCEPTION_RESULT, 0, nullptr},
  };
  routeSlot(SLOT_CEUPDATE, "/update");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.replies.clear();
    server.setRoute("/update", c.outcome);
    run(command(SOFTUPDATE, c.flags));
    ASSERT_EQ(window.replies.size(), c.answers ? 1u : 0u);
    if (!c.answers) continue;
    const Reply& r = window.replies[0];
    EXPECT_EQ(r.code, c.wParam);
    // The exception result is not checked for status or flags, only for its code.
    if (c.wParam == EXCEPTION_RESULT) continue;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.flags, c.status == 200 ? 0 : c.flags);
    EXPECT_EQ(r.hasText, c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(r.text, c.text);
    }
  }
}

// No slot is routed for CHK_ROUTES, so the worker ends with the exception result, whose text
// starts with a fixed location prefix.
TEST_F(WebApiOutcomeTest, RequestWithoutSlotEndsWithTheExceptionResult) {
  run(command(CHK_ROUTES, 6));
  ASSERT_EQ(window.replies.size(), 1u);
  EXPECT_EQ(window.replies[0].code, EXCEPTION_RESULT);
  EXPECT_EQ(window.replies[0].text.rfind(L"@Net\\NetProcessor(line458): ", 0), 0u)
      << std::string(window.replies[0].text.begin(), window.replies[0].text.end());
}

// Fields are stored as the reply is read. Those read before the failing key stay set, userid after
// it stays empty, and the run ends with the exception result.
TEST_F(WebApiOutcomeTest, WrongKindInLoginReplyKeepsTheFieldsStoredBeforeIt) {
  const Reply* r = login(ciphered(
      R"({"status":200,"sessionid":"S1","username":"bob","truename":"Bob","connect_username":"cu",
          "connect_password":"cp","type":"vip","userid":"U1"})"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->code, EXCEPTION_RESULT);
  EXPECT_EQ(r->text.rfind(L"@Net\\NetProcessor(line910): ", 0), 0u);
  EXPECT_EQ(state().getSessionId(), L"S1");
  EXPECT_EQ(state().getUserName(), L"bob");
  EXPECT_EQ(state().getTrueName(), L"Bob");
  EXPECT_EQ(state().getConnectUserName(), L"cu");
  EXPECT_EQ(state().getConnectPassword(), L"cp");
  EXPECT_EQ(state().getUserId(), L"");  // after the failing key
}

// The URL table must be taken whole or not at all. In both cases no urls file is written under
// config, the version stays 3 and the login slot keeps its old URL. A url given as an object
// replies GET_URLS with status 0 and flags 2; a timeout given as text ends with the exception
// result.
TEST_F(WebApiOutcomeTest, RefusedUrlTableIsAFailureAndChangesNothing) {
  UrlEntry login;
  login.urls = {L"http://127.0.0.1:9/old-login"};
  state().setUrlEntry(SLOT_LOGIN, login);
  state().setUrlsVersion(3);
  routeSlot(SLOT_GET_URLS, "/urls");
  struct Case {
    const char* name;
    const char* reply;
    int32_t wParam;
  };
  // "titleurl" is the last slot loaded, so every slot before it would have been replaced.
  const Case cases[] = {
      {"url as text", R"({"status":200,"version":9,"titleurl":{"url":"http://127.0.0.1:9/t"}})",
       GET_URLS},
      {"timeout as text", R"({"status":200,"version":9,"titleurl":{"timeout":"2"}})",
       EXCEPTION_RESULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.replies.clear();
    answer("/urls", c.reply);
    run(command(GET_URLS, 2));
    ASSERT_EQ(window.replies.size(), 1u);
    EXPECT_EQ(window.replies[0].code, c.wParam);
    if (c.wParam == GET_URLS) {
      EXPECT_EQ(window.replies[0].status, 0);
      EXPECT_EQ(window.replies[0].flags, 2);
    }
    EXPECT_FALSE(base::pathExists(workPath(L"config\\urls")));
    EXPECT_EQ(state().getUrlsVersion(), 3);
    EXPECT_EQ(state().getUrls(SLOT_LOGIN), login.urls);
  }
}

// The error table changes only with a data array. Missing or non-array data replies ERRCODE with
// status 0. An entry whose code is text ends with the exception result, and 402 from the entry
// before it is not kept either.
TEST_F(WebApiOutcomeTest, ErrorTextReplyWithoutTheTableKeepsTheOldOne) {
  state().setErrorText(401, L"kept");
  routeSlot(SLOT_ERRORCODE, "/errors");
  struct Case {
    const char* reply;
    int32_t wParam;
  };
  const Case cases[] = {
      {R"({"status":200})", ERRCODE},
      {R"({"status":200,"data":"none"})", ERRCODE},
      {R"({"status":200,"data":[{"code":402,"msg":"new"},{"code":"403","msg":"bad"}]})",
       EXCEPTION_RESULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    window.replies.clear();
    answer("/errors", c.reply);
    run(command(ERRCODE));
    ASSERT_EQ(window.replies.size(), 1u);
    EXPECT_EQ(window.replies[0].code, c.wParam);
    if (c.wParam == ERRCODE) {
      EXPECT_EQ(window.replies[0].status, 0);
    }
    EXPECT_EQ(state().getErrorText(401), L"kept");
    EXPECT_EQ(state().getErrorText(402), L"");
  }
}

}  // namespace
