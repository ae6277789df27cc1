// The DNS server forced and put back through netsh, checked after each run, with a bound.
#include "iphelper/DnsKeeper.h"
#include "base/Files.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"
#include "tests/iphelper/FakeHelperSystem.h"

using namespace support;

namespace iphelper {
namespace {

class DnsKeeperTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FakeHelperSystem system;
  HelperJournal journal{folder / L"DrelkIP.journal"};
  DnsKeeper keeper{system, journal, 6};
};

TEST_F(DnsKeeperTest, ForcedThenPutBackToDhcp) {
  EXPECT_TRUE(keeper.force(LAN_INTERFACE, DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}));
  EXPECT_EQ(system.dns[LAN_INTERFACE], tunnelDnsSetting());
  HelperJournal onDisk(folder / L"DrelkIP.journal");
  onDisk.load();
  EXPECT_TRUE(onDisk.records().dnsChanged);
  EXPECT_TRUE(onDisk.records().savedDns.fromDhcp);

  EXPECT_TRUE(keeper.restore());
  EXPECT_TRUE(system.dns[LAN_INTERFACE].fromDhcp);
  EXPECT_EQ(system.netshRuns, (std::vector<std::wstring>{
                                  L"interface ip set dnsservers \"LAN 1\" static 8.8.8.8",
                                  L"interface ip set dnsservers \"LAN 1\" dhcp",
                              }));
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
  EXPECT_TRUE(system.pauses.empty());
}

TEST_F(DnsKeeperTest, ServersByHandComeBackBothAndTheFirstSavedSettingWins) {
  const DnsSetting byHand{false, 0x0A000035u, 0x0A000036u};
  system.dns[LAN_INTERFACE] = byHand;
  keeper.force(LAN_INTERFACE, byHand);
  keeper.force(LAN_INTERFACE, tunnelDnsSetting());  // a second APPLY must not save the tunnel's server
  keeper.restore();
  EXPECT_EQ(system.dns[LAN_INTERFACE], byHand);
  EXPECT_EQ(system.netshRuns.back(), L"interface ip add dnsservers \"LAN 1\" 10.0.0.54");
  EXPECT_TRUE(keeper.restore());  // nothing left: no further run
  EXPECT_EQ(system.netshRuns.size(), 4u);
}

TEST_F(DnsKeeperTest, ASettingThatDoesNotTakeIsTriedABoundedNumberOfTimes) {
  system.netshTakesEffect = false;
  EXPECT_FALSE(keeper.force(LAN_INTERFACE, DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}));
  EXPECT_EQ(system.netshRuns.size(), static_cast<size_t>(DNS_SET_ATTEMPTS));
  EXPECT_EQ(system.pauses, std::vector<DWORD>(DNS_SET_ATTEMPTS - 1, DNS_RETRY_PAUSE_MS));
  // The change may have half happened: what to put back stays journaled.
  EXPECT_TRUE(journal.records().dnsChanged);
}

TEST_F(DnsKeeperTest, ARestoreThatDoesNotTakeStaysJournaledForTheNextStart) {
  ASSERT_TRUE(keeper.force(LAN_INTERFACE, DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}));
  system.netshTakesEffect = false;
  EXPECT_FALSE(keeper.restore());
  EXPECT_EQ(system.netshRuns.size(), 1u + DNS_SET_ATTEMPTS);
  HelperJournal onDisk(folder / L"DrelkIP.journal");
  onDisk.load();
  EXPECT_TRUE(onDisk.records().dnsChanged);
  system.netshTakesEffect = true;
  EXPECT_TRUE(keeper.restore());
  EXPECT_TRUE(system.dns[LAN_INTERFACE].fromDhcp);
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
}

TEST_F(DnsKeeperTest, AnInterfaceWithoutAUsableNameGetsNoNetshRun) {
  system.names[LAN_INTERFACE] = L"LAN\" static 1.2.3.4";
  EXPECT_FALSE(keeper.force(LAN_INTERFACE, DnsSetting()));
  EXPECT_FALSE(keeper.force(0, DnsSetting()));  // no default route: interface 0
  EXPECT_TRUE(system.netshRuns.empty());
  EXPECT_FALSE(journal.records().dnsChanged);
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
}

// The scripted netsh splits its command line as netsh does: a name whose last backslash
// escaped the closing quote would name no interface.
TEST_F(DnsKeeperTest, ANameEndingInABackslashIsForcedAndPutBack) {
  system.names[LAN_INTERFACE] = L"VPN\\Office \\";
  EXPECT_TRUE(keeper.force(LAN_INTERFACE, DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}));
  EXPECT_EQ(system.dns[LAN_INTERFACE], tunnelDnsSetting());
  EXPECT_TRUE(keeper.restore());
  EXPECT_TRUE(system.dns[LAN_INTERFACE].fromDhcp);
  EXPECT_EQ(system.netshRuns.size(), 2u);  // each took at the first run
}

TEST(DnsOnWindowsXp, TheNetshWordIsDns) {
  FakeHelperSystem system;
  EXPECT_TRUE(setInterfaceDns(system, 5, LAN_INTERFACE, tunnelDnsSetting()));
  EXPECT_EQ(system.netshRuns, std::vector<std::wstring>{L"interface ip set dns \"LAN 1\" static 8.8.8.8"});
}

}  // namespace
}  // namespace iphelper
