// Every request word, made the way the client makes it, gets the service's documented
// reply; the record holds what was sent, deciphered.
#include <gtest/gtest.h>

#include "Net/portable/ErrorCodeReply.h"
#include "Net/portable/ListZipReply.h"
#include "Net/portable/ReplyValue.h"
#include "Net/portable/ServerListReply.h"
#include "base/portable/Utf8.h"
#include "core/portable/UrlConfigParse.h"
#include "tests/service/ServiceFixture.h"
#include "testtools/localservice/Md5.h"

using namespace core;

namespace {

using localservice::LocalService;

void expectUrlTable(const Json::Value& reply, const LocalService& service) {
  EXPECT_EQ(parseUrlsVersion(reply), service.data().urlsVersion);
  for (const UrlConfigKey& key : URL_CONFIG_KEYS) {
    UrlEntry entry;
    ASSERT_TRUE(parseUrlEntry(reply[key.key], entry)) << key.key;
    const std::vector<std::wstring> expected = {
        support::wide(service.url(localservice::pathOfSlot(key.slot)))};
    EXPECT_EQ(entry.urls, expected) << key.key;
    EXPECT_EQ(entry.timeoutMs, service.data().urlTimeoutSeconds * 1000) << key.key;
    EXPECT_NE(entry.isOpen, 0) << key.key;
    EXPECT_FALSE(entry.notUsed) << key.key;
  }
  UrlEntry heartbeat;
  ASSERT_TRUE(parseUrlEntry(reply["heartbeat"], heartbeat));
  EXPECT_EQ(heartbeat.timespanMs, 60000);
}

void expectDemoAccount(const Json::Value& reply, const LocalService&) {
  EXPECT_FALSE(net::readText(reply["sessionid"]).empty());
  EXPECT_EQ(net::readText(reply["username"]), L"demo");
  EXPECT_EQ(net::readText(reply["truename"]), L"演示用户");
  EXPECT_EQ(net::readText(reply["connect_username"]), L"vpn_demo");
  EXPECT_EQ(net::readText(reply["connect_password"]), L"vpn_demo_pw");
  EXPECT_EQ(net::readInt(reply["type"]), 0);
  EXPECT_EQ(net::readText(reply["userid"]), L"10001");
  EXPECT_EQ(net::readText(reply["istype"]), L"0");
}

void expectNewTryout(const Json::Value& reply, const LocalService&) {
  EXPECT_FALSE(net::readText(reply["sessionid"]).empty());
  EXPECT_EQ(net::readInt(reply["type"]), 1);
  EXPECT_EQ(net::readText(reply["istype"]), L"1");
  EXPECT_FALSE(net::readText(reply["userid"]).empty());
  EXPECT_FALSE(net::readText(reply["connect_username"]).empty());
}

void expectNothingMore(const Json::Value&, const LocalService&) {}

void expectUserInfo(const Json::Value& reply, const LocalService&) {
  EXPECT_EQ(net::readText(reply["surplus"]), L"30天");
  EXPECT_EQ(net::readText(reply["expire_time"]), L"2099-12-31 23:59:59");
  EXPECT_TRUE(net::readBool(reply["isvip"]));
  EXPECT_FALSE(net::readBool(reply["isreceive"]));
}

void expectErrorTexts(const Json::Value& reply, const LocalService& service) {
  const auto texts = net::readErrorTexts(reply);
  ASSERT_TRUE(texts.has_value());
  ASSERT_EQ(texts->size(), service.data().errorTexts.size());
  for (size_t i = 0; i < texts->size(); ++i) {
    EXPECT_EQ((*texts)[i].code, service.data().errorTexts[i].code);
    EXPECT_EQ((*texts)[i].text, base::utf8ToUtf16(service.data().errorTexts[i].msg));
  }
}

void expectServerList(const Json::Value& reply, const LocalService& service) {
  const net::ServerListReply list = net::readServerList(reply);
  EXPECT_TRUE(list.hasMessage);
  EXPECT_EQ(list.message, base::utf8ToUtf16(service.data().listMessage));
  std::vector<std::wstring> ids;
  for (const ServerRecord& record : list.records) ids.push_back(record.id);
  const std::vector<std::wstring> expected = {L"101", L"102", L"103", L"201", L"202",
                                              L"203", L"301", L"302", L"303"};
  EXPECT_EQ(ids, expected);
  // "南京 03" separates its three addresses with a full-width comma and a blank.
  const ServerRecord& nanjing = list.records[2];
  ASSERT_EQ(nanjing.entryCount(), 3);
  EXPECT_STREQ(nanjing.entries[2].host, L"127.0.0.16");
  EXPECT_EQ(nanjing.entries[2].port, 8390);
  EXPECT_EQ(nanjing.protocols, PROTO_L2TP | PROTO_SS);
  EXPECT_STREQ(nanjing.area, L"华东");
}

void expectListZip(const Json::Value& reply, const LocalService& service) {
  const net::ListZipReply zip = net::readListZipReply(reply, true);
  EXPECT_EQ(zip.url, service.url(localservice::PATH_LIST_ZIP));
  EXPECT_EQ(zip.md5, localservice::md5Hex(service.files().listZip));
  EXPECT_EQ(zip.timeoutMs, service.data().listZipTimeoutSeconds * 1000);
  EXPECT_TRUE(zip.isDown);  // the client's first list request asks for the archive
}

void expectIniDownload(const Json::Value& reply, const LocalService& service) {
  EXPECT_EQ(net::readRawText(reply["download"]), service.url(localservice::PATH_PACKED_INI));
}

void expectNoUpdate(const Json::Value& reply, const LocalService&) {
  // No "downloadUrl": the client turns that into "no newer version".
  EXPECT_EQ(net::readInt(reply["isTip"]), 0);
  EXPECT_FALSE(reply.isMember("downloadUrl"));
}

void expectPacCheck(const Json::Value& reply, const LocalService& service) {
  EXPECT_EQ(net::readRawText(reply["url"]), service.url(localservice::PATH_PAC_ZIP));
  EXPECT_EQ(net::readRawText(reply["md5"]), localservice::md5Hex(service.files().pacZip));
}

struct WordCase {
  const char* name;
  int32_t code;
  bool signedIn;  // the request carries the session of a login
  void (*check)(const Json::Value& reply, const LocalService& service);
};

const WordCase WORD_CASES[] = {
    {"GET_URLS", GET_URLS, false, expectUrlTable},
    {"LOGIN", LOGIN, false, expectDemoAccount},
    {"TRYOUT", TRYOUT, false, expectNewTryout},
    {"HEARTBEAT", HEARTBEAT, true, expectNothingMore},
    {"USERINFO", USERINFO, true, expectUserInfo},
    {"VPNLIST", VPNLIST, false, expectServerList},
    {"VPNLISTZIP", VPNLISTZIP, false, expectListZip},
    {"VPNLISTPHPZIP", VPNLISTPHPZIP, false, expectListZip},
    {"LINKINIUPDATE", LINKINIUPDATE, false, expectIniDownload},
    {"GETFREE", GETFREE, true, expectNothingMore},
    {"ERRCODE", ERRCODE, false, expectErrorTexts},
    {"SOFTUPDATE", SOFTUPDATE, false, expectNoUpdate},
    {"SREGIST", SREGIST, true, expectNothingMore},
    {"TJLOGIN", TJLOGIN, true, expectNothingMore},
    {"CHKPACS", CHKPACS, false, expectPacCheck},
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class RequestWordsTest : public ServiceFixture,
                         public ::testing::WithParamInterface<WordCase> {};

TEST_P(RequestWordsTest, AnswersAtItsSlotAndRecordsTheDecipheredRequest) {
  const WordCase& c = GetParam();
  if (c.signedIn) {
    ASSERT_NO_FATAL_FAILURE(signIn());
  }
  service.clearRecord();

  const std::string sent = requestText(c.code);
  const Exchange exchange = request(c.code);
  ASSERT_TRUE(exchange.replied) << exchange.httpStatus;
  ASSERT_TRUE(exchange.deciphered);
  ASSERT_TRUE(exchange.reply.isObject()) << exchange.raw;
  EXPECT_EQ(exchange.reply["status"], Json::Value(200)) << exchange.reply.toStyledString();
  c.check(exchange.reply, service);

  const auto record = service.requests();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].path, localservice::pathOfSlot(net::findRequestWord(c.code)->slot));
  EXPECT_EQ(record[0].method, "POST");
  EXPECT_EQ(record[0].host, "127.0.0.1:" + std::to_string(service.port()));
  EXPECT_TRUE(record[0].deciphered);
  EXPECT_EQ(record[0].plainBody, sent);
  EXPECT_EQ(record[0].body["website"], Json::Value("drelk"));
}

INSTANTIATE_TEST_SUITE_P(Words, RequestWordsTest, ::testing::ValuesIn(WORD_CASES),
                         [](const ::testing::TestParamInfo<WordCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
