/*
 * Sets an interface's DNS servers through netsh and checks the result by reading the setting back,
 * and keeps the journal record of the setting to put back. force writes that record before the
 * first change, and restore clears it only after the saved setting was set again. The journal is
 * shared with RouteKeeper, so each save writes its routes too.
 */
#include "iphelper/DnsKeeper.h"

#include <vector>

#include "iphelper/portable/NetshArgs.h"

namespace iphelper {

bool setInterfaceDns(IHelperSystem& system, unsigned majorVersion, DWORD interfaceIndex, const DnsSetting& wanted) {
  std::vector<std::wstring> arguments;
  // A false from the argument builder ends the call before any netsh run. An empty argument list
  // has nothing to set and counts as success.
  if (!buildDnsArguments(majorVersion, system.interfaceName(interfaceIndex), wanted, arguments)) return false;
  if (arguments.empty()) return true;
  for (int attempt = 0; attempt < DNS_SET_ATTEMPTS; ++attempt) {
    // The pause comes only between tries, so three attempts cost at most two pauses.
    if (attempt > 0) system.pause(DNS_RETRY_PAUSE_MS);
    // netsh's own result is not looked at: only the setting read back afterwards decides.
    for (const std::wstring& a : arguments) system.runNetsh(a);
    DnsSetting now;
    if (system.readInterfaceDns(interfaceIndex, now) && dnsReached(now, wanted)) return true;
  }
  return false;
}

bool DnsKeeper::force(DWORD interfaceIndex, const DnsSetting& saved) {
  if (!isSafeInterfaceName(system_.interfaceName(interfaceIndex))) return false;
  Journal& records = journal_.records();
  if (!records.dnsChanged) {
    records.dnsChanged = true;
    records.dnsInterface = interfaceIndex;
    records.savedDns = saved;
    // When the write fails, the flag is cleared again so memory matches the file. The other fields
    // stay filled but count for nothing while dnsChanged is false.
    if (!journal_.save()) {
      records.dnsChanged = false;
      return false;
    }
  }
  return setInterfaceDns(system_, majorVersion_, interfaceIndex, tunnelDnsSetting());
}

bool DnsKeeper::restore() {
  Journal& records = journal_.records();
  if (!records.dnsChanged) return true;
  if (!setInterfaceDns(system_, majorVersion_, records.dnsInterface, records.savedDns)) return false;
  records.dnsChanged = false;
  journal_.save();
  return true;
}

}  // namespace iphelper
