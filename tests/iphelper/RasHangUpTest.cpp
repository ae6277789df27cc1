// The client's tunnel hung up by entry name, whatever layout RAS answers with.
#include "iphelper/RasHangUp.h"

#include <gtest/gtest.h>

#include "tests/iphelper/FakeHelperSystem.h"

namespace iphelper {
namespace {

// Turns a small number into a connection handle so the scripted connections can be told apart.
HRASCONN handle(uintptr_t n) { return reinterpret_cast<HRASCONN>(n); }

TEST(RasHangUp, OnlyTheClientsEntryInEveryLayout) {
  // Under every sizing the scripted RAS answers with, only the exact, case-sensitive match
  // _Drelk_VPN is hung up and its entry deleted once; _drelk_vpn stays.
  const RasSizing sizings[] = {RasSizing::WINDOWS_7, RasSizing::COUNT_ZERO, RasSizing::BEFORE_VISTA};
  for (RasSizing sizing : sizings) {
    FakeHelperSystem system;
    system.rasSizing = sizing;
    system.rasConnections = {{handle(1), L"Office"}, {handle(2), L"_Drelk_VPN"}, {handle(3), L"_drelk_vpn"}};
    hangUpVpnEntry(system, L"_Drelk_VPN");
    EXPECT_EQ(system.hungUp, std::vector<HRASCONN>{handle(2)}) << static_cast<int>(sizing);
    EXPECT_EQ(system.deletedEntries, std::vector<std::wstring>{L"_Drelk_VPN"}) << static_cast<int>(sizing);
  }
}

TEST(RasHangUp, NothingActiveOrNoNameTouchesNothing) {
  FakeHelperSystem system;
  // With nothing active RAS is enumerated once; an empty name returns before enumerating, and a
  // connection under another name is neither hung up nor deleted.
  hangUpVpnEntry(system, L"_Drelk_VPN");
  EXPECT_EQ(system.rasEnumCalls, 1);
  system.rasConnections = {{handle(1), L"_Drelk_VPN"}};
  hangUpVpnEntry(system, L"");
  EXPECT_EQ(system.rasEnumCalls, 1);
  system.rasConnections = {{handle(1), L"Office"}};
  hangUpVpnEntry(system, L"_Drelk_VPN");
  EXPECT_TRUE(system.hungUp.empty());
  EXPECT_TRUE(system.deletedEntries.empty());
}

}  // namespace
}  // namespace iphelper
