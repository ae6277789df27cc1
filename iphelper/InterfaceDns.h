#pragma once
// The adapters of the system as DrelkIP and the client read them: one interface's
// adapter record, and its DNS setting (the servers it uses and whether they come from
// DHCP, told by the "NameServer" value of its key under CurrentControlSet).
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <functional>
#include <memory>

#include "iphelper/portable/DnsSetting.h"

namespace iphelper {

// The size can grow between the size query and the read; tries before giving up.
constexpr int TABLE_READ_TRIES = 3;
constexpr ULONG ADAPTER_LIST_MAX_BYTES = 4 * 1024 * 1024;
// "NameServer" holds a few addresses; a longer value is not read.
constexpr DWORD NAME_SERVER_MAX_BYTES = 1024;
// IP Helper, which DrelkIP loads from the system folder by full path (base/SystemLibrary.h).
constexpr wchar_t IP_HELPER_DLL[] = L"iphlpapi.dll";
// The interfaces' keys under HKEY_LOCAL_MACHINE; the adapter name (its GUID) follows.
constexpr wchar_t INTERFACES_KEY[] = L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";

// Calls read(buffer, size) until the answer fits; null when it never does or the size
// passes maxBytes. The adapter list and the forward table are read the same way.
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

// Calls visit with the IPv4 adapter record of the interface; false when there is none.
bool withAdapter(DWORD interfaceIndex, const std::function<void(const IP_ADAPTER_ADDRESSES&)>& visit);

// The interface's first two IPv4 DNS servers and whether they come from DHCP (no
// "NameServer" set by hand); false when the interface is not found.
bool readInterfaceDns(DWORD interfaceIndex, DnsSetting& current);

}  // namespace iphelper
