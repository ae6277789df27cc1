/*
 * Reads one interface's DNS setting. GetAdaptersAddresses, looked up at run time, gives the
 * adapter record and its servers. The registry's NameServer value tells servers set by hand from
 * servers that come from DHCP.
 */
#include "iphelper/InterfaceDns.h"

#include <string>

#include "base/CodePage.h"
#include "base/HandleOwner.h"
#include "base/SystemLibrary.h"
#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

// True when the interface's key names DNS servers by hand ("NameServer" not empty).
bool hasServersByHand(const char* adapterName) {
  // A null adapter name leaves the Interfaces key itself, which holds no NameServer of an adapter.
  const std::wstring key = std::wstring(INTERFACES_KEY) + base::ansiToUtf16(adapterName ? adapterName : "");
  base::UniqueKey opened;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.out()) != ERROR_SUCCESS)
    return false;
  // One more zeroed character than the read may fill, so a value using all NAME_SERVER_MAX_BYTES
  // still ends in a terminator.
  wchar_t value[NAME_SERVER_MAX_BYTES / sizeof(wchar_t) + 1] = {};
  DWORD type = 0;
  DWORD bytes = NAME_SERVER_MAX_BYTES;
  if (RegQueryValueExW(opened.get(), L"NameServer", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
      ERROR_SUCCESS)
    return false;
  // Any other value type, or an empty string, counts as not set by hand.
  return (type == REG_SZ || type == REG_EXPAND_SZ) && value[0] != L'\0';
}

}  // namespace

bool withAdapter(DWORD interfaceIndex, const std::function<void(const IP_ADAPTER_ADDRESSES&)>& visit) {
  // Looked up once per process; when it is not found, every call returns false.
  static const auto getAdaptersAddresses =
      base::systemFunction<decltype(&GetAdaptersAddresses)>(IP_HELPER_DLL, "GetAdaptersAddresses");
  if (!getAdaptersAddresses) return false;
  // Only the index and the DNS servers are needed, so the address lists are left out and the
  // buffer stays small.
  const ULONG flags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST;
  auto list = readSized(
      [flags](char* buffer, ULONG* size) {
        return getAdaptersAddresses(AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer), size);
      },
      ADAPTER_LIST_MAX_BYTES);
  if (!list) return false;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.get()); a; a = a->Next) {
    if (a->IfIndex != interfaceIndex) continue;
    // The record lives in list's buffer, so visit must not keep pointers into it after returning.
    visit(*a);
    return true;
  }
  return false;
}

bool readInterfaceDns(DWORD interfaceIndex, DnsSetting& current) {
  return withAdapter(interfaceIndex, [&current](const IP_ADAPTER_ADDRESSES& a) {
    current = DnsSetting();
    int found = 0;
    // Entries that are not IPv4 are skipped without counting; the walk stops after two.
    for (auto* s = a.FirstDnsServerAddress; s && found < 2; s = s->Next) {
      if (!s->Address.lpSockaddr || s->Address.lpSockaddr->sa_family != AF_INET) continue;
      uint32_t address = swapByteOrder(reinterpret_cast<const sockaddr_in*>(s->Address.lpSockaddr)->sin_addr.s_addr);
      (found++ == 0 ? current.primary : current.secondary) = address;
    }
    // Also true when the key or its value cannot be read.
    current.fromDhcp = !hasServersByHand(a.AdapterName);
  });
}

}  // namespace iphelper
