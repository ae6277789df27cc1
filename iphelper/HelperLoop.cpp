#include "iphelper/HelperLoop.h"

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/SessionSecurity.h"
#include "base/portable/Utf8.h"
#include "iphelper/DnsKeeper.h"
#include "iphelper/HelperJournal.h"
#include "iphelper/RasHangUp.h"
#include "iphelper/RouteKeeper.h"
#include "iphelper/portable/IpHelperCommand.h"
#include "iphelper/portable/RouteList.h"
#include "logkit/LogKit.h"

namespace iphelper {

namespace {

unsigned runningMajorVersion() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  return GetVersionExW(&info) ? info.dwMajorVersion : 5;
}

std::vector<RouteEntry> loadRouteList(const std::wstring& path) {
  std::string bytes;
  if (path.empty() || base::readWholeFile(path, FILE_SHARE_READ, ROUTE_LIST_MAX_BYTES, bytes) != base::FileRead::OK)
    return {};
  const RouteListParse parsed = parseRouteList(bytes);
  if (parsed.refused) {
    LOGKIT_INFO("route list refused, its blocks cover %llu addresses, half the address space or more: %s",
                static_cast<unsigned long long>(parsed.coveredAddresses), base::utf16ToUtf8(path).c_str());
  }
  return parsed.routes;
}

// The first four bytes of the section as one 32-bit value; false when it cannot be mapped.
bool readCommandWord(HANDLE section, uint32_t& word) {
  base::UniqueMapView view(MapViewOfFile(section, FILE_MAP_READ, 0, 0, sizeof(uint32_t)));
  if (!view) return false;
  word = *static_cast<const volatile uint32_t*>(view.get());
  return true;
}

// The journal's path when its folder is one only the administrators write in; empty (no
// journal, so no change either) when it is not.
std::wstring usableJournalPath(IHelperSystem& system, const std::wstring& given) {
  const std::wstring path = given.empty() ? defaultJournalPath() : given;
  const size_t cut = path.find_last_of(L'\\');
  if (cut == std::wstring::npos || !system.prepareJournalFolder(path.substr(0, cut))) return std::wstring();
  return path;
}

class Helper {
 public:
  Helper(const HelperArgs& args, const HelperContext& context)
      : args_(args),
        system_(context.system ? *context.system : systemHelper()),
        majorVersion_(context.majorVersion ? context.majorVersion : runningMajorVersion()),
        clientProcess_(context.clientProcess),
        journal_(usableJournalPath(system_, context.journalPath)),
        routes_(system_, journal_),
        dns_(system_, journal_, majorVersion_),
        savedDns_(args.savedDns) {}

  int run() {
    std::vector<MIB_IPFORWARDROW> table;
    if (system_.readRouteTable(table))
      findDefaultRoute(table, args_.hasDefaultInterface, args_.defaultInterface, defaultRoute_);
    recoverEarlierRun();
    // Made by the client first; when not, only this logon session may open them.
    base::SessionOnlySecurity security;
    base::UniqueHandle event(CreateEventW(security.attributes(), FALSE, FALSE, args_.eventName.c_str()));
    base::UniqueHandle section(CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                                  IPHELPER_SECTION_BYTES, args_.sectionName.c_str()));
    if (!security.attributes() || !event || !section) return 1;
    int failures = 0;
    for (;;) {
      DWORD waited = WaitForSingleObject(event.get(), COMMAND_WAIT_MS);
      if (waited == WAIT_TIMEOUT) {
        if (clientAlive()) continue;
        hangUpVpnEntry(system_, args_.vpnEntryName);
        takeBack();
        return 0;
      }
      uint32_t word = 0;
      if (waited != WAIT_OBJECT_0 || !readCommandWord(section.get(), word)) {
        if (++failures >= HELPER_FAILURES_MAX) {
          takeBack();
          return 0;
        }
        system_.pause(FAILURE_PAUSE_MS);
        continue;
      }
      failures = 0;
      if (!act(word)) return 0;
    }
  }

 private:
  // A run that crashed left its changes in the journal. Its saved DNS setting is the
  // true one: the client of this run may have saved the tunnel's server it left behind.
  void recoverEarlierRun() {
    // One that is not the administrators' was not written by DrelkIP: it is never acted on.
    if (base::fileExists(journal_.path()) && !system_.ownedByAdministrators(journal_.path())) return;
    journal_.load();
    const Journal earlier = journal_.records();
    if (earlier.empty()) return;
    takeBack();
    if (earlier.dnsChanged && earlier.dnsInterface == defaultRoute_.dwForwardIfIndex &&
        savedDns_ == tunnelDnsSetting())
      savedDns_ = earlier.savedDns;
  }

  // False after QUIT.
  bool act(uint32_t word) {
    switch (commandOf(word)) {
      case IPHELPER_APPLY:
        // Read at every APPLY: the service may have sent a new list since the last one.
        if (routeModeOf(word) == ROUTE_MODE_PART)
          routes_.addListed(loadRouteList(args_.routeListPath), defaultRoute_, majorVersion_);
        dns_.force(defaultRoute_.dwForwardIfIndex, savedDns_);
        return true;
      case IPHELPER_RESTORE:
        takeBack();
        return true;
      case IPHELPER_QUIT:
        takeBack();
        return false;
      default:
        return true;
    }
  }

  void takeBack() {
    routes_.removeCreated();
    dns_.restore();
  }

  // The client holds its mutex open while it lives. Only a mutex that is plainly gone
  // counts as the client gone; any other failure to open it counts as alive. A client
  // process that has ended is gone whoever holds the mutex.
  bool clientAlive() const {
    if (clientProcess_ && WaitForSingleObject(clientProcess_, 0) == WAIT_OBJECT_0) return false;
    if (args_.vpnEntryName.empty()) return false;
    base::UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, args_.vpnEntryName.c_str()));
    return mutex.valid() || GetLastError() != ERROR_FILE_NOT_FOUND;
  }

  const HelperArgs& args_;
  IHelperSystem& system_;
  unsigned majorVersion_;
  HANDLE clientProcess_;
  HelperJournal journal_;
  RouteKeeper routes_;
  DnsKeeper dns_;
  DnsSetting savedDns_;
  MIB_IPFORWARDROW defaultRoute_ = {};
};

}  // namespace

int runHelper(const HelperArgs& args, const HelperContext& context) { return Helper(args, context).run(); }

}  // namespace iphelper
