#include "core/MachineProbe.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstdio>
#include <vector>

#include "core/AppState.h"
#include "base/Md5.h"
#include "core/portable/OsVersionTable.h"

namespace core {

namespace {

constexpr wchar_t NO_MAC[] = L"00-00-00-00-00-00";
// Route and adapter tables of a few thousand rows fit; anything larger is not believed.
constexpr ULONG IP_TABLE_MAX_BYTES = 4u << 20;
constexpr int IP_TABLE_TRIES = 4;
constexpr DWORD ACCOUNT_NAME_MAX_CHARS = 257;  // UNLEN + 1
constexpr DWORD SID_MAX_BYTES = 68;            // SECURITY_MAX_SID_SIZE
constexpr DWORD DOMAIN_NAME_MAX_CHARS = 256;
constexpr int SM_SERVERR2_METRIC = 89;

// Asks query(buffer, &size) for the size, then for the table, retrying while it grows;
// the filled buffer, or empty when the table cannot be read.
template <typename Query>
std::vector<BYTE> readIpTable(Query query) {
  ULONG size = 0;
  DWORD rc = query(nullptr, &size);
  for (int i = 0; i < IP_TABLE_TRIES; ++i) {
    if ((rc != ERROR_INSUFFICIENT_BUFFER && rc != ERROR_BUFFER_OVERFLOW) || size == 0 ||
        size > IP_TABLE_MAX_BYTES)
      return {};
    std::vector<BYTE> buffer(size);
    rc = query(buffer.data(), &size);
    if (rc == NO_ERROR) return buffer;
  }
  return {};
}

// The interface of the first row of the unsorted IPv4 forward table.
bool firstRouteInterface(DWORD& index) {
  std::vector<BYTE> table = readIpTable([](BYTE* data, ULONG* size) {
    return GetIpForwardTable(reinterpret_cast<PMIB_IPFORWARDTABLE>(data), size, FALSE);
  });
  if (table.empty()) return false;
  const MIB_IPFORWARDTABLE* routes = reinterpret_cast<const MIB_IPFORWARDTABLE*>(table.data());
  if (routes->dwNumEntries == 0) return false;
  index = routes->table[0].dwForwardIfIndex;
  return true;
}

// The address text of the adapter with the route's interface; false when the adapter
// list cannot be read.
bool macOfFirstRoute(std::wstring& mac) {
  DWORD routeIndex = 0;
  bool haveRoute = firstRouteInterface(routeIndex);
  std::vector<BYTE> list = readIpTable([](BYTE* data, ULONG* size) {
    return GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(data), size);
  });
  if (list.empty()) return false;
  mac = NO_MAC;
  for (auto* a = reinterpret_cast<const IP_ADAPTER_INFO*>(list.data()); a && haveRoute; a = a->Next) {
    if (a->Index != routeIndex) continue;
    wchar_t text[sizeof(NO_MAC) / sizeof(wchar_t)];
    swprintf(text, sizeof(text) / sizeof(text[0]), L"%02X-%02X-%02X-%02X-%02X-%02X", a->Address[0],
             a->Address[1], a->Address[2], a->Address[3], a->Address[4], a->Address[5]);
    mac = text;
    break;
  }
  return true;
}

// MD5 of the current user's SID; MD5 of no bytes when the SID cannot be looked up.
std::wstring machineCodeOfUserSid() {
  std::wstring code;
  wchar_t user[ACCOUNT_NAME_MAX_CHARS] = {};
  DWORD userChars = ACCOUNT_NAME_MAX_CHARS;
  alignas(DWORD) BYTE sid[SID_MAX_BYTES];
  DWORD sidBytes = sizeof(sid);
  wchar_t domain[DOMAIN_NAME_MAX_CHARS];
  DWORD domainChars = DOMAIN_NAME_MAX_CHARS;
  SID_NAME_USE use;
  if (GetUserNameW(user, &userChars) &&
      LookupAccountNameW(nullptr, user, sid, &sidBytes, domain, &domainChars, &use) &&
      IsValidSid(sid)) {
    base::md5Hex(sid, GetLengthSid(sid), code);
  } else {
    base::md5Hex(nullptr, 0, code);
  }
  return code;
}

OsVersionFacts queryOsVersionFacts() {
  // RtlGetVersion tells the truth where GetVersionEx is shimmed; look it up at run time.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  OSVERSIONINFOEXW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (!rtlGetVersion || rtlGetVersion(&info) != 0)
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));

  // A 32-bit program sees an x86 processor unless it asks for the native one (XP on).
  using NativeInfoFn = void(WINAPI*)(SYSTEM_INFO*);
  SYSTEM_INFO system = {};
  auto nativeInfo = reinterpret_cast<NativeInfoFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetNativeSystemInfo")));
  if (nativeInfo)
    nativeInfo(&system);
  else
    GetSystemInfo(&system);

  OsVersionFacts facts;
  facts.major = info.dwMajorVersion;
  facts.minor = info.dwMinorVersion;
  facts.workstation = info.wProductType == VER_NT_WORKSTATION;
  facts.x64Processor = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  facts.serverR2Metric = GetSystemMetrics(SM_SERVERR2_METRIC);
  facts.suiteMask = info.wSuiteMask;
  return facts;
}

}  // namespace

std::wstring machineCodeOfMac(const std::wstring& mac) {
  std::wstring text = mac + L"\ndrelk";
  std::wstring code;
  base::md5Hex(text.data(), text.size() * sizeof(wchar_t), code);
  return code;
}

MachineIdentity probeMachineIdentity() {
  MachineIdentity id;
  if (macOfFirstRoute(id.mac) && id.mac != NO_MAC)
    id.machineCode = machineCodeOfMac(id.mac);
  else
    id.machineCode = machineCodeOfUserSid();
  OsVersionName os = classifyOsVersion(queryOsVersionFacts());
  id.osVersion = os.word;
  id.osName = os.name;
  return id;
}

void fillMachineIdentity(AppState& state) {
  const MachineIdentity id = probeMachineIdentity();
  state.setMachineIdentity(id.machineCode, id.mac, id.osVersion, id.osName);
}

}  // namespace core
