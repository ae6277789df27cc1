// The portable rules of the service client's side: which addresses the shell may get,
// the chat formats, the shape of a list document and the packed settings file.
#include <gtest/gtest.h>

#include <vector>

#include "core/portable/DesCbc.h"
#include "Net/portable/PackedIniFile.h"
#include "Net/portable/ShellUrl.h"
#include "core/portable/JsonText.h"

using namespace core;

namespace {

// The cases cover scheme case, a length bound, a missing host or slash, other schemes, a leading
// space, and a space, quote, tab or newline inside the address.
TEST(ShellUrl, OnlyWholeWebAddressesPass) {
  struct Case {
    std::wstring url;
    bool web;
  };
  const Case cases[] = {
      {L"http://127.0.0.1/", true},
      {L"https://127.0.0.1/a?b=c&d=%20", true},
      {L"HtTpS://127.0.0.1", true},
      {L"http://" + std::wstring(2083 - 7, L'a'), true},
      {L"http://" + std::wstring(2083 - 6, L'a'), false},
      {L"http://", false},
      {L"http:/127.0.0.1", false},
      {L"file:///C:/x.exe", false},
      {L"javascript:alert(1)", false},
      {L"mailto:a@127.0.0.1", false},
      {L" http://127.0.0.1/", false},
      {L"http://127.0.0.1/a b", false},
      {L"http://127.0.0.1/a\"b", false},
      {L"http://127.0.0.1/a\tb", false},
      {L"http://127.0.0.1/a\nb", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    // The message narrows each wide character to a byte, just enough to show which case failed.
    EXPECT_EQ(net::isWebUrl(c.url), c.web) << std::string(c.url.begin(), c.url.end());
  }
}

// The client form decides which non-web scheme may pass. Only the exact scheme of a client form
// whose scheme is not web passes, in any case of letters. Web addresses pass whatever the form is.
TEST(ShellUrl, ChatAddressesAreWebOrOfTheChatClientsOwnScheme) {
  const std::wstring clientForm = L"drelkchat://message/?uin=%s&Site=qq&Menu=yes";
  struct Case {
    std::wstring url;
    std::wstring clientForm;
    bool chat;
  };
  const Case cases[] = {
      {L"drelkchat://message/?uin=12345&Site=qq&Menu=yes", clientForm, true},
      {L"DrelkChat://message/?uin=1", clientForm, true},
      {L"http://127.0.0.1/chat?k=1", clientForm, true},
      {L"https://127.0.0.1/", clientForm, true},
      {L"drelkchat://" + std::wstring(2083 - 12, L'a'), clientForm, true},
      {L"drelkchat://" + std::wstring(2083 - 11, L'a'), clientForm, false},
      {L"drelkchat://", clientForm, false},
      {L"drelkchat:message/?uin=1", clientForm, false},
      {L"drelkchat2://message/", clientForm, false},
      {L"drelk://message/", clientForm, false},
      {L"file:///C:/x.exe", clientForm, false},
      {L"javascript:alert(1)", clientForm, false},
      {L"drelkchat://message/?uin=1 -x", clientForm, false},
      {L"drelkchat://message/?uin=1\"", clientForm, false},
      {L" drelkchat://message/", clientForm, false},
      // A client form on the web, or without a scheme, lets only web addresses pass.
      {L"drelkchat://message/", L"http://127.0.0.1/message/?uin=%s", false},
      {L"drelkchat://message/", L"message/?uin=%s", false},
      {L"drelkchat://message/", L"", false},
      {L"javascript://alert(1)", L"javascript:alert(%s)", false},
      {L"http://127.0.0.1/", L"", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(net::isChatUrl(c.url, c.clientForm), c.chat)
        << std::string(c.url.begin(), c.url.end()) << " / "
        << std::string(c.clientForm.begin(), c.clientForm.end());
  }
}

// Twenty nines pass and twenty-one fail, so an account has at most twenty digits. Only ASCII
// digits count, as the full-width case shows.
TEST(ShellUrl, ChatAccountIsANumber) {
  struct Case {
    std::wstring account;
    bool number;
  };
  // Signs, spaces and appended query text all fail, so an account can never add parameters to a
  // chat address.
  const Case cases[] = {
      {L"12345", true},
      {L"0", true},
      {std::wstring(20, L'9'), true},
      {std::wstring(21, L'9'), false},
      {L"", false},
      {L"12a", false},
      {L"-1", false},
      {L" 123", false},
      {L"123&Menu=no", false},
      {L"\xff11\xff12", false},  // full-width digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(net::isChatAccount(c.account), c.number)
        << std::string(c.account.begin(), c.account.end());
  }
}

// Every %s takes the account, and other sequences such as %d, %n and %x stay literal. An account
// holding %s is not expanded again, and a trailing lone % is kept.
TEST(ShellUrl, AccountTakesEveryPlaceholderAndNothingElseIsFormatted) {
  EXPECT_EQ(net::fillAccount(L"http://h/s?na=%s&kfuin=%s", L"123"),
            L"http://h/s?na=123&kfuin=123");
  EXPECT_EQ(net::fillAccount(L"http://h/%d%n%x?u=%s", L"%s%n"), L"http://h/%d%n%x?u=%s%n");
  EXPECT_EQ(net::fillAccount(L"no placeholder%", L"1"), L"no placeholder%");
}

// The file is made with desCrypt and the last argument false, and the reader must recover every
// field from it. A wrong key, empty or short input, or the unenciphered JSON itself all give
// parsed false.
TEST(PackedIniFile, ReadsOnlyWhatDeciphersToSettings) {
  const std::string key = "KP3R7MQ2";
  const std::string json = R"({"version":3,"timeout":500,"urls":["u1"]})";
  // Eight spare bytes leave room for one DES block of padding; n is the enciphered size.
  std::vector<uint8_t> enciphered(json.size() + 8);
  const int32_t n = desCrypt(reinterpret_cast<const uint8_t*>(json.data()), enciphered.data(),
                             static_cast<int32_t>(json.size()), key.c_str(), false);
  ASSERT_GT(n, 0);
  const std::string file(reinterpret_cast<const char*>(enciphered.data()), static_cast<size_t>(n));

  const net::PackedIni ini = net::readPackedIniFile(file, key);
  EXPECT_TRUE(ini.parsed);
  EXPECT_EQ(ini.version, 3);
  EXPECT_EQ(ini.timeoutMs, 500);
  EXPECT_EQ(ini.urls, std::vector<std::string>{"u1"});

  EXPECT_FALSE(net::readPackedIniFile(file, "OTHERKEY").parsed);
  EXPECT_FALSE(net::readPackedIniFile("", key).parsed);
  EXPECT_FALSE(net::readPackedIniFile("short", key).parsed);
  // The plain JSON itself must not be read, so only enciphered files yield settings.
  EXPECT_FALSE(net::readPackedIniFile(json, key).parsed);
}

}  // namespace
