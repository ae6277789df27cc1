// The listed routes through the default route: created where missing, journaled, and
// taken back whole; what was in the table before stays as it was.
#include "iphelper/RouteKeeper.h"
#include "base/Files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "iphelper/portable/Ipv4Text.h"
#include "tests/support/TestFiles.h"
#include "tests/iphelper/FakeHelperSystem.h"

using namespace support;

namespace iphelper {
namespace {

// count /24 blocks from 11.0.0.0 on, as a route list file would give them.
std::string listOfBlocks(size_t count) {
  std::string file = "\xEF\xBB\xBF";
  for (size_t i = 0; i < count; ++i) file += formatIpv4(0x0B000000u + (static_cast<uint32_t>(i) << 8)) + "/24\r\n";
  return file;
}

// Takes the first default row of the scripted table; the expectation fails when there is none.
MIB_IPFORWARDROW defaultRouteOf(FakeHelperSystem& system) {
  std::vector<MIB_IPFORWARDROW> rows;
  system.readRouteTable(rows);
  MIB_IPFORWARDROW row;
  EXPECT_TRUE(findDefaultRoute(rows, false, 0, row));
  return row;
}

class RouteKeeperTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FakeHelperSystem system;
  HelperJournal journal{folder / L"DrelkIP.journal"};
  RouteKeeper keeper{system, journal};
};

TEST(DefaultRoute, FirstDefaultRowOrTheOneOfTheSavedInterface) {
  // The /8 and the /1 have nonzero masks, so the first default row is the one on interface 3,
  // which is also the fallback when the saved interface 77 has none; when no row qualifies the
  // call fails and zeroes the row.
  const std::vector<MIB_IPFORWARDROW> rows = {
      routeRow(0x0A000000u, 0xFF000000u, 0x0A000001u, 3),
      routeRow(0, 0, 0x0A000001u, 3),
      routeRow(0, 0x80000000u, 0xAC100001u, 9),  // a /1 is no default route
      routeRow(0, 0, LAN_GATEWAY, LAN_INTERFACE),
  };
  MIB_IPFORWARDROW row;
  ASSERT_TRUE(findDefaultRoute(rows, false, 0, row));
  EXPECT_EQ(row.dwForwardIfIndex, 3u);
  ASSERT_TRUE(findDefaultRoute(rows, true, LAN_INTERFACE, row));
  EXPECT_EQ(row.dwForwardNextHop, swapByteOrder(LAN_GATEWAY));
  ASSERT_TRUE(findDefaultRoute(rows, true, 77, row));  // gone since: the first one
  EXPECT_EQ(row.dwForwardIfIndex, 3u);
  EXPECT_FALSE(findDefaultRoute({rows[0], rows[2]}, false, 0, row));
  EXPECT_EQ(row.dwForwardIfIndex, 0u);
}

TEST_F(RouteKeeperTest, EightThousandRoutesAppliedAndRemovedWithNothingLeft) {
  const auto before = system.tableKeys();
  const std::vector<RouteEntry> list = parseRouteList(listOfBlocks(8000)).routes;
  ASSERT_EQ(list.size(), 8000u);
  // Major version 5 leaves the metric unread; every block becomes a row through the LAN gateway on
  // the LAN interface.
  EXPECT_EQ(keeper.addListed(list, defaultRouteOf(system), 5), static_cast<DWORD>(NO_ERROR));

  std::set<std::pair<DWORD, DWORD>> listed;
  // The list holds host-order values and the rows network order, so keys are swapped before
  // comparing.
  for (const RouteEntry& r : list) listed.insert({swapByteOrder(r.destination), swapByteOrder(r.mask)});
  ASSERT_EQ(system.createCalls.size(), 8000u);
  for (const MIB_IPFORWARDROW& row : system.createCalls) {
    EXPECT_EQ(listed.count({row.dwForwardDest, row.dwForwardMask}), 1u);
    EXPECT_EQ(row.dwForwardNextHop, swapByteOrder(LAN_GATEWAY));
    EXPECT_EQ(row.dwForwardIfIndex, LAN_INTERFACE);
  }
  // The table grows by exactly 8000, so no row was replaced, and every created route is journaled
  // on disk.
  EXPECT_EQ(system.table.size(), before.size() + 8000);
  EXPECT_EQ(journal.records().routes.size(), 8000u);
  EXPECT_TRUE(base::fileExists(folder / L"DrelkIP.journal"));

  // Removal deletes the same 8000 rows, restores the table's keys and, with the journal empty,
  // removes its file.
  keeper.removeCreated();
  EXPECT_EQ(system.deleteCalls.size(), 8000u);
  for (const MIB_IPFORWARDROW& row : system.deleteCalls)
    EXPECT_EQ(listed.count({row.dwForwardDest, row.dwForwardMask}), 1u);
  EXPECT_EQ(system.tableKeys(), before);
  EXPECT_TRUE(journal.records().routes.empty());
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
}

TEST_F(RouteKeeperTest, RoutesThatWereThereBeforeAreLeftAlone) {
  // This row already holds the first of the three blocks with metric 99, so only two are created,
  // a second apply finds all three present, and removal deletes only the two, leaving metric 99 in
  // place.
  const MIB_IPFORWARDROW theirs = routeRow(0x0B000000u, 0xFFFFFF00u, LAN_GATEWAY, LAN_INTERFACE, 99);
  system.addRow(theirs);
  const std::vector<RouteEntry> list = parseRouteList(listOfBlocks(3)).routes;
  keeper.addListed(list, defaultRouteOf(system), 5);
  EXPECT_EQ(system.createCalls.size(), 2u);
  keeper.addListed(list, defaultRouteOf(system), 5);  // a second APPLY creates nothing twice
  EXPECT_EQ(system.createCalls.size(), 2u);
  keeper.removeCreated();
  ASSERT_EQ(system.table.count(routeKey(theirs)), 1u);
  EXPECT_EQ(system.table[routeKey(theirs)].dwForwardMetric1, 99u);
  EXPECT_EQ(system.deleteCalls.size(), 2u);
}

TEST_F(RouteKeeperTest, HostileListsChangeOnlyTheirGoodBlocks) {
  // Of the NUL and high bytes, default route and halves, host bits, the long line, the trailing
  // quote and switch and the multicast block, only the two /29 blocks on loopback survive, created
  // in list order.
  const std::string hostile = std::string("\x00\xFF\x10", 3) + "0.0.0.0/0\n0.0.0.0/1\n128.0.0.1/1\n" +
                              std::string(5000, 'x') + "\n1.0.1.1/24\n127.0.0.8/29\n1.0.1.0/24\" -p\n" +
                              std::string("\x01\x02\x03\x04", 4) + "\n224.0.0.0/8\n127.0.0.16/29\n";
  const auto before = system.tableKeys();
  keeper.addListed(parseRouteList(hostile).routes, defaultRouteOf(system), 5);
  ASSERT_EQ(system.createCalls.size(), 2u);
  EXPECT_EQ(system.createCalls[0].dwForwardDest, swapByteOrder(0x7F000008u));
  EXPECT_EQ(system.createCalls[1].dwForwardDest, swapByteOrder(0x7F000010u));
  for (const MIB_IPFORWARDROW& row : system.createCalls) EXPECT_EQ(row.dwForwardMask, swapByteOrder(0xFFFFFFF8u));
  keeper.removeCreated();
  EXPECT_EQ(system.tableKeys(), before);
}

TEST_F(RouteKeeperTest, WindowsVistaRowsTakeTheInterfaceMetric) {
  const std::vector<RouteEntry> list = parseRouteList("127.0.0.8/29\n").routes;
  // From major version 6 the interface metric is read once, and the 25 it returns goes into both
  // the row and the journal.
  keeper.addListed(list, defaultRouteOf(system), 6);
  EXPECT_EQ(system.metricReads, 1);
  ASSERT_EQ(system.createCalls.size(), 1u);
  EXPECT_EQ(system.createCalls[0].dwForwardMetric1, 25u);
  EXPECT_EQ(journal.records().routes.at(0).metric, 25u);
}

TEST_F(RouteKeeperTest, NothingIsAddedWhenItCannotBeDoneRight) {
  const std::vector<RouteEntry> list = parseRouteList("127.0.0.8/29\n").routes;
  // A failed metric read returns that error; a zeroed default row or an unreadable table also
  // fails; in each case nothing is created and no journal file appears.
  system.metricAnswer = ERROR_NOT_FOUND;
  EXPECT_EQ(keeper.addListed(list, defaultRouteOf(system), 6), static_cast<DWORD>(ERROR_NOT_FOUND));
  system.metricAnswer = NO_ERROR;
  EXPECT_NE(keeper.addListed(list, MIB_IPFORWARDROW(), 5), static_cast<DWORD>(NO_ERROR));  // no default route
  system.tableReadable = false;
  EXPECT_NE(keeper.addListed(list, routeRow(0, 0, LAN_GATEWAY, LAN_INTERFACE), 5), static_cast<DWORD>(NO_ERROR));
  EXPECT_TRUE(system.createCalls.empty());
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
}

// Deletion refused, as without rights.
class RefusingDeletes : public FakeHelperSystem {
 public:
  // Records the call, then refuses it.
  DWORD deleteRoute(const MIB_IPFORWARDROW& row) override {
    base::ScopedLock held(lock);
    deleteCalls.push_back(row);
    return ERROR_ACCESS_DENIED;
  }
};

TEST(RouteKeeperRefused, ARouteStillThereAfterAFailedDeletionStaysJournaled) {
  TempFolder folder;
  RefusingDeletes system;
  HelperJournal journal(folder / L"DrelkIP.journal");
  RouteKeeper keeper(system, journal);
  keeper.addListed(parseRouteList("127.0.0.8/29\n127.0.0.16/29\n").routes, defaultRouteOf(system), 5);
  // The first created route is taken out of the table, so its refused deletion counts as done
  // since it is gone, while the second, still present, stays journaled and reloads from the file
  // as 127.0.0.16.
  system.table.erase(routeKey(system.createCalls[0]));  // this one vanished meanwhile
  keeper.removeCreated();
  EXPECT_EQ(system.deleteCalls.size(), 2u);
  HelperJournal reloaded(folder / L"DrelkIP.journal");
  reloaded.load();
  ASSERT_EQ(reloaded.records().routes.size(), 1u);
  EXPECT_EQ(reloaded.records().routes[0].destination, 0x7F000010u);
}

}  // namespace
}  // namespace iphelper
