// The sign-in chain: LOGIN and USERINFO fill the account, the line list reaches the
// store, the window gets the area names and the rows of an area; a wrong password gets
// the service's refusal.
#include "base/portable/Utf8.h"
#include "tests/road/RoadFixture.h"
#include "testtools/localservice/ServicePaths.h"

using namespace core;
using namespace support;

namespace {

using localservice::pathOfSlot;

constexpr int32_t ALL_PROTOCOLS = PROTO_PPTP | PROTO_L2TP | PROTO_SS | PROTO_IKEV2;

std::vector<std::wstring> idsOf(const std::vector<ServerRecord>& lines) {
  std::vector<std::wstring> ids;
  for (const ServerRecord& line : lines) ids.push_back(line.id);
  return ids;
}

class AccountRoadTest : public RoadFixture {
 protected:
  const localservice::Account& demo() const { return service.data().accounts.at(0); }

  // A listing ends after its last row; until then more rows may come.
  bool awaitListingEnd() {
    return pumpUntil([this] { return workerMarks.listing.threadId.load() == 0; }, REPLY_DEADLINE_MS);
  }
};

TEST_F(AccountRoadTest, SignInFillsTheAccountAndAWrongPasswordGetsTheServiceRefusal) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // INIT_ERRORS answers 0; ERRCODE then replaced the built-in texts by the service's.
  EXPECT_EQ(repliesTo(INIT_ERRORS).at(0).status, 0);
  const std::wstring refusalText =
      base::utf8ToUtf16(localservice::errorTextOf(service.data(), localservice::status::WRONG_PASSWORD));
  ASSERT_FALSE(refusalText.empty());
  EXPECT_EQ(state().getErrorText(localservice::status::WRONG_PASSWORD), refusalText);

  const std::vector<Json::Value> logins = sentTo(pathOfSlot(SLOT_LOGIN));
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]["username"], "demo");
  EXPECT_EQ(logins[0]["password"], "demo123");
  EXPECT_EQ(logins[0]["mac"], "ROAD-MACHINE-7");
  EXPECT_EQ(logins[0]["version"], state().getOsName());
  const std::wstring session = state().getSessionId();
  EXPECT_FALSE(session.empty());
  EXPECT_EQ(state().getUserId(), base::utf8ToUtf16(demo().userId));
  EXPECT_EQ(state().getTrueName(), base::utf8ToUtf16(demo().trueName));
  EXPECT_EQ(state().getConnectUserName(), base::utf8ToUtf16(demo().connectUserName));
  EXPECT_EQ(state().getConnectPassword(), base::utf8ToUtf16(demo().connectPassword));
  EXPECT_EQ(state().getUserType(), demo().type);
  EXPECT_FALSE(state().getIsType());

  const std::optional<Reply> info = exchange(USERINFO);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, STATUS_OK);
  EXPECT_FALSE(info->hasText);
  const std::vector<Json::Value> asked = sentTo(pathOfSlot(SLOT_USERINFO));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(base::utf8ToUtf16(asked[0]["sessionid"].asString()), session);
  EXPECT_EQ(asked[0]["userid"], demo().userId);
  EXPECT_EQ(state().getSurplus(), base::utf8ToUtf16(demo().surplus));
  EXPECT_TRUE(state().getIsVip());
  EXPECT_TRUE(state().getFreeHourLeft()) << "today's free hour is not taken yet";

  // A wrong password: the service's code and text; the signed-in session stays.
  state().setPassword(L"not-the-password");
  const std::optional<Reply> refused = exchange(LOGIN);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, localservice::status::WRONG_PASSWORD);
  EXPECT_TRUE(refused->hasText);
  EXPECT_EQ(refused->text, refusalText);
  EXPECT_EQ(sentTo(pathOfSlot(SLOT_LOGIN)).at(1)["password"], "not-the-password");
  EXPECT_EQ(state().getSessionId(), session);
}

TEST_F(AccountRoadTest, LineListReachesTheStoreThenTheAreaNamesAndTheRowsOfAnArea) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_TRUE(exchange(USERINFO));

  // The window asks with 0xFFFF; the list archive answers the first link of the chain.
  const std::optional<Reply> list = exchange(VPNLISTZIP, 0xFFFF);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->status, STATUS_OK);
  const std::vector<Json::Value> asked = sentTo(pathOfSlot(SLOT_SERVER_ZIP));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["zibanben"], "drelk10-pc") << "the dispatcher sends it with flags 1";
  EXPECT_EQ(asked[0]["refreshzip"], 1);
  EXPECT_EQ(asked[0]["md5"], "");
  EXPECT_EQ(base::utf8ToUtf16(asked[0]["sessionid"].asString()), state().getSessionId());
  EXPECT_EQ(asked[0]["uid"], demo().userId);
  EXPECT_EQ(service.hits(localservice::PATH_LIST_ZIP), 1u);

  EXPECT_EQ(state().getListMessage(), base::utf8ToUtf16(service.data().listMessage));
  std::wstring names;
  for (const localservice::Area& area : service.data().areas) {
    names += base::utf8ToUtf16(area.name) + L'\0';
    std::vector<ServerRecord> stored;
    state().listServers(base::utf8ToUtf16(area.name), ALL_PROTOCOLS, stored);
    std::vector<std::wstring> expected;
    for (const localservice::ServerLine& line : area.lines) expected.push_back(base::utf8ToUtf16(line.id));
    EXPECT_EQ(idsOf(stored), expected) << area.name;
  }
  names += L'\0';
  // Addresses separated by a full-width comma and a blank, each with its port.
  ServerRecord nanjing;
  ASSERT_TRUE(state().findServer(L"103", nanjing));
  ASSERT_EQ(nanjing.entryCount(), 3);
  EXPECT_STREQ(nanjing.entries[1].host, L"127.0.0.15");
  EXPECT_EQ(nanjing.entries[2].port, 8390);
  EXPECT_EQ(nanjing.protocols, PROTO_L2TP | PROTO_SS);

  // The area names, then (later) the call to choose one.
  post(LIST_AREAS, 0xFFFF);
  ASSERT_TRUE(awaitReplies(LIST_AREAS, 2));
  const std::vector<Reply> areas = repliesTo(LIST_AREAS);
  EXPECT_EQ(areas[0].status, 1);
  EXPECT_TRUE(areas[0].hasText);
  EXPECT_EQ(areas[0].text, names);
  EXPECT_EQ(areas[1].status, 1);
  EXPECT_FALSE(areas[1].hasText);

  // The rows of one area that offer a tunnel protocol of the mask.
  const std::wstring south = base::utf8ToUtf16(service.data().areas.at(1).name);
  post(LIST_SERVERS, PROTO_PPTP | PROTO_IKEV2, south.c_str());
  ASSERT_TRUE(awaitReplies(LIST_SERVERS, 3));
  ASSERT_TRUE(awaitListingEnd());
  const std::vector<Reply> rows = repliesTo(LIST_SERVERS);
  ASSERT_EQ(rows.size(), 3u) << "the engine-only line 202 is left out";
  EXPECT_EQ(rows[0].status, LIST_BEGIN);
  EXPECT_FALSE(rows[0].hasLine);
  const wchar_t* const ids[] = {L"201", L"203"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i + 1].status, LIST_ROW);
    ASSERT_TRUE(rows[i + 1].hasLine);
    EXPECT_STREQ(rows[i + 1].line.id, ids[i]);
    EXPECT_EQ(rows[i + 1].line.area, south);
    EXPECT_EQ(rows[i + 1].line.latency, -1) << "not pinged yet";
  }

  // One reply for the whole chain: no fall-back link was asked.
  EXPECT_EQ(repliesTo(VPNLISTZIP).size(), 1u);
  EXPECT_EQ(service.hits(pathOfSlot(SLOT_SERVER_PHP_ZIP)), 0u);
  EXPECT_EQ(service.hits(pathOfSlot(SLOT_SERVER_LIST)), 0u);
}

}  // namespace
