#pragma once
// The default route and the DNS setting of an interface, captured before the first
// connection of a run (the client) and by the DNS and route helper.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstddef>

namespace connection {

// Fills the row with the last default route (0.0.0.0) of the IPv4 forward table; leaves it
// untouched when there is none or the table cannot be read.
void getDefaultRoute(MIB_IPFORWARDROW& row);

// Writes the interface's first two DNS servers into the caller's zero-filled buffers
// (left untouched when there are none) and answers true when the interface takes its DNS
// servers from DHCP (no "NameServer" set by hand in its key under CurrentControlSet) or
// is not found. DrelkIP reads its interfaces the same way (iphelper/InterfaceDns.h).
bool getInterfaceDnsServers(DWORD interfaceIndex, wchar_t* primary, size_t primaryChars, wchar_t* secondary,
                            size_t secondaryChars);

}  // namespace connection
