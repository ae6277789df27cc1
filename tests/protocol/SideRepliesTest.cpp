/*
 * Tests four small reply readers. cutPublicAddress takes the text after a colon inside the first
 * center block. pacVersionNumber reads the leading decimal digits of the first 20 bytes.
 * readChatLink reads data.sign from JSON that starts after the first byte. readPackedIni reads
 * version, time-out and URLs from deciphered JSON, and any fault leaves it unparsed, with no URLs
 * and no time-out.
 */
#include <gtest/gtest.h>

#include "Net/portable/ChatLinkReply.h"
#include "Net/portable/PackedIni.h"
#include "Net/portable/PacVersion.h"
#include "Net/portable/PublicAddressPage.h"

using namespace net;

namespace {

TEST(PublicAddressPage, CutsTheTextBehindTheColonOfTheCenterBlock) {
  struct Case {
    const wchar_t* page;
    std::optional<std::wstring> cut;
  };
  const Case cases[] = {
      // The full-width colon wins over ASCII colons wherever they stand.
      {L"<html><center>\x60A8\x7684IP\xFF1A" L"127.0.0.1:80 \x6765\x81EA: x</center></html>",
       L"127.0.0.1:80 \x6765\x81EA: x"},
      {L"<center>IP: 127.0.0.1 \x6765\x81EA\xFF1A\x672C\x673A</center>", L"\x672C\x673A"},
      // Only ASCII colons: the text behind the last one.
      {L"<center>IP: 127.0.0.1 from: here</center>", L" here"},
      {L"<center>a:</center>", L""},
      // Only the first block counts, and the colon must be inside it.
      {L"<center>none</center><center>IP: 127.0.0.1</center>", std::nullopt},
      {L"x: y <center>none</center>", std::nullopt},
      {L"IP: 127.0.0.1", std::nullopt},
      {L"<center>IP: 127.0.0.1", std::nullopt},
      {L"</center>IP: 1<center>", std::nullopt},
      {L"", std::nullopt},
  };
  // The cut keeps leading blanks, as " here" shows, and an empty tail gives an empty text rather
  // than nothing. A missing closing tag, or a closing tag before the opening one, gives nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.page)));
    EXPECT_EQ(net::cutPublicAddress(c.page), c.cut);
  }
}

TEST(PacVersion, DigitsAtTheStartOfTheFirst20Bytes) {
  struct Case {
    std::string text;
    int32_t version;
  };
  // Only digits from byte 0 count, so a blank or sign gives 0, and leading zeros are read through.
  // Nineteen zeros plus "12" are 21 bytes, so the 20-byte cut leaves "...01", which is 1. Overflow
  // stops at the int32 maximum.
  const Case cases[] = {
      {"12", 12},           {"12abc", 12},       {"7\r\n", 7},
      {"", 0},              {"abc", 0},          {" 12", 0},
      {"-3", 0},            {"+3", 0},           {"00042", 42},
      {std::string(19, '0') + "12", 1},  // only 20 bytes are read
      {"99999999999999999999", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(net::pacVersionNumber(c.text), c.version);
  }
}

TEST(ChatLinkReply, SignInsideDataAfterTheFirstByte) {
  struct Case {
    std::string reply;
    std::optional<std::string> link;
  };
  // A sign one character over CHAT_LINK_MAX_CHARS is refused whole rather than cut.
  const std::string tooLong(net::CHAT_LINK_MAX_CHARS + 1, 'a');
  // The first byte is dropped whatever it is, so a reply that starts with "{" loses its brace and
  // fails. "sign" must be a non-empty text inside a "data" object.
  const Case cases[] = {
      {"({\"data\":{\"sign\":\"tencent://x\"}}", "tencent://x"},
      {"\xEF{\"data\":{\"sign\":\"a\"},\"r\":0}", "a"},
      {"{\"data\":{\"sign\":\"a\"}}", std::nullopt},  // first byte is skipped
      {"({\"data\":{\"sign\":\"\"}}", std::nullopt},
      {"({\"data\":{\"sign\":5}}", std::nullopt},
      {"({\"data\":\"sign\"}", std::nullopt},
      {"({\"sign\":\"a\"}", std::nullopt},
      {"([1]", std::nullopt},
      {"(", std::nullopt},
      {"", std::nullopt},
      {"(not json", std::nullopt},
      {"({\"data\":{\"sign\":\"" + tooLong + "\"}}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.substr(0, 40));
    EXPECT_EQ(net::readChatLink(c.reply), c.link);
  }
}

TEST(PackedIni, ReadsVersionTimeoutAndUrls) {
  auto ini = net::readPackedIni(
      "{\"version\":4,\"timeout\":5000,\"urls\":[\"http://127.0.0.1/a|host\",\"http://127.0.0.2/\"]}");
  // URLs keep their text as given, including the "|host" tail.
  EXPECT_TRUE(ini.parsed);
  EXPECT_EQ(ini.version, 4);
  EXPECT_EQ(ini.timeoutMs, 5000);  // already milliseconds
  EXPECT_EQ(ini.urls, (std::vector<std::string>{"http://127.0.0.1/a|host", "http://127.0.0.2/"}));

  // "urls" as an object gives its values (in key order).
  ini = net::readPackedIni("{\"urls\":{\"a\":\"http://127.0.0.1/1\",\"b\":\"http://127.0.0.1/2\"}}");
  EXPECT_EQ(ini.urls, (std::vector<std::string>{"http://127.0.0.1/1", "http://127.0.0.1/2"}));
  EXPECT_EQ(ini.version, 0);

  // "urls" as a text: no URLs but the time-out.
  ini = net::readPackedIni("{\"version\":2,\"timeout\":3000,\"urls\":\"http://127.0.0.1/\"}");
  EXPECT_TRUE(ini.parsed);
  EXPECT_TRUE(ini.urls.empty());
  EXPECT_EQ(ini.timeoutMs, 3000);

  // The deciphered text ends at its first NUL.
  ini = net::readPackedIni(std::string("{\"version\":9}\0\x01\x02", 16));
  EXPECT_TRUE(ini.parsed);
  EXPECT_EQ(ini.version, 9);
}

TEST(PackedIni, UnreadableTextGivesNothing) {
  // A parse failure, a non-object root, a text version, a non-text URL in the array or a time-out
  // of 1e12 each leave parsed false.
  const std::string bad[] = {
      "",
      "\x8F\x01garbage",
      "{\"version\":3,\"urls\":[",
      "[\"http://127.0.0.1/\"]",
      "{\"version\":\"3\",\"urls\":[\"http://127.0.0.1/\"]}",
      "{\"version\":3,\"urls\":[\"http://127.0.0.1/\",7]}",
      "{\"timeout\":1e12}",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    const auto ini = net::readPackedIni(text);
    EXPECT_FALSE(ini.parsed);
    EXPECT_TRUE(ini.urls.empty());
    EXPECT_EQ(ini.timeoutMs, 0);
  }
}

}  // namespace
