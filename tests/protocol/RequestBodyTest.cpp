/*
 * Tests building request bodies from a command code and a RequestInputs bundle. buildRequestObject
 * looks the code up in the request-word table and builds nothing for codes without a row. Each
 * body carries eight common members plus the keys of its own request word. serialiseRequest writes
 * the styled JSON layout with members sorted by name. Texts go out as UTF-8, cut to at most 1023
 * bytes without splitting a character.
 */
#include "Net/portable/RequestBody.h"

#include <gtest/gtest.h>

#include <set>

#include "Net/portable/RequestWords.h"
#include "core/portable/CommandCodes.h"

using namespace core;
using namespace net;

namespace {

using net::buildRequestObject;
using net::findRequestWord;
using net::RequestInputs;
using net::serialiseRequest;

// Gives every input a distinct value, so a test can tell which input reached which member.
RequestInputs sampleInputs() {
  RequestInputs in;
  in.osName = "Windows XP";
  in.language = L"zh-cn";
  in.timestamp = 1700000000;
  in.machineCode = L"0123456789abcdef0123456789abcdef";
  in.mac = L"00-11-22-33-44-55";
  in.userName = L"user";
  in.password = L"secret";
  in.sessionId = L"sess";
  in.userId = L"42";
  return in;
}

// A set compares only which names exist, whatever order getMemberNames returns them in.
std::set<std::string> memberNames(const Json::Value& o) {
  const auto names = o.getMemberNames();
  return std::set<std::string>(names.begin(), names.end());
}

TEST(RequestBody, HeartbeatIsStyledWithMembersInByteOrder) {
  const auto request = buildRequestObject(HEARTBEAT, sampleInputs());
  ASSERT_TRUE(request);
  // "mac" carries the machine code, not the adapter address. "appVersion", "sign", "type" and
  // "website" are not set by sampleInputs. The layout uses three-space indents and ends with a
  // newline.
  EXPECT_EQ(serialiseRequest(*request),
            "{\n"
            "   \"appVersion\" : 30,\n"
            "   \"language\" : \"zh-cn\",\n"
            "   \"mac\" : \"0123456789abcdef0123456789abcdef\",\n"
            "   \"sessionid\" : \"sess\",\n"
            "   \"sign\" : \"drelk10-pc\",\n"
            "   \"timestamp\" : 1700000000,\n"
            "   \"type\" : 1,\n"
            "   \"version\" : \"Windows XP\",\n"
            "   \"website\" : \"drelk\"\n"
            "}\n");
}

TEST(RequestBody, TryoutSendsAdapterAsMacAndMachineCodeSeparately) {
  const RequestInputs in = sampleInputs();
  const auto tryout = buildRequestObject(TRYOUT, in);
  ASSERT_TRUE(tryout);
  // TRYOUT puts the adapter address in "mac" and the machine code under "machinecode". With these
  // inputs "qudao" is an empty string.
  EXPECT_EQ((*tryout)["mac"].asString(), "00-11-22-33-44-55");
  EXPECT_EQ((*tryout)["machinecode"].asString(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ((*tryout)["qudao"].asString(), "");
  // Every other request sends the machine code as "mac".
  for (int32_t c : std::initializer_list<int32_t>{LOGIN, USERINFO, ERRCODE, SOFTUPDATE, CHKPACS}) {
    SCOPED_TRACE(c);
    EXPECT_EQ((*buildRequestObject(c, in))["mac"].asString(), "0123456789abcdef0123456789abcdef");
  }
}

TEST(RequestBody, OwnKeysOfEveryRequestWord) {
  RequestInputs in = sampleInputs();
  // Distinct version numbers show that each version key reads its own input.
  in.urlsVersion = 5;
  in.iniVersion = 6;
  in.pacVersion = 7;
  // Each case adds only that word's own keys to these eight, and the sets must match exactly, so
  // no extra member may appear.
  const std::set<std::string> common = {"version", "appVersion", "website", "sign",
                                        "type", "timestamp", "language", "mac"};
  struct Case {
    int32_t code;
    std::set<std::string> own;
  };
  // The three list requests share one key set, and the three partner requests share another.
  const std::set<std::string> list = {"sessionid", "uid", "userid", "md5", "refreshzip"};
  const std::set<std::string> partner = {"phoneModel", "appBrand", "storeMarking", "userName",
                                         "system"};
  const Case cases[] = {
      {GET_URLS, {"url_version"}},       {LOGIN, {"username", "password"}},
      {HEARTBEAT, {"sessionid"}},        {USERINFO, {"userid", "sessionid"}},
      {VPNLIST, list},                   {VPNLISTZIP, list},
      {VPNLISTPHPZIP, list},             {LINKINIUPDATE, {"ini_version"}},
      {GETFREE, {"userid", "sessionid"}}, {ERRCODE, {}},
      {SOFTUPDATE, partner},             {SREGIST, partner},
      {TJLOGIN, partner},                {CHKPACS, {"pac_version"}},
      {CHK_ROUTES, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto request = buildRequestObject(c.code, in);
    ASSERT_TRUE(request);
    std::set<std::string> expected = common;
    expected.insert(c.own.begin(), c.own.end());
    EXPECT_EQ(memberNames(*request), expected);
  }
  EXPECT_EQ((*buildRequestObject(GET_URLS, in))["url_version"], Json::Value(5));
  EXPECT_EQ((*buildRequestObject(LINKINIUPDATE, in))["ini_version"], Json::Value(6));
  EXPECT_EQ((*buildRequestObject(CHKPACS, in))["pac_version"], Json::Value(7));
  const Json::Value update = *buildRequestObject(SOFTUPDATE, in);
  // "system", "appBrand" and "storeMarking" are fixed values, none of them taken from the inputs.
  EXPECT_EQ(update["system"], Json::Value(3));
  EXPECT_EQ(update["appBrand"].asString(), "drelk");
  EXPECT_EQ(update["storeMarking"].asString(), "drelk10-pc");
}

TEST(RequestBody, CodesWithoutRequestWordBuildNothing) {
  // Codes with no row, including the one just past LOAD_LOGIN_FIELD, build no body and find no
  // table row.
  for (int32_t c : std::initializer_list<int32_t>{STOP, NO_COMMAND, LOAD_PACKED_INI, DOWNLOAD_INI, PUBLIC_IP, DIAL, OPEN_URL,
                    DOWNLOAD_PAC, LOAD_LOGIN_FIELD + 1}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(buildRequestObject(c, sampleInputs()));
    EXPECT_EQ(findRequestWord(c), nullptr);
  }
}

TEST(RequestBody, PartnerRequestsFallBackToUserNameWhenTrueNameEmpty) {
  RequestInputs in = sampleInputs();
  EXPECT_EQ((*buildRequestObject(SREGIST, in))["userName"].asString(), "user");
  // Once trueName is set, both partner requests send it as UTF-8 instead of the account name.
  in.trueName = L"\x5F20\x4E09";
  EXPECT_EQ((*buildRequestObject(SREGIST, in))["userName"].asString(), "\xE5\xBC\xA0\xE4\xB8\x89");
  EXPECT_EQ((*buildRequestObject(TJLOGIN, in))["userName"].asString(), "\xE5\xBC\xA0\xE4\xB8\x89");
  // The software update always names the account.
  EXPECT_EQ((*buildRequestObject(SOFTUPDATE, in))["userName"].asString(), "user");
}

TEST(RequestBody, ListKeysFollowTheListTextsAndFlags) {
  RequestInputs in = sampleInputs();
  // With commandFlags 1 and the default list state, refreshzip is 1, md5 is empty and "zibanben"
  // is present. uid and userid both carry the user id.
  in.commandFlags = 1;
  Json::Value first = *buildRequestObject(VPNLISTZIP, in);
  EXPECT_EQ(first["md5"].asString(), "");
  EXPECT_EQ(first["refreshzip"], Json::Value(1));
  EXPECT_EQ(first["zibanben"].asString(), "drelk10-pc");
  EXPECT_EQ(first["uid"].asString(), "42");
  EXPECT_EQ(first["userid"].asString(), "42");

  // With commandFlags 2, a stored md5 and a non-empty zip name, the md5 is sent, refreshzip is 0
  // and "zibanben" is left out.
  in.commandFlags = 2;
  in.list.lastListMd5 = "d41d8cd98f00b204e9800998ecf8427e";
  in.list.zipNameEmpty = false;
  Json::Value later = *buildRequestObject(VPNLIST, in);
  EXPECT_EQ(later["md5"].asString(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(later["refreshzip"], Json::Value(0));
  EXPECT_FALSE(later.isMember("zibanben"));
}

TEST(RequestBody, RequestTextsAreCutAtACharacterEdge) {
  RequestInputs in = sampleInputs();
  in.sessionId = std::wstring(2000, L'a');
  EXPECT_EQ((*buildRequestObject(HEARTBEAT, in))["sessionid"].asString().size(), 1023u);
  // 341 three-byte characters fill 1023 bytes; the 342nd does not fit whole.
  EXPECT_EQ(net::toRequestText(std::wstring(342, L'\x4E2D')).size(), 1023u);
  // With one ASCII byte first, 341 three-byte characters would need 1024 bytes. Only 340 fit,
  // giving 1 + 1020 = 1021 bytes.
  EXPECT_EQ(net::toRequestText(L"x" + std::wstring(341, L'\x4E2D')).size(), 1021u);
}

TEST(RequestWords, SlotsAndLogLinesOfTheTable) {
  struct Case {
    int32_t code;
    const char* word;
    int slot;
  };
  const Case cases[] = {
      {GET_URLS, "GET_URLS", 0},        {LOGIN, "LOGIN", 1},
      {TRYOUT, "TRYOUT", 2},            {HEARTBEAT, "HEARTBEAT", 8},
      {USERINFO, "USERINFO", 9},        {VPNLIST, "VPNLIST", 10},
      {VPNLISTZIP, "VPNLISTZIP", 11},  {VPNLISTPHPZIP, "VPNLISTPHPZIP", 12},
      {LINKINIUPDATE, "LINKINIUPDATE", 14},         {GETFREE, "GETFREE", 3},
      {ERRCODE, "ERRCODE", 4},                      {SOFTUPDATE, "SOFTUPDATE", 13},
      {SREGIST, "SREGIST", 6},                      {TJLOGIN, "TJLOGIN", 7},
      {CHKPACS, "CHKPACS", 5},                      {CHK_ROUTES, "CHK_ROUTES", -1},
  };
  // Each row holds its word, a slot and the log line "COMMUNICATE: " plus the word. SREGIST and
  // TJLOGIN share one log line, and CHK_ROUTES has slot -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const net::RequestWord* row = findRequestWord(c.code);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->word, c.word);
    EXPECT_EQ(row->slot, c.slot);
    const std::string logWord =
        (c.code == SREGIST || c.code == TJLOGIN) ? "SREGIST/TJLOGIN" : c.word;
    EXPECT_EQ(std::string(row->logLine), "COMMUNICATE: " + logWord);
  }
}

}  // namespace
