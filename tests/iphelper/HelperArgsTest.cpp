// DrelkIP's command line: what the client builds, DrelkIP reads back; what does not check
// out counts as absent.
#include "iphelper/portable/HelperArgs.h"

#include <gtest/gtest.h>

namespace iphelper {
namespace {

// Argument order: event name, section name, primary server, secondary server, the DHCP flag ("0"
// here, so fromDhcp is false), route list path, VPN entry name, default interface.
TEST(HelperArgs, ReadsTheClientsArguments) {
  HelperArgs a;
  ASSERT_TRUE(parseHelperArgs({L"Drelk__event__", L"Drelk__fileMapping__", L"192.168.1.1", L"8.8.4.4", L"0",
                               L"C:\\work\\route\\zhongguo.txt", L"_Drelk_VPN", L"12"},
                              a));
  EXPECT_EQ(a.eventName, L"Drelk__event__");
  EXPECT_EQ(a.sectionName, L"Drelk__fileMapping__");
  EXPECT_EQ(a.savedDns, (DnsSetting{false, 0xC0A80101u, 0x08080404u}));
  EXPECT_EQ(a.routeListPath, L"C:\\work\\route\\zhongguo.txt");
  EXPECT_EQ(a.vpnEntryName, L"_Drelk_VPN");
  EXPECT_TRUE(a.hasDefaultInterface);
  EXPECT_EQ(a.defaultInterface, 12u);
}

TEST(HelperArgs, MissingAndUncheckedValuesCountAsAbsent) {
  HelperArgs a;
  EXPECT_FALSE(parseHelperArgs({}, a));
  EXPECT_FALSE(parseHelperArgs({L"Drelk__event__"}, a));
  EXPECT_FALSE(parseHelperArgs({L"Global\\Drelk__event__", L"s"}, a));
  EXPECT_FALSE(parseHelperArgs({L"e", L""}, a));

  // With only the two names, every other field takes its absent value.
  ASSERT_TRUE(parseHelperArgs({L"e", L"s"}, a));
  EXPECT_TRUE(a.savedDns.fromDhcp == false && a.savedDns.primary == NO_DNS_SERVER);
  EXPECT_TRUE(a.routeListPath.empty());
  EXPECT_TRUE(a.vpnEntryName.empty());
  EXPECT_FALSE(a.hasDefaultInterface);

  // Each bad value is dropped on its own while the parse still succeeds: neither string is an
  // address, the path holds a quote, the entry name a blank and "12a" is no number; only the flag
  // still reads as DHCP.
  ASSERT_TRUE(parseHelperArgs({L"e", L"s", L"8.8.8.8 -x", L"1.2.3", L"1yes", L"C:\\a\"b.txt", L"name with blank",
                               L"12a"},
                              a));
  EXPECT_EQ(a.savedDns, (DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}));
  EXPECT_TRUE(a.routeListPath.empty());
  EXPECT_TRUE(a.vpnEntryName.empty());
  EXPECT_FALSE(a.hasDefaultInterface);
  // Empty strings are absent servers, a path one character past ROUTE_LIST_PATH_MAX_CHARS is
  // dropped, and interface 0 counts as none.
  ASSERT_TRUE(parseHelperArgs({L"e", L"s", L"", L"", L"1", std::wstring(ROUTE_LIST_PATH_MAX_CHARS + 1, L'a'),
                               L"_Drelk_VPN", L"0"},
                              a));
  EXPECT_TRUE(a.routeListPath.empty());
  EXPECT_FALSE(a.hasDefaultInterface);
}

TEST(HelperArgs, FormatsWhatItReads) {
  HelperArgs a;
  a.eventName = L"Drelk__event__";
  a.sectionName = L"Drelk__fileMapping__";
  a.savedDns = DnsSetting{true, 0x0A000001u, NO_DNS_SERVER};
  a.routeListPath = L"C:\\Users\\x\\AppData\\Roaming\\Drelk_vpn\\V30\\route\\zhongguo.txt";
  a.vpnEntryName = L"_Drelk_VPN";
  a.hasDefaultInterface = true;
  a.defaultInterface = 7;
  std::wstring line;
  ASSERT_TRUE(formatHelperArgs(a, line));
  // Names, servers and path are quoted, an absent server is written as "", and the DHCP flag and
  // interface are bare.
  EXPECT_EQ(line,
            L"\"Drelk__event__\" \"Drelk__fileMapping__\" \"10.0.0.1\" \"\" 1 "
            L"\"C:\\Users\\x\\AppData\\Roaming\\Drelk_vpn\\V30\\route\\zhongguo.txt\" \"_Drelk_VPN\" 7");

  // Formatting refuses what the parse would drop: a quote in the path, and a path ending in a
  // backslash, which would escape the closing quote in the system's split.
  a.routeListPath = L"C:\\with\"quote.txt";
  EXPECT_FALSE(formatHelperArgs(a, line));
  a.routeListPath = L"C:\\folder\\";
  EXPECT_FALSE(formatHelperArgs(a, line));
  a.routeListPath.clear();
  // The path is cleared first, so this failure comes from the blank in the entry name.
  a.vpnEntryName = L"bad name";
  EXPECT_FALSE(formatHelperArgs(a, line));
}

}  // namespace
}  // namespace iphelper
