#include "connection/IpHelperThread.h"

#include <string>
#include <string_view>

#include "base/SessionSecurity.h"
#include "base/ShellRun.h"
#include "connection/ConnectManager.h"
#include "core/AppState.h"
#include "core/Command.h"
#include "core/Logging.h"
#include "core/WorkerContext.h"
#include "core/portable/PathText.h"
#include "iphelper/portable/HelperArgs.h"
#include "iphelper/portable/IpHelperCommand.h"
#include "iphelper/portable/Ipv4Text.h"

namespace connection {

namespace {

uint32_t serverOf(const wchar_t* text) {
  uint32_t server = iphelper::NO_DNS_SERVER;
  return iphelper::parseIpv4(std::wstring_view(text), server) ? server : iphelper::NO_DNS_SERVER;
}

iphelper::HelperArgs helperArgs(const CConnectManager& m, const std::wstring& routeListPath) {
  const HelperNames& names = m.context().helperNames;
  iphelper::HelperArgs args;
  args.eventName = names.event;
  args.sectionName = names.section;
  args.savedDns.fromDhcp = m.dnsFromDhcp;
  args.savedDns.primary = serverOf(m.savedDns1);
  args.savedDns.secondary = serverOf(m.savedDns2);
  args.routeListPath = routeListPath;
  args.vpnEntryName = names.clientMutex;
  // DrelkIP changes the interface whose DNS setting was saved, not the tunnel's.
  args.hasDefaultInterface = m.defaultRoute.dwForwardIfIndex != 0;
  args.defaultInterface = m.defaultRoute.dwForwardIfIndex;
  return args;
}

// True when DrelkIP runs; starts it (with the shared objects made first) when it never
// started, its start failed or it has ended. Under the manager's helper lock.
bool ensureHelperRuns(CConnectManager& m) {
  if (m.helperProcess && WaitForSingleObject(m.helperProcess.get(), 0) == WAIT_TIMEOUT) return true;
  m.helperProcess.reset();
  const HelperNames& names = m.context().helperNames;
  // Only this logon session's programs (and the administrators) may open what commands DrelkIP.
  base::SessionOnlySecurity security;
  if (!security.attributes()) {
    DRELK_LOG_INFO("DrelkIP not started: no security descriptor for the logon session");
    return false;
  }
  if (!m.helperEvent) m.helperEvent.reset(CreateEventW(security.attributes(), FALSE, FALSE, names.event.c_str()));
  if (!m.helperSection)
    m.helperSection.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                             iphelper::IPHELPER_SECTION_BYTES, names.section.c_str()));
  if (!m.clientMutex) m.clientMutex.reset(CreateMutexW(security.attributes(), FALSE, names.clientMutex.c_str()));
  if (!m.helperEvent || !m.helperSection || !m.clientMutex) return false;
  const std::wstring workDir = m.state().getWorkDir();
  std::wstring parameters;
  // A work folder that cannot stand in the command line leaves DrelkIP without a list.
  if (!iphelper::formatHelperArgs(helperArgs(m, core::joinPath(workDir, ROUTE_LIST_FILE)), parameters) &&
      !iphelper::formatHelperArgs(helperArgs(m, L""), parameters))
    return false;
  IHelperStarter& starter = m.helperStarter();
  m.helperProcess = starter.start(base::elevationVerb(starter.runsAsAdministrator()),
                                  core::joinPath(workDir, HELPER_PROGRAM_NAME), parameters);
  return m.helperProcess.valid();
}

void writeCommand(CConnectManager& m, uint16_t command, uint16_t routeMode) {
  if (m.helperSection) {
    base::UniqueMapView view(
        MapViewOfFile(m.helperSection.get(), FILE_MAP_WRITE, 0, 0, iphelper::IPHELPER_SECTION_BYTES));
    // DrelkIP reads the four bytes as one value: never half a command.
    if (view)
      InterlockedExchange(static_cast<volatile LONG*>(view.get()),
                          static_cast<LONG>(iphelper::packCommandWord(command, routeMode)));
  }
  if (m.helperEvent) SetEvent(m.helperEvent.get());
}

void reply(const core::Command& command, int32_t status) {
  const core::CommandResult result = {status, nullptr, nullptr, 0, 0};
  core::sendCommandResult(command, command.code, result);
}

}  // namespace

DWORD WINAPI IpHelperThread(LPVOID argument) {
  const core::WorkerJobPtr job(static_cast<core::WorkerJob*>(argument));
  const core::Command& command = job->command;
  // One that starts after the client began to close is left to the quit command.
  const ManagerHold hold;
  if (!hold) return 0;
  CConnectManager& m = *hold;
  const uint32_t flags = static_cast<uint32_t>(command.flags);
  bool runs = false;
  {
    base::ScopedLock hold(m.helperLock);
    runs = ensureHelperRuns(m);
    // Written also when DrelkIP did not start: one that starts later finds the last word.
    writeCommand(m, static_cast<uint16_t>(flags >> 16), static_cast<uint16_t>(flags & 0xFFFF));
  }
  if (!runs) {
    DRELK_LOG_INFO("DrelkIP did not start");
    reply(command, HELPER_NOT_STARTED);
  }
  reply(command, HELPER_COMMAND_WRITTEN);
  return 0;
}

}  // namespace connection
