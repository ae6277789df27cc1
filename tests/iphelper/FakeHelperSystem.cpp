#include "tests/iphelper/FakeHelperSystem.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "base/portable/FixedText.h"
#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

constexpr DWORD RAS_RECORD_BYTES_WINDOWS_7 = 1384;

// The arguments as netsh's start splits its command line:
// "interface ip set|add WORD NAME ...".
std::vector<std::wstring> netshWords(const std::wstring& arguments) {
  // CommandLineToArgvW applies the Windows quote and backslash rules, so a name ending in a
  // backslash splits as netsh would see it; argv[0], the program name added here, is skipped.
  int count = 0;
  wchar_t** argv = CommandLineToArgvW((L"netsh.exe " + arguments).c_str(), &count);
  std::vector<std::wstring> words;
  for (int i = 1; argv && i < count; ++i) words.push_back(argv[i]);
  // The array from CommandLineToArgvW is one block freed with LocalFree.
  if (argv) LocalFree(argv);
  return words;
}

}  // namespace

// Callers pass addresses as host-order integers; swapByteOrder stores them as the route table
// holds them.
MIB_IPFORWARDROW routeRow(uint32_t destination, uint32_t mask, uint32_t nextHop, DWORD interfaceIndex,
                          DWORD metric) {
  MIB_IPFORWARDROW row = {};
  row.dwForwardDest = swapByteOrder(destination);
  row.dwForwardMask = swapByteOrder(mask);
  row.dwForwardNextHop = swapByteOrder(nextHop);
  row.dwForwardIfIndex = interfaceIndex;
  row.dwForwardType = 4;   // indirect
  row.dwForwardProto = 3;  // by hand (network management)
  row.dwForwardMetric1 = metric;
  return row;
}

// The key leaves out metric, type and protocol, so two rows that differ only in metric count as
// one route.
FakeHelperSystem::RouteKey routeKey(const MIB_IPFORWARDROW& r) {
  return FakeHelperSystem::RouteKey{r.dwForwardDest, r.dwForwardMask, r.dwForwardNextHop, r.dwForwardIfIndex};
}

// A row with the same key is overwritten. No lock is taken, so this is only for setting up before
// the fake is shared.
void FakeHelperSystem::addRow(const MIB_IPFORWARDROW& row) { table[routeKey(row)] = row; }

std::set<FakeHelperSystem::RouteKey> FakeHelperSystem::tableKeys() const {
  base::ScopedLock held(lock);
  std::set<RouteKey> keys;
  for (const auto& entry : table) keys.insert(entry.first);
  return keys;
}

// Starts with a network route and a default route through LAN_GATEWAY, both on LAN_INTERFACE,
// which is named "LAN 1" and takes its DNS server from DHCP.
FakeHelperSystem::FakeHelperSystem() {
  addRow(routeRow(0xC0A80100u, 0xFFFFFF00u, 0xC0A80164u, LAN_INTERFACE));
  addRow(routeRow(0, 0, LAN_GATEWAY, LAN_INTERFACE));
  names[LAN_INTERFACE] = L"LAN 1";
  dns[LAN_INTERFACE] = DnsSetting{true, LAN_DHCP_DNS, NO_DNS_SERVER};
}

bool FakeHelperSystem::readRouteTable(std::vector<MIB_IPFORWARDROW>& rows) {
  base::ScopedLock held(lock);
  // With the table unreadable the call fails and rows is left as it was.
  if (!tableReadable) return false;
  rows.clear();
  for (const auto& entry : table) rows.push_back(entry.second);
  return true;
}

DWORD FakeHelperSystem::createRoute(const MIB_IPFORWARDROW& row) {
  base::ScopedLock held(lock);
  createCalls.push_back(row);
  // emplace keeps an existing row and refuses the key, as the system does for a route already
  // present; the call is recorded either way.
  return table.emplace(routeKey(row), row).second ? NO_ERROR : ERROR_OBJECT_ALREADY_EXISTS;
}

DWORD FakeHelperSystem::deleteRoute(const MIB_IPFORWARDROW& row) {
  base::ScopedLock held(lock);
  deleteCalls.push_back(row);
  return table.erase(routeKey(row)) ? NO_ERROR : ERROR_NOT_FOUND;
}

// The metric is written only on NO_ERROR; on any other answer the caller's value stays.
DWORD FakeHelperSystem::interfaceMetric(DWORD, DWORD& metric) {
  base::ScopedLock held(lock);
  ++metricReads;
  if (metricAnswer == NO_ERROR) metric = interfaceMetricValue;
  return metricAnswer;
}

bool FakeHelperSystem::readInterfaceDns(DWORD interfaceIndex, DnsSetting& current) {
  base::ScopedLock held(lock);
  auto found = dns.find(interfaceIndex);
  if (found == dns.end()) return false;
  current = found->second;
  return true;
}

std::wstring FakeHelperSystem::interfaceName(DWORD interfaceIndex) {
  base::ScopedLock held(lock);
  auto found = names.find(interfaceIndex);
  // An unknown index gives an empty name.
  return found == names.end() ? std::wstring() : found->second;
}

// Understands the texts DrelkIP builds, as the system's netsh would.
bool FakeHelperSystem::runNetsh(const std::wstring& arguments) {
  base::ScopedLock held(lock);
  netshRuns.push_back(arguments);
  // Recorded and reported as run, yet nothing changes: a command that did not take.
  if (!netshTakesEffect) return true;
  const std::vector<std::wstring> all = netshWords(arguments);
  // Commands that are too short or of another kind are only recorded.
  if (all.size() < 5 || all[0] != L"interface" || all[1] != L"ip") return true;
  const std::wstring& verb = all[2];
  const std::wstring& name = all[4];
  // all[3] (the DNS word) is not checked. The interface is found by the name netsh would read, so
  // a name that splits wrongly matches none and changes nothing.
  auto named = std::find_if(names.begin(), names.end(), [&name](const auto& n) { return n.second == name; });
  if (named == names.end()) return true;
  DnsSetting& setting = dns[named->first];
  const std::vector<std::wstring> words(all.begin() + 5, all.end());
  uint32_t address = 0;
  // "set NAME dhcp" gives the DHCP server, "set NAME static A" replaces both servers with A, and
  // "add NAME A" sets only the second; any other form is ignored.
  if (verb == L"set" && words.size() == 1 && words[0] == L"dhcp") {
    setting = DnsSetting{true, LAN_DHCP_DNS, NO_DNS_SERVER};
  } else if (verb == L"set" && words.size() == 2 && words[0] == L"static" && parseIpv4(words[1], address)) {
    setting = DnsSetting{false, address, NO_DNS_SERVER};
  } else if (verb == L"add" && words.size() == 1 && parseIpv4(words[0], address)) {
    setting.secondary = address;
  }
  return true;
}

// Mimics the sizing calls of RasEnumConnectionsW: a null buffer asks for the bytes needed, a
// buffer brings the record size in its first dwSize.
DWORD FakeHelperSystem::enumRasConnections(RASCONNW* buffer, DWORD* bytes, DWORD* count) {
  base::ScopedLock held(lock);
  ++rasEnumCalls;
  const DWORD n = static_cast<DWORD>(rasConnections.size());
  if (!buffer) {
    // Before Vista a sizing call with no buffer is refused outright.
    if (rasSizing == RasSizing::BEFORE_VISTA) return ERROR_INVALID_SIZE;
    // With no connections the sizing call succeeds at once and leaves bytes untouched.
    if (n == 0) {
      *count = 0;
      return NO_ERROR;
    }
    *bytes = n * RAS_RECORD_BYTES_WINDOWS_7;
    *count = rasSizing == RasSizing::COUNT_ZERO ? 0 : n;
    return ERROR_BUFFER_TOO_SMALL;
  }
  // Windows 7 takes its own layout and the older one; earlier systems only theirs.
  const DWORD record = buffer->dwSize;
  // The record size the caller put in the first record picks the layout; older systems accept only
  // sizeof(RASCONNW).
  const bool known = record == sizeof(RASCONNW) ||
                     (rasSizing != RasSizing::BEFORE_VISTA && record == RAS_RECORD_BYTES_WINDOWS_7);
  if (!known) return ERROR_INVALID_SIZE;
  // The buffer must hold n records of the caller's size; if not, the size needed is reported back.
  if (*bytes < n * record) {
    *bytes = n * record;
    return ERROR_BUFFER_TOO_SMALL;
  }
  char* at = reinterpret_cast<char*>(buffer);
  for (const FakeRasConnection& c : rasConnections) {
    auto* r = reinterpret_cast<RASCONNW*>(at);
    // Each record is zeroed to its full size before its fields are set, so unset fields read as 0.
    std::memset(at, 0, record);
    r->dwSize = record;
    r->hrasconn = c.handle;
    base::copyToField(r->szEntryName, c.entryName);
    at += record;
  }
  *bytes = n * record;
  *count = n;
  return NO_ERROR;
}

DWORD FakeHelperSystem::hangUpRas(HRASCONN connection) {
  base::ScopedLock held(lock);
  hungUp.push_back(connection);
  return NO_ERROR;
}

DWORD FakeHelperSystem::deleteRasEntry(const std::wstring& entryName) {
  base::ScopedLock held(lock);
  deletedEntries.push_back(entryName);
  return NO_ERROR;
}

void FakeHelperSystem::pause(DWORD ms) {
  base::ScopedLock held(lock);
  pauses.push_back(ms);
}

bool FakeHelperSystem::prepareJournalFolder(const std::wstring& folder) {
  base::ScopedLock held(lock);
  preparedFolders.push_back(folder);
  // Creating the folder succeeds when it already exists too; the result also needs
  // journalFolderIsAdministrators.
  return (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) &&
         journalFolderIsAdministrators;
}

bool FakeHelperSystem::ownedByAdministrators(const std::wstring&) {
  base::ScopedLock held(lock);
  return journalIsAdministrators;
}

}  // namespace iphelper
