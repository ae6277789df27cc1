/*
 * Reads the IPv4 forward table and an interface's DNS setting through the iphelper helpers,
 * writing the results into buffers and rows the caller owns.
 */
#include "connection/InterfaceDns.h"

#include <string>

#include "base/portable/FixedText.h"
#include "iphelper/InterfaceDns.h"
#include "iphelper/portable/Ipv4Text.h"

namespace connection {

namespace {

// A forward table larger than this is taken as unreadable.
constexpr ULONG ROUTE_TABLE_MAX_BYTES = 16 * 1024 * 1024;

// A server equal to NO_DNS_SERVER leaves the buffer as the caller filled it.
void copyServer(uint32_t server, wchar_t* out, size_t outChars) {
  if (server != iphelper::NO_DNS_SERVER) base::copyToField(out, outChars, iphelper::formatIpv4Wide(server));
}

}  // namespace

void getDefaultRoute(MIB_IPFORWARDROW& row) {
  auto buffer = iphelper::readSized(
      [](char* b, ULONG* size) { return GetIpForwardTable(reinterpret_cast<MIB_IPFORWARDTABLE*>(b), size, FALSE); },
      ROUTE_TABLE_MAX_BYTES);
  // A null buffer means the table could not be read within ROUTE_TABLE_MAX_BYTES; the row stays
  // untouched.
  if (!buffer) return;
  const auto* table = reinterpret_cast<const MIB_IPFORWARDTABLE*>(buffer.get());
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    // Each match overwrites the row, so the last default route in table order wins.
    if (table->table[i].dwForwardDest == 0) row = table->table[i];
  }
}

bool getInterfaceDnsServers(DWORD interfaceIndex, wchar_t* primary, size_t primaryChars, wchar_t* secondary,
                            size_t secondaryChars) {
  iphelper::DnsSetting setting;
  // When the setting cannot be read, the buffers stay untouched and true is answered, as for DHCP.
  if (!iphelper::readInterfaceDns(interfaceIndex, setting)) return true;
  copyServer(setting.primary, primary, primaryChars);
  copyServer(setting.secondary, secondary, secondaryChars);
  return setting.fromDhcp;
}

}  // namespace connection
