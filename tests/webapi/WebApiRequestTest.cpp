// Every request word driven through WebApiThread against the local service: the path it
// reaches, the keys it sends, and what the scripted reply leaves in the store and the
// window.
#include <ctime>
#include <functional>

#include "tests/webapi/ServiceHarness.h"
#include "core/portable/JsonText.h"

using namespace core;
using namespace support;

namespace {

// Parses the text into a fresh value. On a parse failure it records a non-fatal failure that shows
// the text, and returns whatever the parser left, so the case goes on and reports its other
// mismatches.
Json::Value jsonOf(const std::string& text) {
  Json::Value root;
  EXPECT_TRUE(parseJsonText(text, root)) << text;
  return root;
}

// One command that the reply should queue next: its code and its first text. runCase compares
// these with takeQueued in order.
struct FollowUp {
  int32_t code;
  const wchar_t* text;
};

// One row of the table. The command goes out with code and flags, and its request is routed to
// "/slot" plus slot. prepare runs after the state is reset. reply is scripted for that path, and
// the window reply and the queued follow-ups are then checked against the remaining fields.
struct WordCase {
  const char* name;
  int32_t code;
  int32_t flags;
  int slot;
  std::function<void(ServiceClientFixture&, AppState&)> prepare;
  const char* ownKeys;  // the request's own keys, values and kinds
  const char* reply;
  int32_t status;
  // Compared with the flags of the window reply, which may differ from the flags the command was
  // sent with.
  int32_t resultFlags;
  const wchar_t* text;  // null: the result carries none
  std::function<void(ServiceClientFixture&, AppState&)> check;
  std::vector<FollowUp> followUps;
};

class WebApiRequestTest : public ServiceClientFixture {
 protected:
  // Keys every request body carries, whatever its word. The timestamp is allowed 120 seconds
  // either way of the test's own clock, because the request is stamped earlier than this check
  // runs. mac holds the adapter text only for TRYOUT and the machine code for every other word.
  void expectCommonKeys(const Json::Value& sent, int32_t code) {
    EXPECT_EQ(sent["version"], "Windows 7");
    EXPECT_EQ(sent["appVersion"], 30);
    EXPECT_EQ(sent["website"], "drelk");
    EXPECT_EQ(sent["sign"], "drelk10-pc");
    EXPECT_EQ(sent["type"], 1);
    EXPECT_EQ(sent["language"], "zh-cn");
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(sent["timestamp"].asInt64()), static_cast<double>(now), 120.0);
    EXPECT_EQ(sent["mac"], code == TRYOUT ? "00-11-22-33-44-55" : "MACHINE-CODE-1");
  }

  void runCase(const WordCase& c) {
    SCOPED_TRACE(c.name);
    // The state, window replies and server record are all cleared, so each row sees only its own
    // traffic. prepare runs after this, so its settings survive into the request.
    freshState();
    window.replies.clear();
    server.clearRecord();
    const std::string path = std::string("/slot") + std::to_string(c.slot);
    routeSlot(c.slot, path);
    answer(path, c.reply);
    if (c.prepare) c.prepare(*this, state());

    // A second text is passed only when follow-ups are expected, so the loop below can see it
    // carried onto each of them.
    run(command(c.code, c.flags, nullptr, c.followUps.empty() ? nullptr : L"second text"));

    const std::vector<Json::Value> sent = sentTo(path);
    ASSERT_EQ(sent.size(), 1u);
    const Json::Value own = jsonOf(c.ownKeys);
    // Only the row's own keys are compared, so other keys in the body pass here. The kind is
    // compared as well as the value, so a number 7 and a string "7" do not match.
    for (const std::string& key : own.getMemberNames()) {
      EXPECT_EQ(sent[0][key], own[key]) << key;
      EXPECT_EQ(sent[0][key].type(), own[key].type()) << key;
    }
    expectCommonKeys(sent[0], c.code);

    // These two words post nothing to the window, so their rows' status, flags and text go
    // unchecked.
    if (c.code == SREGIST || c.code == TJLOGIN) {
      EXPECT_TRUE(window.replies.empty());
    } else {
      ASSERT_EQ(window.replies.size(), 1u);
      const Reply& r = window.replies[0];
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.flags, c.resultFlags);
      EXPECT_EQ(r.hasText, c.text != nullptr);
      if (c.text) {
        EXPECT_EQ(r.text, c.text);
      }
    }
    if (c.check) c.check(*this, state());

    const std::vector<Queued> queued = takeQueued();
    // Every queued command takes the request's flags and reply window, the result message, and
    // zero delay and value, whatever its code.
    ASSERT_EQ(queued.size(), c.followUps.size());
    for (size_t i = 0; i < queued.size(); ++i) {
      EXPECT_EQ(queued[i].command.code, c.followUps[i].code);
      EXPECT_EQ(queued[i].text, c.followUps[i].text);
      EXPECT_TRUE(queued[i].hasText);
      EXPECT_EQ(queued[i].text2, L"second text");  // the request's own second text moves on
      EXPECT_EQ(queued[i].command.flags, c.flags);
      EXPECT_EQ(queued[i].command.replyWindow, window.handle());
      EXPECT_EQ(queued[i].command.replyMessage, MSG_COMMAND_RESULT);
      EXPECT_EQ(queued[i].command.delayMs, 0);
      EXPECT_EQ(queued[i].command.value, 0);
    }
  }
};

// Credentials and session for rows that need a signed-in user. For example, HEARTBEAT expects
// sessionid "S9" and USERINFO expects userid "U7" from these values.
void signedIn(ServiceClientFixture&, AppState& s) {
  s.setUserName(L"alice");
  s.setPassword(L"pw1");
  s.setSessionId(L"S9");
  s.setUserId(L"U7");
}

TEST_F(WebApiRequestTest, EachRequestWordSendsItsKeysAndTakesItsReply) {
  // Both LINKINIUPDATE rows and both CHKPACS rows expect a download follow-up even when the reply
  // names no link. In that case the follow-up carries an empty text, and the version sent is 0
  // when nothing was set before.
  const WordCase cases[] = {
      {"GET_URLS",
       GET_URLS,
       2,
       0,
       [](ServiceClientFixture&, AppState& s) { s.setUrlsVersion(7); },
       R"({"url_version":7})",
       R"({"status":200,"version":9,"login":{"url":["http://127.0.0.1:9/login"],"timeout":2}})",
       200,
       2,
       nullptr,
       [](ServiceClientFixture& f, AppState& s) {
         // The version moves from the 7 sent to the 9 replied. The reply's timeout of 2 becomes
         // 2000 ms, seconds times 1000.
         EXPECT_EQ(s.getUrlsVersion(), 9);
         UrlEntry login;
         ASSERT_TRUE(s.getUrlEntry(SLOT_LOGIN, login));
         EXPECT_EQ(login.urls, std::vector<std::wstring>{L"http://127.0.0.1:9/login"});
         EXPECT_EQ(login.timeoutMs, 2000);
         // The file keeps the reply as it came, still enciphered.
         EXPECT_EQ(
             readBytes(f.workPath(L"config\\urls")),
             cipherOf(
                 R"({"status":200,"version":9,"login":{"url":["http://127.0.0.1:9/login"],"timeout":2}})"));
       },
       {}},
      {"LOGIN",
       LOGIN,
       5,
       1,
       signedIn,
       R"({"username":"alice","password":"pw1"})",
       R"({"status":200,"sessionid":"S1","username":"alice2","truename":"Alice","connect_username":"cu",
           "connect_password":"cp","type":3,"userid":"U1","istype":"1"})",
       200,
       0,
       nullptr,
       [](ServiceClientFixture&, AppState& s) {
         // The reply overwrites what signedIn set: session S9 becomes S1, and user alice becomes
         // alice2. The string istype "1" reads as true.
         EXPECT_EQ(s.getSessionId(), L"S1");
         EXPECT_EQ(s.getUserName(), L"alice2");
         EXPECT_EQ(s.getTrueName(), L"Alice");
         EXPECT_EQ(s.getConnectUserName(), L"cu");
         EXPECT_EQ(s.getConnectPassword(), L"cp");
         EXPECT_EQ(s.getUserType(), 3);
         EXPECT_EQ(s.getUserId(), L"U1");
         EXPECT_TRUE(s.getIsType());
       },
       {}},
      {"TRYOUT",
       TRYOUT,
       0,
       2,
       nullptr,
       R"({"machinecode":"MACHINE-CODE-1","mac":"00-11-22-33-44-55","qudao":""})",
       R"({"status":"success","sessionid":"S2","type":1,"userid":"U2","istype":"0"})",
       200,
       0,
       nullptr,
       [](ServiceClientFixture&, AppState& s) {
         // The status "success" is a string, yet the window reply below still expects 200. An
         // istype of "0" reads as false.
         EXPECT_EQ(s.getSessionId(), L"S2");
         EXPECT_EQ(s.getUserId(), L"U2");
         EXPECT_FALSE(s.getIsType());
       },
       {}},
      {"HEARTBEAT",
       HEARTBEAT,
       0,
       8,
       signedIn,
       R"({"sessionid":"S9"})",
       R"({"status":200})",
       200,
       0,
       nullptr,
       nullptr,
       {}},
      {"USERINFO",
       USERINFO,
       0,
       9,
       signedIn,
       R"({"userid":"U7","sessionid":"S9"})",
       R"({"status":200,"surplus":"10 days","expire_time":"2030-01-01","isvip":1,"isreceive":false})",
       200,
       0,
       nullptr,
       [](ServiceClientFixture&, AppState& s) {
         // isvip 1 reads as true. An isreceive of false leaves a free hour still to claim, so
         // getFreeHourLeft is true.
         EXPECT_EQ(s.getSurplus(), L"10 days");
         EXPECT_TRUE(s.getIsVip());
         EXPECT_TRUE(s.getFreeHourLeft());
       },
       {}},
      {"GETFREE",
       GETFREE,
       0,
       3,
       signedIn,
       R"({"userid":"U7","sessionid":"S9"})",
       R"({"status":200})",
       200,
       0,
       nullptr,
       nullptr,
       {}},
      {"LINKINIUPDATE",
       LINKINIUPDATE,
       1,
       14,
       [](ServiceClientFixture&, AppState& s) { s.setIniVersion(4); },
       R"({"ini_version":4})",
       R"({"status":200,"download":"http://127.0.0.1:9/Drelk.ini"})",
       200,
       0,
       nullptr,
       nullptr,
       {{DOWNLOAD_INI, L"http://127.0.0.1:9/Drelk.ini"}}},
      {"LINKINIUPDATE without a download",
       LINKINIUPDATE,
       1,
       14,
       nullptr,
       R"({"ini_version":0})",
       R"({"status":200})",
       200,
       0,
       nullptr,
       nullptr,
       {{DOWNLOAD_INI, L""}}},
      {"ERRCODE",
       ERRCODE,
       0,
       4,
       [](ServiceClientFixture&, AppState& s) { s.setErrorText(500, L"old"); },
       "{}",
       R"({"status":200,"data":[{"code":401,"msg":"bad"},{"code":402,"msg":"worse"}]})",
       200,
       0,
       nullptr,
       [](ServiceClientFixture&, AppState& s) {
         // The text set for 500 before the request is gone afterwards, so the reply replaces the
         // whole table rather than merging into it.
         EXPECT_EQ(s.getErrorText(401), L"bad");
         EXPECT_EQ(s.getErrorText(402), L"worse");
         EXPECT_EQ(s.getErrorText(500), L"");  // the table was refilled
       },
       {}},
      {"SOFTUPDATE",
       SOFTUPDATE,
       2,
       13,
       signedIn,
       R"({"phoneModel":"","appBrand":"drelk","storeMarking":"drelk10-pc","userName":"alice","system":3})",
       R"({"status":200,"isTip":0,"tips":"new","downloadUrl":"http://127.0.0.1:9/u.exe","md5":"ab12"})",
       200,
       0,
       L"new",
       [](ServiceClientFixture&, AppState& s) {
         // The reply's tips text "new" is the text the window reply carries. The link and md5 go
         // to the store.
         EXPECT_EQ(s.getUpdateUrl(), L"http://127.0.0.1:9/u.exe");
         EXPECT_EQ(s.getUpdateMd5(), L"ab12");
       },
       {}},
      {"SREGIST sends the true name",
       SREGIST,
       0,
       6,
       [](ServiceClientFixture& f, AppState& s) {
         // With a true name set, the body's userName is that true name. The TJLOGIN row sets none,
         // and sends the user name alice instead.
         signedIn(f, s);
         s.setTrueName(L"Alice");
       },
       R"({"phoneModel":"","appBrand":"drelk","storeMarking":"drelk10-pc","userName":"Alice","system":3})",
       R"({"status":200})",
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"TJLOGIN falls back to the user name",
       TJLOGIN,
       0,
       7,
       signedIn,
       R"({"phoneModel":"","appBrand":"drelk","storeMarking":"drelk10-pc","userName":"alice","system":3})",
       R"({"status":200})",
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"CHKPACS",
       CHKPACS,
       0,
       5,
       [](ServiceClientFixture& f, AppState&) {
         // The version file holds "12abc" and the request sends the number 12, so only the leading
         // digits count. The next row deletes the file, and 0 is sent.
         CreateDirectoryW(f.workPath(L"pac").c_str(), nullptr);
         writeBytes(f.workPath(L"pac\\version"), "12abc");
       },
       R"({"pac_version":12})",
       R"({"status":200,"md5":"pm","url":"http://127.0.0.1:9/pac.zip"})",
       200,
       0,
       nullptr,
       nullptr,
       {{DOWNLOAD_PAC, L"http://127.0.0.1:9/pac.zip"}}},
      {"CHKPACS without a version file",
       CHKPACS,
       0,
       5,
       [](ServiceClientFixture& f, AppState&) { DeleteFileW(f.workPath(L"pac\\version").c_str()); },
       R"({"pac_version":0})",
       R"({"status":200})",
       200,
       0,
       nullptr,
       nullptr,
       {{DOWNLOAD_PAC, L""}}},
  };
  // Each row is traced by its name, so a failure names the word that broke.
  for (const WordCase& c : cases) runCase(c);
}

// The deciphered HEARTBEAT body has each member on its own line, in ascending order, and ends with
// a newline.
TEST_F(WebApiRequestTest, BodyMembersStandInAscendingOrderOneALine) {
  routeSlot(SLOT_HEARTBEAT, "/heartbeat");
  answer("/heartbeat", R"({"status":200})");
  state().setSessionId(L"S9");
  run(command(HEARTBEAT));
  const std::vector<httpserver::ReceivedRequest> received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  const std::string text = decipheredText(received[0].body);
  // The eight common keys plus sessionid, in the order they must appear.
  const char* const members[] = {"appVersion", "language", "mac",     "sessionid", "sign",
                                 "timestamp",  "type",     "version", "website"};
  size_t at = 0;
  for (const char* member : members) {
    // Each member is matched as its quoted name followed by " : ". Its offset must exceed the last
    // one found, and the first must lie past offset 0, after the opening brace.
    const size_t found = text.find(std::string("\"") + member + "\" : ");
    ASSERT_NE(found, std::string::npos) << member;
    EXPECT_GT(found, at) << member;
    at = found;
  }
  // Exactly nine members, so no extra key joins the ones listed above.
  EXPECT_EQ(decipherBody(received[0].body).size(), 9u);
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
