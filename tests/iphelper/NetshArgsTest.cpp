// The netsh argument texts: the interface name is the only outside text and stays one
// quoted argument; addresses come from parsed values.
#include "iphelper/portable/NetshArgs.h"

#include <gtest/gtest.h>

namespace iphelper {
namespace {

TEST(NetshArgs, TextsForEachSettingAndSystem) {
  struct Case {
    const char* name;
    unsigned major;
    DnsSetting wanted;
    std::vector<std::wstring> texts;
  };
  // DHCP ignores the addresses in the setting; major version 5 names the command "dns" and later
  // ones "dnsservers"; a second server adds an "add" text after the "set"; a setting by hand
  // without a primary still succeeds but yields no text.
  const Case cases[] = {
      {"DHCP on Windows 7", 6, {true, 0x0A000001u, 0}, {L"interface ip set dnsservers \"LAN 1\" dhcp"}},
      {"DHCP on Windows XP", 5, {true, 0, 0}, {L"interface ip set dns \"LAN 1\" dhcp"}},
      {"tunnel server", 6, tunnelDnsSetting(), {L"interface ip set dnsservers \"LAN 1\" static 8.8.8.8"}},
      {"two servers by hand",
       10,
       {false, 0xC0A80101u, 0x08080404u},
       {L"interface ip set dnsservers \"LAN 1\" static 192.168.1.1",
        L"interface ip add dnsservers \"LAN 1\" 8.8.4.4"}},
      {"by hand without a primary", 6, {false, 0, 0x08080404u}, {}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that the call replaces the output instead of appending to it.
    std::vector<std::wstring> texts{L"left over"};
    EXPECT_TRUE(buildDnsArguments(c.major, L"LAN 1", c.wanted, texts)) << c.name;
    EXPECT_EQ(texts, c.texts) << c.name;
  }
}

// netsh splits its command line by the C runtime's rules: backslashes before a quote,
// the closing one too, are doubled; elsewhere they stand as written.
TEST(NetshArgs, BackslashesInTheNameNeverEscapeTheClosingQuote) {
  struct Case {
    const wchar_t* name;
    const wchar_t* quoted;
  } cases[] = {
      {L"LAN\\", L"\"LAN\\\\\""},
      {L"LAN\\\\", L"\"LAN\\\\\\\\\""},
      {L"VPN\\Office", L"\"VPN\\Office\""},
      {L"a\\\\b c\\", L"\"a\\\\b c\\\\\""},
      {L"\\", L"\"\\\\\""},
      {L"LAN 1", L"\"LAN 1\""},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> texts;
    // Two servers give both a set and an add text, so the quoting is checked in each of them.
    ASSERT_TRUE(buildDnsArguments(6, c.name, DnsSetting{false, 0x08080808u, 0x08080404u}, texts)) << c.name;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::wstring(L"interface ip set dnsservers ") + c.quoted + L" static 8.8.8.8") << c.name;
    EXPECT_EQ(texts[1], std::wstring(L"interface ip add dnsservers ") + c.quoted + L" 8.8.4.4") << c.name;
  }
}

TEST(NetshArgs, UnsafeInterfaceNamesGiveNoText) {
  const std::wstring names[] = {
      L"",
      L"LAN\" static 1.2.3.4 & x",
      L"LAN\r\n",
      L"tab\tname",
      std::wstring(INTERFACE_NAME_MAX_CHARS + 1, L'a'),
  };
  // Empty names, quotes, line ends, tabs and names over INTERFACE_NAME_MAX_CHARS make the call
  // fail and clear the stale output.
  for (const std::wstring& name : names) {
    std::vector<std::wstring> texts{L"left over"};
    EXPECT_FALSE(buildDnsArguments(6, name, tunnelDnsSetting(), texts));
    EXPECT_TRUE(texts.empty());
  }
  // Spaces, leading switches, letters outside ASCII and a name of exactly INTERFACE_NAME_MAX_CHARS
  // characters all pass.
  EXPECT_TRUE(isSafeInterfaceName(L"Local Area Connection 2"));
  EXPECT_TRUE(isSafeInterfaceName(L"-p /delete"));  // inside quotes it is only a name
  EXPECT_TRUE(isSafeInterfaceName(L"本地连接"));
  EXPECT_TRUE(isSafeInterfaceName(std::wstring(INTERFACE_NAME_MAX_CHARS, L'a')));
}

TEST(NetshArgs, DnsReachedComparesWhatWasAskedFor) {
  // When DHCP is asked for, only fromDhcp decides and the addresses are ignored; when servers are
  // asked for, a DHCP answer or a different primary fails, while a different second server does
  // not.
  const DnsSetting dhcp{true, 0x0A000001u, 0};
  EXPECT_TRUE(dnsReached(dhcp, DnsSetting{true, 0, 0}));
  EXPECT_FALSE(dnsReached(dhcp, tunnelDnsSetting()));
  EXPECT_TRUE(dnsReached(DnsSetting{false, TUNNEL_DNS_SERVER, 0x01010101u}, tunnelDnsSetting()));
  EXPECT_FALSE(dnsReached(DnsSetting{false, 0x01010101u, 0}, tunnelDnsSetting()));
  EXPECT_FALSE(dnsReached(DnsSetting{false, TUNNEL_DNS_SERVER, 0}, DnsSetting{true, 0, 0}));
}

}  // namespace
}  // namespace iphelper
