// DrelkIP's run driven through its real named event and section, as the client drives it,
// over the scripted system: routes and DNS applied and taken back, QUIT, the client's end
// and the recovery after a crashed run.
#include "iphelper/HelperLoop.h"
#include "base/Files.h"

#include <gtest/gtest.h>

#include <set>

#include "iphelper/HelperJournal.h"
#include "iphelper/portable/IpHelperCommand.h"
#include "iphelper/portable/Ipv4Text.h"
#include "logkit/LogKit.h"
#include "tests/support/TestFiles.h"
#include "tests/iphelper/FakeHelperSystem.h"
#include "tests/iphelper/HelperClient.h"

using namespace support;

namespace iphelper {
namespace {

constexpr DWORD HELPER_END_WAIT_MS = 30000;
const DnsSetting SAVED_DHCP{true, NO_DNS_SERVER, NO_DNS_SERVER};

struct HelperThreadBlock {
  HelperArgs args;
  HelperContext context;
  int result = -1;
};

DWORD WINAPI helperThread(LPVOID block) {
  auto* b = static_cast<HelperThreadBlock*>(block);
  b->result = runHelper(b->args, b->context);
  return 0;
}

class HelperLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listPath = folder / L"zhongguo.txt";
    writeBytes(listPath, "\xEF\xBB\xBF" "127.0.0.8/29\r\n127.0.0.16/29\r\n127.0.0.24/30\r\n");
    before = system.tableKeys();
  }
  void TearDown() override {
    if (thread) {
      client.send(IPHELPER_QUIT, ROUTE_MODE_ALL);
      WaitForSingleObject(thread.get(), HELPER_END_WAIT_MS);
    }
  }

  // sectionName: another section than the client's.
  void start(const DnsSetting& saved = SAVED_DHCP, const std::wstring& sectionName = L"") {
    block.args = client.args(saved, listPath);
    if (!sectionName.empty()) block.args.sectionName = sectionName;
    block.context.system = &system;
    block.context.journalPath = journalPath();
    block.context.majorVersion = 6;
    thread.reset(CreateThread(nullptr, 0, helperThread, &block, 0, nullptr));
    ASSERT_TRUE(thread);
  }
  bool ended() { return WaitForSingleObject(thread.get(), HELPER_END_WAIT_MS) == WAIT_OBJECT_0; }
  std::wstring journalPath() const { return folder / L"DrelkIP.journal"; }

  size_t routesAdded() { return system.tableKeys().size() - before.size(); }
  DnsSetting lanDns() {
    base::ScopedLock held(system.lock);
    return system.dns[LAN_INTERFACE];
  }
  bool tableAsBefore() { return system.tableKeys() == before; }

  TempFolder folder;
  std::wstring listPath;
  FakeHelperSystem system;
  std::set<FakeHelperSystem::RouteKey> before;
  HelperClient client;
  HelperThreadBlock block;
  base::UniqueHandle thread;
};

TEST_F(HelperLoopTest, ApplyPartThenRestoreThenQuit) {
  start();
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return routesAdded() == 3 && lanDns() == tunnelDnsSetting(); }));
  EXPECT_TRUE(base::fileExists(journalPath()));
  client.send(IPHELPER_RESTORE, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return tableAsBefore() && lanDns().fromDhcp; }));
  client.send(IPHELPER_QUIT, ROUTE_MODE_PART);
  ASSERT_TRUE(ended());
  thread.reset();
  EXPECT_EQ(block.result, 0);
  std::set<DWORD> listed = {swapByteOrder(0x7F000008u), swapByteOrder(0x7F000010u), swapByteOrder(0x7F000018u)};
  for (const MIB_IPFORWARDROW& row : system.createCalls) EXPECT_EQ(listed.count(row.dwForwardDest), 1u);
  EXPECT_EQ(system.deleteCalls.size(), 3u);
  EXPECT_FALSE(base::fileExists(journalPath()));
  EXPECT_TRUE(system.hungUp.empty());  // only the client's end hangs the tunnel up
}

TEST_F(HelperLoopTest, EachApplyReadsTheListAsItIsThen) {
  start();
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return routesAdded() == 3; }));
  client.send(IPHELPER_RESTORE, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return tableAsBefore() && lanDns().fromDhcp; }));
  writeBytes(listPath, "127.0.0.40/29\r\n");  // the service sent a new list meanwhile
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return routesAdded() == 1; }));
  base::ScopedLock held(system.lock);
  EXPECT_EQ(system.createCalls.back().dwForwardDest, swapByteOrder(0x7F000028u));
}

TEST_F(HelperLoopTest, AListCoveringHalfTheAddressSpaceAddsNoRoute) {
  // 128.0.0.0/1, 64.0.0.0/2 ... 1.0.0.0/8: every address but 0.0.0.0/8 past the tunnel.
  std::string halvings;
  for (int prefix = 1; prefix <= 8; ++prefix)
    halvings += formatIpv4(0x80000000u >> (prefix - 1)) + "/" + std::to_string(prefix) + "\r\n";
  writeBytes(listPath, halvings);
  // DrelkIP's log (beside its journal, as the program starts it) says why.
  const std::wstring logPath = folder / L"DrelkIP.log";
  ASSERT_TRUE(logkit::LogManager::instance().startFile(logPath));
  start();
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  const bool applied = waitUntil([&] { return lanDns() == tunnelDnsSetting(); });
  logkit::LogManager::instance().stop();
  ASSERT_TRUE(applied);
  EXPECT_NE(readBytes(logPath).find("route list refused, its blocks cover 4278190080 addresses"), std::string::npos)
      << readBytes(logPath);
  base::ScopedLock held(system.lock);
  EXPECT_TRUE(system.createCalls.empty());
}

TEST_F(HelperLoopTest, ApplyAllForcesOnlyTheDnsServerAndOtherCommandsDoNothing) {
  start();
  client.send(7, ROUTE_MODE_PART);
  client.send(IPHELPER_APPLY, ROUTE_MODE_ALL);
  ASSERT_TRUE(waitUntil([&] { return lanDns() == tunnelDnsSetting(); }));
  client.send(IPHELPER_QUIT, ROUTE_MODE_ALL);
  ASSERT_TRUE(ended());
  thread.reset();
  EXPECT_TRUE(system.createCalls.empty());
  EXPECT_TRUE(lanDns().fromDhcp);
  // The event does not count commands: the loop may wake for the unknown one after APPLY
  // already replaced it in the section and force the server twice. So: only forcing runs,
  // then the one restore.
  ASSERT_GE(system.netshRuns.size(), 2u);
  const std::wstring forcing = system.netshRuns.front();
  EXPECT_NE(forcing.find(L" static "), std::wstring::npos);
  for (size_t i = 1; i + 1 < system.netshRuns.size(); ++i) EXPECT_EQ(system.netshRuns[i], forcing);
  EXPECT_NE(system.netshRuns.back().find(L" dhcp"), std::wstring::npos);
  EXPECT_LE(system.netshRuns.size(), 3u);
}

TEST_F(HelperLoopTest, QuitWithTheRouteModeLeftInTheSectionTakesEverythingBack) {
  start();
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return routesAdded() == 3 && lanDns() == tunnelDnsSetting(); }));
  client.send(IPHELPER_QUIT, ROUTE_MODE_PART);
  ASSERT_TRUE(ended());
  thread.reset();
  EXPECT_TRUE(tableAsBefore());
  EXPECT_TRUE(lanDns().fromDhcp);
  EXPECT_FALSE(base::fileExists(journalPath()));
}

TEST_F(HelperLoopTest, TheClientsEndLeavesNothingApplied) {
  system.rasConnections = {{reinterpret_cast<HRASCONN>(5), client.mutexName()}};
  start();
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return routesAdded() == 3 && lanDns() == tunnelDnsSetting(); }));
  client.vanish();
  ASSERT_TRUE(ended());
  thread.reset();
  EXPECT_EQ(block.result, 0);
  EXPECT_TRUE(tableAsBefore());
  EXPECT_TRUE(lanDns().fromDhcp);
  EXPECT_EQ(system.hungUp, std::vector<HRASCONN>{reinterpret_cast<HRASCONN>(5)});
  EXPECT_EQ(system.deletedEntries, std::vector<std::wstring>{client.mutexName()});
  EXPECT_FALSE(base::fileExists(journalPath()));
}

// The section cannot be mapped (an object too small for a command holds its name: a
// one-byte file's mapping). Each signal is answered by a pause and another try; after ten
// failures in a row DrelkIP takes back what it holds (nothing here) and ends.
TEST_F(HelperLoopTest, ASectionThatCannotBeMappedEndsTheRunAfterTenFailures) {
  const std::wstring file = folder / L"section.bin";
  ASSERT_TRUE(writeBytes(file, "x"));
  const base::UniqueHandle opened(
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  const std::wstring unmappable = client.sectionName() + L"_unmappable";
  const base::UniqueHandle taken(CreateFileMappingW(opened.get(), nullptr, PAGE_READONLY, 0, 0, unmappable.c_str()));
  ASSERT_TRUE(taken);
  start(SAVED_DHCP, unmappable);
  for (int failure = 1; failure < HELPER_FAILURES_MAX; ++failure) {
    client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
    ASSERT_TRUE(waitUntil([&] {
      base::ScopedLock held(system.lock);
      return system.pauses.size() == static_cast<size_t>(failure);
    })) << "failure " << failure;
  }
  EXPECT_EQ(WaitForSingleObject(thread.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(ended());
  thread.reset();
  EXPECT_EQ(block.result, 0);
  EXPECT_EQ(system.pauses, std::vector<DWORD>(HELPER_FAILURES_MAX - 1, FAILURE_PAUSE_MS));
  EXPECT_TRUE(system.createCalls.empty());
  EXPECT_TRUE(system.netshRuns.empty());
  EXPECT_TRUE(tableAsBefore());
}

TEST_F(HelperLoopTest, AJournalLeftByACrashIsTakenBackAtTheNextStart) {
  // The crashed run: two routes and the tunnel's server, the LAN's DHCP setting saved.
  HelperJournal crashed(journalPath());
  crashed.records().dnsChanged = true;
  crashed.records().dnsInterface = LAN_INTERFACE;
  crashed.records().savedDns = SAVED_DHCP;
  for (uint32_t destination : {0x7F000008u, 0x7F000010u}) {
    MIB_IPFORWARDROW row = routeRow(destination, 0xFFFFFFF8u, LAN_GATEWAY, LAN_INTERFACE, 25);
    system.addRow(row);
    crashed.records().routes.push_back(
        JournalRoute{destination, 0xFFFFFFF8u, LAN_GATEWAY, LAN_INTERFACE, row.dwForwardType, row.dwForwardProto, 25});
  }
  ASSERT_TRUE(crashed.save());
  system.dns[LAN_INTERFACE] = tunnelDnsSetting();

  // This run's client saved what the crash left: the tunnel's server.
  start(tunnelDnsSetting());
  ASSERT_TRUE(waitUntil([&] { return tableAsBefore() && lanDns().fromDhcp && !base::fileExists(journalPath()); }));
  // A connection of this run puts back the true setting, not the one the client saved.
  client.send(IPHELPER_APPLY, ROUTE_MODE_ALL);
  ASSERT_TRUE(waitUntil([&] { return lanDns() == tunnelDnsSetting(); }));
  client.send(IPHELPER_RESTORE, ROUTE_MODE_ALL);
  ASSERT_TRUE(waitUntil([&] { return lanDns().fromDhcp; }));
}

}  // namespace
}  // namespace iphelper
