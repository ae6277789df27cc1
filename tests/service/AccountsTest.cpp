// What the service remembers between requests: try-out accounts per machine, the free
// hour once a day, the archive the client already holds, and the offered update.
#include <gtest/gtest.h>

#include "Net/portable/ListZipReply.h"
#include "Net/portable/ReplyValue.h"
#include "tests/service/ServiceFixture.h"
#include "testtools/localservice/Md5.h"
#include "tests/support/ZipWriter.h"

using namespace core;
using namespace support;

namespace {


class AccountsTest : public ServiceFixture {};

// The first TRYOUT from a machine code registers a new user (istype "1"). Repeating it signs that
// same user in with a new session (istype "0"), and a different machine code gets a user of its
// own.
TEST_F(AccountsTest, TryoutRegistersAMachineOnceAndSignsItInAgain) {
  const Exchange first = request(TRYOUT);
  const Exchange again = request(TRYOUT);
  // request reads these fixture inputs on every call, so a change affects only the requests that
  // come after it.
  inputs.machineCode = L"MC-OTHER";
  const Exchange other = request(TRYOUT);
  ASSERT_EQ(first.status(), 200);
  ASSERT_EQ(again.status(), 200);
  ASSERT_EQ(other.status(), 200);
  EXPECT_EQ(first.reply["istype"], Json::Value("1"));
  EXPECT_EQ(again.reply["istype"], Json::Value("0"));
  EXPECT_EQ(other.reply["istype"], Json::Value("1"));
  EXPECT_EQ(again.reply["userid"], first.reply["userid"]);
  EXPECT_NE(other.reply["userid"], first.reply["userid"]);
  EXPECT_NE(again.reply["sessionid"], first.reply["sessionid"]);

  // The try-out session is a session like any other.
  inputs.sessionId = support::wide(again.reply["sessionid"].asString());
  const Exchange info = request(USERINFO);
  ASSERT_EQ(info.status(), 200);
  EXPECT_TRUE(net::readBool(info.reply["isvip"]));
}

TEST_F(AccountsTest, FreeHourOnceADayAndUserInfoShowsItTaken) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  EXPECT_EQ(request(GETFREE).status(), 200);
  // A second GETFREE on the same day is refused with FREE_HOUR_TAKEN and a non-empty message, and
  // USERINFO then reports the hour as received.
  const Exchange second = request(GETFREE);
  EXPECT_EQ(second.status(), localservice::status::FREE_HOUR_TAKEN);
  EXPECT_FALSE(net::readText(second.reply["msg"]).empty());
  const Exchange info = request(USERINFO);
  EXPECT_TRUE(net::readBool(info.reply["isreceive"]));

  // Another account's free hour is its own.
  inputs.userName = L"expired";
  inputs.password = L"expired123";
  ASSERT_NO_FATAL_FAILURE(signIn());
  EXPECT_EQ(request(GETFREE).status(), 200);
}

// An account without membership has isvip false, and surplus carries the service's expiry text
// rather than a remaining balance.
TEST_F(AccountsTest, AccountWithoutMembershipReadsExpired) {
  inputs.userName = L"expired";
  inputs.password = L"expired123";
  ASSERT_NO_FATAL_FAILURE(signIn());
  const Exchange info = request(USERINFO);
  ASSERT_EQ(info.status(), 200);
  EXPECT_FALSE(net::readBool(info.reply["isvip"]));
  EXPECT_EQ(net::readText(info.reply["surplus"]), L"已过期");
}

TEST_F(AccountsTest, ListArchiveIsOfferedUntilTheClientHoldsIt) {
  // The client's first list request: no archive yet.
  const Exchange first = request(VPNLISTZIP);
  const net::ListZipReply offered = net::readListZipReply(first.reply, true);
  EXPECT_TRUE(offered.isDown);
  // A later one sends the digest it got and "refreshzip" 0.
  inputs.list.lastListMd5 = offered.md5;
  inputs.list.zipNameEmpty = false;
  EXPECT_FALSE(net::readListZipReply(request(VPNLISTZIP).reply, true).isDown);
  // Any digest other than the one offered gets the archive offered again.
  inputs.list.lastListMd5 = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(net::readListZipReply(request(VPNLISTZIP).reply, true).isDown);
}

TEST_F(AccountsTest, NewerVersionOffersThePackageItServes) {
  localservice::ServiceData data = localservice::demoData();
  // The raised version makes the service offer an update; a separate service is started from the
  // changed data so the fixture's own service stays as it was.
  data.latestAppVersion = 31;
  localservice::LocalService newer(data);
  ASSERT_TRUE(newer.start());
  const Exchange exchange =
      postText(newer.url(localservice::pathOfSlot(13)), requestText(SOFTUPDATE));
  ASSERT_EQ(exchange.status(), 200);
  EXPECT_EQ(net::readInt(exchange.reply["isTip"]), 1);
  EXPECT_EQ(net::readText(exchange.reply["tips"]), L"发现新版本，是否现在升级？");
  EXPECT_EQ(net::readText(exchange.reply["tips_type"]), L"1");
  const std::string url = net::readRawText(exchange.reply["downloadUrl"]);
  EXPECT_EQ(url, newer.url(localservice::PATH_UPDATE_ZIP));

  // The package is fetched with an empty body, and the md5 in the reply has to match its bytes
  // exactly.
  const std::string package = postBody(url, std::string(), false).raw;
  EXPECT_EQ(net::readRawText(exchange.reply["md5"]), localservice::md5Hex(package));
  // The updater takes the archive's one entry as the new program.
  const auto members = support::readZip(package);
  ASSERT_TRUE(members.has_value());
  ASSERT_EQ(members->size(), 1u);
  EXPECT_EQ((*members)[0].bytes, data.updateProgram);
}

}  // namespace
