/*
 * Converts between the system's forward rows (network byte order) and the journal's route records,
 * and finds the default route. It adds the listed routes so that each route is journaled before it
 * exists. It keeps a route journaled until it is deleted or gone from the table. Both addListed
 * and removeCreated rewrite the journal shared with DnsKeeper.
 */
#include "iphelper/RouteKeeper.h"

#include <set>
#include <tuple>

#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

// A row's identity as the system matches it on deletion (network byte order).
using RouteKey = std::tuple<DWORD, DWORD, DWORD, DWORD>;

// Metric, type and protocol are not part of the key, so two rows that differ only in metric are
// the same route.
RouteKey keyOf(const MIB_IPFORWARDROW& r) {
  return RouteKey{r.dwForwardDest, r.dwForwardMask, r.dwForwardNextHop, r.dwForwardIfIndex};
}

// Fields the journal does not keep stay zero in the rebuilt row.
MIB_IPFORWARDROW rowOf(const JournalRoute& j) {
  MIB_IPFORWARDROW row = {};
  row.dwForwardDest = swapByteOrder(j.destination);
  row.dwForwardMask = swapByteOrder(j.mask);
  row.dwForwardNextHop = swapByteOrder(j.nextHop);
  row.dwForwardIfIndex = j.interfaceIndex;
  row.dwForwardType = j.type;
  row.dwForwardProto = j.protocol;
  row.dwForwardMetric1 = j.metric;
  return row;
}

JournalRoute journalOf(const MIB_IPFORWARDROW& r) {
  return JournalRoute{swapByteOrder(r.dwForwardDest), swapByteOrder(r.dwForwardMask),
                      swapByteOrder(r.dwForwardNextHop), r.dwForwardIfIndex, r.dwForwardType, r.dwForwardProto,
                      r.dwForwardMetric1};
}

// Zero is zero in either byte order, so no swap is needed.
bool isDefaultRow(const MIB_IPFORWARDROW& r) { return r.dwForwardDest == 0 && r.dwForwardMask == 0; }

}  // namespace

bool findDefaultRoute(const std::vector<MIB_IPFORWARDROW>& rows, bool hasInterface, DWORD interfaceIndex,
                      MIB_IPFORWARDROW& row) {
  row = MIB_IPFORWARDROW();
  const MIB_IPFORWARDROW* first = nullptr;
  for (const MIB_IPFORWARDROW& r : rows) {
    if (!isDefaultRow(r)) continue;
    // A row on the given interface wins even after another default row. For example, with default
    // rows on interfaces 7 then 12 and interfaceIndex 12, the row on 12 is taken.
    if (hasInterface && r.dwForwardIfIndex == interfaceIndex) {
      row = r;
      return true;
    }
    if (!first) first = &r;
  }
  if (!first) return false;
  row = *first;
  return true;
}

DWORD RouteKeeper::addListed(const std::vector<RouteEntry>& list, const MIB_IPFORWARDROW& defaultRoute,
                             unsigned majorVersion) {
  if (list.empty()) return NO_ERROR;
  // A default route zeroed because none was found at the start has interface 0 and stops here.
  if (!isDefaultRow(defaultRoute) || defaultRoute.dwForwardIfIndex == 0) return ERROR_NOT_FOUND;
  // Each new row copies the gateway, interface, type and protocol of the default route.
  MIB_IPFORWARDROW model = defaultRoute;
  if (majorVersion >= 6) {
    DWORD metric = 0;
    DWORD error = system_.interfaceMetric(model.dwForwardIfIndex, metric);
    if (error != NO_ERROR) return error;
    model.dwForwardMetric1 = metric;
  }
  // Routes already in the table are somebody's (or ours, journaled): never created twice,
  // never journaled as ours.
  std::vector<MIB_IPFORWARDROW> table;
  if (!system_.readRouteTable(table)) return ERROR_CAN_NOT_COMPLETE;
  std::set<RouteKey> present;
  for (const MIB_IPFORWARDROW& r : table) present.insert(keyOf(r));
  // Journaled routes count as present, so a second APPLY does not add them again.
  for (const JournalRoute& j : journal_.records().routes) present.insert(keyOf(rowOf(j)));

  std::vector<MIB_IPFORWARDROW> wanted;
  for (const RouteEntry& entry : list) {
    MIB_IPFORWARDROW row = model;
    row.dwForwardDest = swapByteOrder(entry.destination);
    row.dwForwardMask = swapByteOrder(entry.mask);
    // The insert also drops blocks listed twice.
    if (present.insert(keyOf(row)).second) wanted.push_back(row);
  }
  if (wanted.empty()) return NO_ERROR;

  // Journaled before they exist, so a crash in between still finds them at the next start.
  std::vector<JournalRoute>& journaled = journal_.records().routes;
  const size_t before = journaled.size();
  for (const MIB_IPFORWARDROW& row : wanted) journaled.push_back(journalOf(row));
  if (!journal_.save()) {
    // Trimmed back so memory matches the file, which still holds the earlier records.
    journaled.resize(before);
    return ERROR_WRITE_FAULT;
  }
  // Only routes whose creation worked go back into the records. If the last save fails, the file
  // still lists all of them, and removeCreated at a later start drops those that are not in the
  // table.
  journaled.resize(before);
  for (const MIB_IPFORWARDROW& row : wanted)
    if (system_.createRoute(row) == NO_ERROR) journaled.push_back(journalOf(row));
  journal_.save();
  // NO_ERROR even when some or all creations failed.
  return NO_ERROR;
}

void RouteKeeper::removeCreated() {
  std::vector<JournalRoute>& journaled = journal_.records().routes;
  if (journaled.empty()) return;
  std::vector<JournalRoute> failed;
  // Every route is tried, even after a deletion fails.
  for (const JournalRoute& j : journaled)
    if (system_.deleteRoute(rowOf(j)) != NO_ERROR) failed.push_back(j);
  // Systems differ in what a deletion of a missing route answers: one that failed stays
  // journaled only while the table still holds it.
  std::vector<MIB_IPFORWARDROW> table;
  // When the table cannot be read, every failed route stays journaled.
  if (!failed.empty() && system_.readRouteTable(table)) {
    std::set<RouteKey> present;
    for (const MIB_IPFORWARDROW& r : table) present.insert(keyOf(r));
    std::vector<JournalRoute> left;
    for (const JournalRoute& j : failed)
      if (present.count(keyOf(rowOf(j)))) left.push_back(j);
    failed = std::move(left);
  }
  // Deleted routes drop out of the journal here.
  journaled = std::move(failed);
  journal_.save();
}

}  // namespace iphelper
