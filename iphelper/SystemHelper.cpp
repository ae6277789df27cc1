// The real calls behind IHelperSystem.
#include "iphelper/HelperSystem.h"

// The interface row of Windows Vista; its function is looked up at run time.
#include <netioapi.h>

#include <memory>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/SystemLibrary.h"
#include "iphelper/AdminOnlyFiles.h"
#include "iphelper/InterfaceDns.h"

namespace iphelper {

namespace {

// Room for the forward table; a table bigger than this is not read (a full route list
// adds about 450 KiB of rows).
constexpr ULONG ROUTE_TABLE_MAX_BYTES = 16 * 1024 * 1024;

constexpr wchar_t RAS_DLL[] = L"rasapi32.dll";

// IP Helper and RAS from the system folder, looked up once each (base/SystemLibrary.h).
// GetIpInterfaceEntry is also one Windows XP lacks.
template <typename Function>
Function ipHelper(const char* name) {
  return base::systemFunction<Function>(IP_HELPER_DLL, name);
}
template <typename Function>
Function ras(const char* name) {
  return base::systemFunction<Function>(RAS_DLL, name);
}
using GetIpInterfaceEntryFunction = DWORD(WINAPI*)(PMIB_IPINTERFACE_ROW);

class SystemHelper : public IHelperSystem {
 public:
  bool readRouteTable(std::vector<MIB_IPFORWARDROW>& rows) override {
    rows.clear();
    // Looked up on the first call only, through a function-local static; when the lookup fails the
    // null pointer stays cached, so every later call returns false without trying again.
    static const auto getTable = ipHelper<decltype(&GetIpForwardTable)>("GetIpForwardTable");
    if (!getTable) return false;
    auto table = readSized(
        [](char* buffer, ULONG* size) {
          // The buffer and its size go straight to GetIpForwardTable, which updates the size when
          // the buffer is too small; FALSE asks for the rows unsorted.
          return getTable(reinterpret_cast<MIB_IPFORWARDTABLE*>(buffer), size, FALSE);
        },
        ROUTE_TABLE_MAX_BYTES);
    if (!table) return false;
    const auto* t = reinterpret_cast<const MIB_IPFORWARDTABLE*>(table.get());
    // dwNumEntries rows follow the count in the same buffer; they are copied out so the vector
    // outlives it.
    rows.assign(t->table, t->table + t->dwNumEntries);
    return true;
  }

  DWORD createRoute(const MIB_IPFORWARDROW& row) override {
    static const auto create = ipHelper<decltype(&CreateIpForwardEntry)>("CreateIpForwardEntry");
    if (!create) return ERROR_PROC_NOT_FOUND;
    // The system call takes a non-const row pointer, so a local copy is passed and the caller's
    // row stays const.
    MIB_IPFORWARDROW copy = row;
    return create(&copy);
  }

  DWORD deleteRoute(const MIB_IPFORWARDROW& row) override {
    static const auto remove = ipHelper<decltype(&DeleteIpForwardEntry)>("DeleteIpForwardEntry");
    if (!remove) return ERROR_PROC_NOT_FOUND;
    MIB_IPFORWARDROW copy = row;
    return remove(&copy);
  }

  DWORD interfaceMetric(DWORD interfaceIndex, DWORD& metric) override {
    static const auto get = ipHelper<GetIpInterfaceEntryFunction>("GetIpInterfaceEntry");
    if (!get) return ERROR_PROC_NOT_FOUND;
    MIB_IPINTERFACE_ROW row = {};
    // Family and InterfaceIndex are the keys GetIpInterfaceEntry finds the row by; the call fills
    // the rest of the zeroed row.
    row.Family = AF_INET;
    row.InterfaceIndex = interfaceIndex;
    DWORD result = get(&row);
    // metric is written only on NO_ERROR, so on failure the caller's value is left as it was.
    if (result == NO_ERROR) metric = row.Metric;
    return result;
  }

  bool readInterfaceDns(DWORD interfaceIndex, DnsSetting& current) override {
    return iphelper::readInterfaceDns(interfaceIndex, current);
  }

  std::wstring interfaceName(DWORD interfaceIndex) override {
    std::wstring name;
    withAdapter(interfaceIndex, [&name](const IP_ADAPTER_ADDRESSES& a) {
      // name stays empty unless the callback runs with an adapter that has a friendly name.
      if (a.FriendlyName) name = a.FriendlyName;
    });
    return name;
  }

  bool runNetsh(const std::wstring& arguments) override {
    std::wstring program = base::systemProgramPath(L"netsh.exe");
    if (program.empty()) return false;
    // The program path is quoted so a folder with spaces stays one token; CreateProcessW may
    // modify the command line, hence the writable &commandLine[0] and not c_str().
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
      return false;
    // Both handles are owned from here on and closed on every return, the timeout included.
    base::UniqueHandle processHandle(process.hProcess);
    base::UniqueHandle threadHandle(process.hThread);
    // True only when netsh ended within NETSH_WAIT_MS; after a timeout or failed wait it is ended
    // with exit code 1 and false is returned. netsh's own exit code is not read.
    if (WaitForSingleObject(processHandle.get(), NETSH_WAIT_MS) == WAIT_OBJECT_0) return true;
    TerminateProcess(processHandle.get(), 1);
    return false;
  }

  DWORD enumRasConnections(RASCONNW* buffer, DWORD* bytes, DWORD* count) override {
    static const auto enumerate = ras<decltype(&RasEnumConnectionsW)>("RasEnumConnectionsW");
    return enumerate ? enumerate(buffer, bytes, count) : ERROR_PROC_NOT_FOUND;
  }

  DWORD hangUpRas(HRASCONN connection) override {
    static const auto hangUp = ras<decltype(&RasHangUpW)>("RasHangUpW");
    return hangUp ? hangUp(connection) : ERROR_PROC_NOT_FOUND;
  }

  DWORD deleteRasEntry(const std::wstring& entryName) override {
    static const auto remove = ras<decltype(&RasDeleteEntryW)>("RasDeleteEntryW");
    // A null phone book path names the default phone book.
    return remove ? remove(nullptr, entryName.c_str()) : ERROR_PROC_NOT_FOUND;
  }

  void pause(DWORD ms) override { Sleep(ms); }

  bool prepareJournalFolder(const std::wstring& folder) override { return makeAdminOnlyFolder(folder); }

  bool ownedByAdministrators(const std::wstring& path) override { return iphelper::ownedByAdministrators(path); }
};

}  // namespace

IHelperSystem& systemHelper() {
  // One instance for the process, built on the first call and returned by reference each time.
  static SystemHelper helper;
  return helper;
}

}  // namespace iphelper
