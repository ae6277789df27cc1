#include "connection/InterfaceDns.h"

#include <memory>
#include <new>
#include <string>

#include "base/CodePage.h"
#include "base/HandleOwner.h"
#include "base/portable/FixedText.h"

namespace connection {

namespace {

// A route or adapter table larger than this is taken as unreadable.
constexpr ULONG IP_TABLE_MAX_BYTES = 4 * 1024 * 1024;
// The registry value holds a short list of addresses.
constexpr DWORD NAME_SERVER_MAX_BYTES = 200;
const wchar_t kInterfacesKey[] = L"SYSTEM\\ControlSet001\\services\\Tcpip\\Parameters\\Interfaces\\";

std::unique_ptr<BYTE[]> sizedBuffer(ULONG bytes) {
  if (bytes == 0 || bytes > IP_TABLE_MAX_BYTES) return nullptr;
  return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[bytes]());
}

void copyAddress(const char* address, wchar_t* out, size_t outChars) {
  const std::wstring text = base::ansiToUtf16(address);
  if (!text.empty()) base::copyToField(out, outChars, text);
}

}  // namespace

void getDefaultRoute(MIB_IPFORWARDROW& row) {
  ULONG bytes = 0;
  if (GetIpForwardTable(nullptr, &bytes, FALSE) != ERROR_INSUFFICIENT_BUFFER) return;
  std::unique_ptr<BYTE[]> buffer = sizedBuffer(bytes);
  if (!buffer) return;
  auto* table = reinterpret_cast<MIB_IPFORWARDTABLE*>(buffer.get());
  if (GetIpForwardTable(table, &bytes, FALSE) != NO_ERROR) return;
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    if (table->table[i].dwForwardDest == 0) row = table->table[i];
  }
}

bool getInterfaceDnsServers(DWORD interfaceIndex, wchar_t* primary, size_t primaryChars, wchar_t* secondary,
                            size_t secondaryChars) {
  ULONG bytes = 0;
  if (GetPerAdapterInfo(interfaceIndex, nullptr, &bytes) == ERROR_BUFFER_OVERFLOW) {
    std::unique_ptr<BYTE[]> buffer = sizedBuffer(bytes);
    auto* info = reinterpret_cast<IP_PER_ADAPTER_INFO*>(buffer.get());
    if (info && GetPerAdapterInfo(interfaceIndex, info, &bytes) == NO_ERROR &&
        info->DnsServerList.IpAddress.String[0] != '\0') {
      copyAddress(info->DnsServerList.IpAddress.String, primary, primaryChars);
      if (info->DnsServerList.Next) copyAddress(info->DnsServerList.Next->IpAddress.String, secondary, secondaryChars);
    }
  }
  std::wstring keyName = kInterfacesKey;
  bytes = 0;
  if (GetInterfaceInfo(nullptr, &bytes) == ERROR_INSUFFICIENT_BUFFER) {
    std::unique_ptr<BYTE[]> buffer = sizedBuffer(bytes);
    auto* table = reinterpret_cast<IP_INTERFACE_INFO*>(buffer.get());
    if (table && GetInterfaceInfo(table, &bytes) == NO_ERROR) {
      for (LONG i = 0; i < table->NumAdapters; ++i) {
        if (table->Adapter[i].Index != interfaceIndex) continue;
        const std::wstring name = table->Adapter[i].Name;
        const size_t brace = name.find(L'{');
        if (brace != std::wstring::npos) keyName += name.substr(brace);
      }
    }
  }
  base::UniqueKey key;
  wchar_t nameServer[NAME_SERVER_MAX_BYTES / sizeof(wchar_t)] = {};
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, key.out()) == ERROR_SUCCESS) {
    DWORD size = sizeof(nameServer) - sizeof(wchar_t);
    RegQueryValueExW(key.get(), L"NameServer", nullptr, nullptr, reinterpret_cast<BYTE*>(nameServer), &size);
  }
  return nameServer[0] == L'\0';
}

}  // namespace connection
