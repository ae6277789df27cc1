// The DNS setting the client saves before it dials: the servers of the interface, and
// DHCP or not from the interface's key under CurrentControlSet, read from a real
// registry key (HKEY_LOCAL_MACHINE redirected to a key of the test for this process).
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <shlwapi.h>

#include <string>

#include "base/CodePage.h"
#include "base/HandleOwner.h"
#include "connection/ConnectManager.h"
#include "connection/InterfaceDns.h"
#include "iphelper/InterfaceDns.h"
#include "iphelper/portable/Ipv4Text.h"

namespace connection {
namespace {

const wchar_t CONTROL_SET_KEY[] = L"SYSTEM\\ControlSet001\\Services\\Tcpip\\Parameters\\Interfaces\\";

struct Adapter {
  DWORD index = 0;
  std::wstring name;  // the adapter's GUID, its key name
};

// An IPv4 adapter of this system, the default route's when there is one.
bool findAdapter(Adapter& found) {
  MIB_IPFORWARDROW route = {};
  getDefaultRoute(route);
  bool any = false;
  for (DWORD wanted : {route.dwForwardIfIndex, DWORD{0}}) {
    auto list = iphelper::readSized(
        [](char* buffer, ULONG* size) {
          return GetAdaptersAddresses(AF_INET, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer), size);
        },
        iphelper::ADAPTER_LIST_MAX_BYTES);
    if (!list) return false;
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.get()); a; a = a->Next) {
      if (!a->AdapterName || !a->AdapterName[0] || (wanted != 0 && a->IfIndex != wanted)) continue;
      found = Adapter{a->IfIndex, base::ansiToUtf16(a->AdapterName)};
      any = true;
      break;
    }
    if (any) return true;
  }
  return false;
}

// HKEY_LOCAL_MACHINE of this process is a fresh key of the test while it lives.
class RedirectedMachineKey {
 public:
  RedirectedMachineKey() {
    path_ = L"Software\\DrelkTest\\InterfaceDns-" + std::to_wstring(GetCurrentProcessId());
    RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root_.out(), nullptr);
    redirected_ = root_ && RegOverridePredefKey(HKEY_LOCAL_MACHINE, root_.get()) == ERROR_SUCCESS;
  }
  ~RedirectedMachineKey() {
    if (redirected_) RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    root_.reset();
    SHDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
  }
  bool ready() const { return redirected_; }

  // Sets (or with a null value removes) "NameServer" in the key below the root.
  void setNameServer(const std::wstring& key, const wchar_t* value) {
    base::UniqueKey opened;
    ASSERT_EQ(RegCreateKeyExW(root_.get(), key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, opened.out(), nullptr),
              ERROR_SUCCESS);
    if (!value) {
      RegDeleteValueW(opened.get(), L"NameServer");
      return;
    }
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    ASSERT_EQ(RegSetValueExW(opened.get(), L"NameServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes),
              ERROR_SUCCESS);
  }

 private:
  std::wstring path_;
  base::UniqueKey root_;
  bool redirected_ = false;
};

TEST(InterfaceDns, ServersSetByHandAreReadFromTheKeyUnderCurrentControlSet) {
  Adapter adapter;
  ASSERT_TRUE(findAdapter(adapter)) << "no IPv4 adapter";
  RedirectedMachineKey machine;
  ASSERT_TRUE(machine.ready());
  const std::wstring current = std::wstring(iphelper::INTERFACES_KEY) + adapter.name;
  const std::wstring otherSet = std::wstring(CONTROL_SET_KEY) + adapter.name;
  struct Case {
    const char* name;
    const std::wstring* key;  // where "NameServer" is written; null: nowhere
    const wchar_t* value;
    bool fromDhcp;
  };
  const Case cases[] = {
      {"no key", nullptr, nullptr, true},
      {"servers set by hand", &current, L"127.0.0.53", false},
      {"two servers set by hand", &current, L"127.0.0.53,127.0.0.54", false},
      {"an empty value", &current, L"", true},
      {"no value", &current, nullptr, true},
      // Another control set than the one the system runs with counts for nothing.
      {"set by hand in ControlSet001 only", &otherSet, L"127.0.0.53", true},
  };
  for (const Case& c : cases) {
    if (c.key) machine.setNameServer(*c.key, c.value);
    wchar_t primary[SAVED_DNS_CHARS] = {};
    wchar_t secondary[SAVED_DNS_CHARS] = {};
    EXPECT_EQ(getInterfaceDnsServers(adapter.index, primary, SAVED_DNS_CHARS, secondary, SAVED_DNS_CHARS),
              c.fromDhcp)
        << c.name;
    // The servers are the ones the adapter uses: dotted addresses or nothing.
    uint32_t address = 0;
    EXPECT_TRUE(!primary[0] || iphelper::parseIpv4(std::wstring_view(primary), address)) << c.name;
    EXPECT_TRUE(!secondary[0] || iphelper::parseIpv4(std::wstring_view(secondary), address)) << c.name;
    if (c.key) machine.setNameServer(*c.key, nullptr);
  }
}

TEST(InterfaceDns, AnInterfaceThatIsNotThereCountsAsDhcpAndLeavesTheTextsEmpty) {
  wchar_t primary[SAVED_DNS_CHARS] = {};
  wchar_t secondary[SAVED_DNS_CHARS] = {};
  EXPECT_TRUE(getInterfaceDnsServers(0xFFFFFF, primary, SAVED_DNS_CHARS, secondary, SAVED_DNS_CHARS));
  EXPECT_STREQ(primary, L"");
  EXPECT_STREQ(secondary, L"");
}

}  // namespace
}  // namespace connection
