#pragma once
// A scripted system for DrelkIP: a route table that behaves like the system's (creating
// a route that exists or deleting one that does not fails), interfaces whose DNS setting
// netsh runs change, and active RAS connections in the layouts RAS answers with. It
// records every call. DrelkIP may run on another thread: hold `lock` to read.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/Lock.h"
#include "iphelper/HelperSystem.h"

namespace iphelper {

struct FakeRasConnection {
  HRASCONN handle;
  std::wstring entryName;
};

// How RasEnumConnectionsW answers the size query without a buffer.
enum class RasSizing {
  WINDOWS_7,      // ERROR_BUFFER_TOO_SMALL with count records of 1384 bytes
  COUNT_ZERO,     // ERROR_BUFFER_TOO_SMALL with the size but a count of 0
  BEFORE_VISTA,   // ERROR_INVALID_SIZE: the caller must name the record size
};

MIB_IPFORWARDROW routeRow(uint32_t destination, uint32_t mask, uint32_t nextHop, DWORD interfaceIndex,
                          DWORD metric = 10);  // addresses in host byte order

class FakeHelperSystem : public IHelperSystem {
 public:
  FakeHelperSystem();

  mutable base::CriticalSection lock;

  // Route table, by what the system matches rows on. The default table: a default route
  // through 192.168.1.1 on interface 12 and the LAN's own block.
  using RouteKey = std::tuple<DWORD, DWORD, DWORD, DWORD>;
  std::map<RouteKey, MIB_IPFORWARDROW> table;
  void addRow(const MIB_IPFORWARDROW& row);
  std::set<RouteKey> tableKeys() const;
  bool tableReadable = true;
  DWORD metricAnswer = NO_ERROR;
  DWORD interfaceMetricValue = 25;
  int metricReads = 0;
  std::vector<MIB_IPFORWARDROW> createCalls;
  std::vector<MIB_IPFORWARDROW> deleteCalls;

  // Interfaces: names and DNS settings by index (12: "LAN 1", DHCP with 192.168.1.1).
  std::map<DWORD, std::wstring> names;
  std::map<DWORD, DnsSetting> dns;
  bool netshTakesEffect = true;
  std::vector<std::wstring> netshRuns;

  // RAS.
  RasSizing rasSizing = RasSizing::WINDOWS_7;
  std::vector<FakeRasConnection> rasConnections;
  std::vector<HRASCONN> hungUp;
  std::vector<std::wstring> deletedEntries;
  int rasEnumCalls = 0;

  std::vector<DWORD> pauses;

  // The journal's folder and files: Wine keeps no owners, so the test says whose they are.
  bool journalFolderIsAdministrators = true;
  bool journalIsAdministrators = true;
  std::vector<std::wstring> preparedFolders;

  bool readRouteTable(std::vector<MIB_IPFORWARDROW>& rows) override;
  DWORD createRoute(const MIB_IPFORWARDROW& row) override;
  DWORD deleteRoute(const MIB_IPFORWARDROW& row) override;
  DWORD interfaceMetric(DWORD interfaceIndex, DWORD& metric) override;
  bool readInterfaceDns(DWORD interfaceIndex, DnsSetting& current) override;
  std::wstring interfaceName(DWORD interfaceIndex) override;
  bool runNetsh(const std::wstring& arguments) override;
  DWORD enumRasConnections(RASCONNW* buffer, DWORD* bytes, DWORD* count) override;
  DWORD hangUpRas(HRASCONN connection) override;
  DWORD deleteRasEntry(const std::wstring& entryName) override;
  void pause(DWORD ms) override;
  // Makes the folder (as the system would) and answers journalFolderIsAdministrators.
  bool prepareJournalFolder(const std::wstring& folder) override;
  bool ownedByAdministrators(const std::wstring& path) override;
};

constexpr DWORD LAN_INTERFACE = 12;
constexpr uint32_t LAN_GATEWAY = 0xC0A80101u;  // 192.168.1.1
constexpr uint32_t LAN_DHCP_DNS = 0xC0A80101u;

FakeHelperSystem::RouteKey routeKey(const MIB_IPFORWARDROW& row);

}  // namespace iphelper
