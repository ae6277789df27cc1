/*
 * Starts the DrelkIP helper on demand and passes it commands through a named event and a shared
 * memory section. These are created with logon-session-only security together with a named
 * liveness mutex, and kept across helper restarts. send makes sure the helper runs, then writes
 * command and route mode as one 32-bit word and sets the event; quit writes QUIT and closes
 * section and event. The LAN setting captured before the first connection supplies the saved DNS
 * and default interface on every start's command line.
 */
#include "connection/HelperControl.h"

#include <string>
#include <string_view>

#include "base/SessionSecurity.h"
#include "base/ShellRun.h"
#include "connection/InterfaceDns.h"
#include "core/AppState.h"
#include "core/Logging.h"
#include "core/portable/PathText.h"
#include "iphelper/portable/HelperArgs.h"
#include "iphelper/portable/IpHelperCommand.h"
#include "iphelper/portable/Ipv4Text.h"

namespace connection {

namespace {

// An absent or unparsable address becomes NO_DNS_SERVER.
uint32_t serverOf(const wchar_t* text) {
  uint32_t server = iphelper::NO_DNS_SERVER;
  return iphelper::parseIpv4(std::wstring_view(text), server) ? server : iphelper::NO_DNS_SERVER;
}

iphelper::HelperArgs helperArgs(const HelperNames& names, const LanSetting& lan, const std::wstring& routeListPath) {
  iphelper::HelperArgs args;
  args.eventName = names.event;
  args.sectionName = names.section;
  args.savedDns.fromDhcp = lan.dnsFromDhcp;
  args.savedDns.primary = serverOf(lan.savedDns1);
  args.savedDns.secondary = serverOf(lan.savedDns2);
  args.routeListPath = routeListPath;
  args.vpnEntryName = names.clientMutex;
  // DrelkIP changes the interface whose DNS setting was saved, not the tunnel's.
  args.hasDefaultInterface = lan.defaultRoute.dwForwardIfIndex != 0;
  args.defaultInterface = lan.defaultRoute.dwForwardIfIndex;
  return args;
}

}  // namespace

LanSetting captureLanSetting() {
  LanSetting lan;
  getDefaultRoute(lan.defaultRoute);
  // The call's result is kept as whether that interface's DNS comes from DHCP.
  lan.dnsFromDhcp = getInterfaceDnsServers(lan.defaultRoute.dwForwardIfIndex, lan.savedDns1, SAVED_DNS_CHARS,
                                           lan.savedDns2, SAVED_DNS_CHARS);
  return lan;
}

HelperControl::HelperControl(const HelperNames& names, const LanSetting& lan, core::AppState& state,
                             IHelperStarter& starter)
    : names_(names), lan_(lan), state_(state), starter_(starter) {}

bool HelperControl::send(uint16_t command, uint16_t routeMode) {
  base::ScopedLock hold(lock_);
  // ensureRuns goes first so the section and event exist before the word is written.
  const bool runs = ensureRuns();
  write(command, routeMode);
  return runs;
}

void HelperControl::quit() {
  base::ScopedLock hold(lock_);
  if (helperSection_) {
    base::UniqueMapView view(
        MapViewOfFile(helperSection_.get(), FILE_MAP_WRITE, 0, 0, iphelper::IPHELPER_SECTION_BYTES));
    // The route mode stays as the last command left it.
    if (view) static_cast<iphelper::IpHelperCommand*>(view.get())->command = iphelper::IPHELPER_QUIT;
    // The view is unmapped before the section handle it came from is closed.
    view.reset();
    helperSection_.reset();
  }
  if (helperEvent_) {
    // Set only after QUIT is in the section, so the woken helper reads it.
    SetEvent(helperEvent_.get());
    helperEvent_.reset();
  }
}

// Under the lock.
bool HelperControl::ensureRuns() {
  // A live process needs nothing; an ended or missing one is released and started again.
  if (helperProcess_ && WaitForSingleObject(helperProcess_.get(), 0) == WAIT_TIMEOUT) return true;
  helperProcess_.reset();
  // Only this logon session's programs (and the administrators) may open what commands DrelkIP.
  base::SessionOnlySecurity security;
  if (!security.attributes()) {
    DRELK_LOG_INFO("DrelkIP not started: no security descriptor for the logon session");
    return false;
  }
  // Each object is made only once and kept across restarts of the helper.
  if (!helperEvent_) helperEvent_.reset(CreateEventW(security.attributes(), FALSE, FALSE, names_.event.c_str()));
  if (!helperSection_)
    helperSection_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                      iphelper::IPHELPER_SECTION_BYTES, names_.section.c_str()));
  if (!clientMutex_) clientMutex_.reset(CreateMutexW(security.attributes(), FALSE, names_.clientMutex.c_str()));
  // Objects already made are kept, so the next send only makes the missing ones.
  if (!helperEvent_ || !helperSection_ || !clientMutex_) return false;
  const std::wstring workDir = state_.getWorkDir();
  std::wstring parameters;
  // A work folder that cannot stand in the command line leaves DrelkIP without a list.
  if (!iphelper::formatHelperArgs(helperArgs(names_, lan_, core::joinPath(workDir, ROUTE_LIST_FILE)), parameters) &&
      !iphelper::formatHelperArgs(helperArgs(names_, lan_, L""), parameters))
    return false;
  helperProcess_ = starter_.start(base::elevationVerb(starter_.runsAsAdministrator()),
                            core::joinPath(workDir, HELPER_PROGRAM_NAME), parameters);
  // A failed start leaves the handle invalid, so the next send tries again.
  return helperProcess_.valid();
}

// Under the lock.
void HelperControl::write(uint16_t command, uint16_t routeMode) {
  if (helperSection_) {
    base::UniqueMapView view(
        MapViewOfFile(helperSection_.get(), FILE_MAP_WRITE, 0, 0, iphelper::IPHELPER_SECTION_BYTES));
    // DrelkIP reads the four bytes as one value: never half a command.
    if (view)
      InterlockedExchange(static_cast<volatile LONG*>(view.get()),
                          static_cast<LONG>(iphelper::packCommandWord(command, routeMode)));
  }
  if (helperEvent_) SetEvent(helperEvent_.get());
}

}  // namespace connection
