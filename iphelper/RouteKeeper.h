#pragma once
// The listed routes DrelkIP adds through the default route it found at its start, and
// takes back. Only routes it created itself are journaled and deleted: a route that was
// there before (the same block through the same gateway) is left as it was.
#include <vector>

#include "iphelper/HelperJournal.h"
#include "iphelper/HelperSystem.h"
#include "iphelper/portable/RouteList.h"

namespace iphelper {

// The route the listed blocks go through: the first 0.0.0.0/0 row of the given interface
// (the one whose DNS setting the client saved) when it has one, else the first 0.0.0.0/0
// row of the table. False, and the row zeroed, when there is none.
bool findDefaultRoute(const std::vector<MIB_IPFORWARDROW>& rows, bool hasInterface, DWORD interfaceIndex,
                      MIB_IPFORWARDROW& row);

class RouteKeeper {
 public:
  RouteKeeper(IHelperSystem& system, HelperJournal& journal) : system_(system), journal_(journal) {}

  // Creates a route through defaultRoute for every listed block that has none yet. On
  // Windows Vista and later (majorVersion 6 and up) the rows take the interface's metric
  // first; when that cannot be read no route is added. NO_ERROR, or the error that kept
  // every route from being added.
  DWORD addListed(const std::vector<RouteEntry>& list, const MIB_IPFORWARDROW& defaultRoute, unsigned majorVersion);

  // Deletes every route the journal holds. One that could not be deleted and is still in
  // the table stays journaled for the next start.
  void removeCreated();

 private:
  IHelperSystem& system_;
  HelperJournal& journal_;
};

}  // namespace iphelper
