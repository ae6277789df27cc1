// The real calls behind IHelperSystem.
#include "iphelper/HelperSystem.h"

// The interface row of Windows Vista; its function is looked up at run time.
#include <netioapi.h>

#include <memory>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/CodePage.h"

namespace iphelper {

namespace {

// Room for tables and adapter lists; a table bigger than this is not read (a full route
// list adds about 450 KiB of rows).
constexpr ULONG ROUTE_TABLE_MAX_BYTES = 16 * 1024 * 1024;
constexpr ULONG ADAPTER_LIST_MAX_BYTES = 4 * 1024 * 1024;
// The size can grow between the size query and the read; tries before giving up.
constexpr int TABLE_READ_TRIES = 3;
// "NameServer" holds a few addresses; a longer value is not read.
constexpr DWORD NAME_SERVER_MAX_BYTES = 1024;

const wchar_t INTERFACES_KEY[] = L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";

using GetIpInterfaceEntryFunction = DWORD(WINAPI*)(PMIB_IPINTERFACE_ROW);

// Calls read(buffer, size) until it fits; the adapter list and the forward table are
// read the same way.
template <typename Read>
std::unique_ptr<char[]> readSized(Read read, ULONG maxBytes) {
  ULONG size = 0;
  std::unique_ptr<char[]> buffer;
  for (int attempt = 0; attempt < TABLE_READ_TRIES; ++attempt) {
    DWORD result = read(buffer.get(), &size);
    if (result == NO_ERROR && buffer) return buffer;
    if ((result != ERROR_INSUFFICIENT_BUFFER && result != ERROR_BUFFER_OVERFLOW) || size == 0 || size > maxBytes)
      return nullptr;
    buffer.reset(new char[size]());
  }
  return nullptr;
}

// Calls visit on the IPv4 adapter of the interface; false when there is none.
template <typename Visit>
bool withAdapter(DWORD interfaceIndex, Visit visit) {
  const ULONG flags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST;
  auto list = readSized(
      [flags](char* buffer, ULONG* size) {
        return GetAdaptersAddresses(AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer), size);
      },
      ADAPTER_LIST_MAX_BYTES);
  if (!list) return false;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.get()); a; a = a->Next) {
    if (a->IfIndex != interfaceIndex) continue;
    visit(*a);
    return true;
  }
  return false;
}

// True when the interface's key names DNS servers by hand ("NameServer" not empty).
bool hasServersByHand(const char* adapterName) {
  std::wstring key = std::wstring(INTERFACES_KEY) + base::ansiToUtf16(adapterName ? adapterName : "");
  base::UniqueKey opened;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.out()) != ERROR_SUCCESS)
    return false;
  wchar_t value[NAME_SERVER_MAX_BYTES / sizeof(wchar_t) + 1] = {};
  DWORD type = 0;
  DWORD bytes = NAME_SERVER_MAX_BYTES;
  if (RegQueryValueExW(opened.get(), L"NameServer", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
      ERROR_SUCCESS)
    return false;
  return (type == REG_SZ || type == REG_EXPAND_SZ) && value[0] != L'\0';
}

class SystemHelper : public IHelperSystem {
 public:
  bool readRouteTable(std::vector<MIB_IPFORWARDROW>& rows) override {
    rows.clear();
    auto table = readSized(
        [](char* buffer, ULONG* size) {
          return GetIpForwardTable(reinterpret_cast<MIB_IPFORWARDTABLE*>(buffer), size, FALSE);
        },
        ROUTE_TABLE_MAX_BYTES);
    if (!table) return false;
    const auto* t = reinterpret_cast<const MIB_IPFORWARDTABLE*>(table.get());
    rows.assign(t->table, t->table + t->dwNumEntries);
    return true;
  }

  DWORD createRoute(const MIB_IPFORWARDROW& row) override {
    MIB_IPFORWARDROW copy = row;
    return CreateIpForwardEntry(&copy);
  }

  DWORD deleteRoute(const MIB_IPFORWARDROW& row) override {
    MIB_IPFORWARDROW copy = row;
    return DeleteIpForwardEntry(&copy);
  }

  // Looked up at run time: Windows XP has no GetIpInterfaceEntry.
  DWORD interfaceMetric(DWORD interfaceIndex, DWORD& metric) override {
    base::UniqueModule library(LoadLibraryW(L"iphlpapi.dll"));
    auto get = library ? reinterpret_cast<GetIpInterfaceEntryFunction>(
                             reinterpret_cast<void*>(GetProcAddress(library.get(), "GetIpInterfaceEntry")))
                       : nullptr;
    if (!get) return ERROR_PROC_NOT_FOUND;
    MIB_IPINTERFACE_ROW row = {};
    row.Family = AF_INET;
    row.InterfaceIndex = interfaceIndex;
    DWORD result = get(&row);
    if (result == NO_ERROR) metric = row.Metric;
    return result;
  }

  bool readInterfaceDns(DWORD interfaceIndex, DnsSetting& current) override {
    return withAdapter(interfaceIndex, [&current](const IP_ADAPTER_ADDRESSES& a) {
      current = DnsSetting();
      int found = 0;
      for (auto* s = a.FirstDnsServerAddress; s && found < 2; s = s->Next) {
        if (!s->Address.lpSockaddr || s->Address.lpSockaddr->sa_family != AF_INET) continue;
        uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(s->Address.lpSockaddr)->sin_addr.s_addr);
        (found++ == 0 ? current.primary : current.secondary) = address;
      }
      current.fromDhcp = !hasServersByHand(a.AdapterName);
    });
  }

  std::wstring interfaceName(DWORD interfaceIndex) override {
    std::wstring name;
    withAdapter(interfaceIndex, [&name](const IP_ADAPTER_ADDRESSES& a) {
      if (a.FriendlyName) name = a.FriendlyName;
    });
    return name;
  }

  bool runNetsh(const std::wstring& arguments) override {
    std::wstring program = base::systemProgramPath(L"netsh.exe");
    if (program.empty()) return false;
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
      return false;
    base::UniqueHandle processHandle(process.hProcess);
    base::UniqueHandle threadHandle(process.hThread);
    if (WaitForSingleObject(processHandle.get(), NETSH_WAIT_MS) == WAIT_OBJECT_0) return true;
    TerminateProcess(processHandle.get(), 1);
    return false;
  }

  DWORD enumRasConnections(RASCONNW* buffer, DWORD* bytes, DWORD* count) override {
    return RasEnumConnectionsW(buffer, bytes, count);
  }

  DWORD hangUpRas(HRASCONN connection) override { return RasHangUpW(connection); }

  DWORD deleteRasEntry(const std::wstring& entryName) override { return RasDeleteEntryW(nullptr, entryName.c_str()); }

  void pause(DWORD ms) override { Sleep(ms); }
};

}  // namespace

IHelperSystem& systemHelper() {
  static SystemHelper helper;
  return helper;
}

}  // namespace iphelper
