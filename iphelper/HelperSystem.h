#pragma once
// The system calls DrelkIP makes, behind one small interface so tests can script the
// route table, the netsh runs and RAS, and record what DrelkIP asked for. The product
// keeps the real calls (systemHelper()); Wine only stubs most of them.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <ras.h>
#include <raserror.h>

#include <string>
#include <vector>

#include "iphelper/portable/DnsSetting.h"

namespace iphelper {

// A netsh run that has not ended by then is ended: one that hangs must not hold DrelkIP.
constexpr DWORD NETSH_WAIT_MS = 10000;

class IHelperSystem {
 public:
  virtual ~IHelperSystem() = default;

  // The IPv4 forward table, unsorted; false when it cannot be read.
  virtual bool readRouteTable(std::vector<MIB_IPFORWARDROW>& rows) = 0;
  virtual DWORD createRoute(const MIB_IPFORWARDROW& row) = 0;
  virtual DWORD deleteRoute(const MIB_IPFORWARDROW& row) = 0;
  // The IPv4 metric of the interface (Windows Vista and later); an error code on failure.
  virtual DWORD interfaceMetric(DWORD interfaceIndex, DWORD& metric) = 0;

  // The interface's DNS setting now; false when the interface is not found.
  virtual bool readInterfaceDns(DWORD interfaceIndex, DnsSetting& current) = 0;
  // The connection name the network settings show for the interface (netsh's name);
  // empty when there is none.
  virtual std::wstring interfaceName(DWORD interfaceIndex) = 0;
  // Runs the system's netsh with the arguments, hidden, and waits up to NETSH_WAIT_MS;
  // false when it could not be started or did not end in time.
  virtual bool runNetsh(const std::wstring& arguments) = 0;

  // RasEnumConnectionsW, RasHangUpW and RasDeleteEntryW on the default phonebook.
  virtual DWORD enumRasConnections(RASCONNW* buffer, DWORD* bytes, DWORD* count) = 0;
  virtual DWORD hangUpRas(HRASCONN connection) = 0;
  virtual DWORD deleteRasEntry(const std::wstring& entryName) = 0;

  // The pause between repetitions of a step that did not succeed.
  virtual void pause(DWORD ms) = 0;

  // The journal's folder, made or found so that only the administrators and SYSTEM may
  // write in it; false when it cannot be (iphelper/AdminOnlyFiles.h). Wine keeps neither
  // owners nor access lists of files: there every file is the user's.
  virtual bool prepareJournalFolder(const std::wstring& folder) = 0;
  // True when the file is owned by the administrators or SYSTEM.
  virtual bool ownedByAdministrators(const std::wstring& path) = 0;
};

// The system's own calls.
IHelperSystem& systemHelper();

// What one DrelkIP run works with; the defaults are the process's own.
struct HelperContext {
  IHelperSystem* system = nullptr;  // null: systemHelper()
  std::wstring journalPath;         // empty: defaultJournalPath() (iphelper/HelperJournal.h)
  unsigned majorVersion = 0;        // 0: the running system's major version
  // The client's process, watched beside its mutex (iphelper/StartingClient.h); null: the
  // mutex alone tells whether the client lives.
  HANDLE clientProcess = nullptr;
};

}  // namespace iphelper
