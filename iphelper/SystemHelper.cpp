// The real calls behind IHelperSystem.
#include "iphelper/HelperSystem.h"

// The interface row of Windows Vista; its function is looked up at run time.
#include <netioapi.h>

#include <memory>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "iphelper/InterfaceDns.h"

namespace iphelper {

namespace {

// Room for the forward table; a table bigger than this is not read (a full route list
// adds about 450 KiB of rows).
constexpr ULONG ROUTE_TABLE_MAX_BYTES = 16 * 1024 * 1024;

using GetIpInterfaceEntryFunction = DWORD(WINAPI*)(PMIB_IPINTERFACE_ROW);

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
    return iphelper::readInterfaceDns(interfaceIndex, current);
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
