#pragma once
// The argument texts of netsh that set an interface's DNS servers. The interface name is
// the only text that comes from outside (the connection name the user may edit): it
// stands in double quotes, quoted by the command line's rules, and must not hold a quote,
// so it cannot end its quotes or bring a switch of its own; addresses are formatted from
// parsed values.
#include <string>
#include <string_view>
#include <vector>

#include "iphelper/portable/DnsSetting.h"

namespace iphelper {

// Connection names of the network settings are at most this long.
constexpr size_t INTERFACE_NAME_MAX_CHARS = 127;

// 1 to INTERFACE_NAME_MAX_CHARS characters, no double quote, no control character.
bool isSafeInterfaceName(std::wstring_view name);

// The netsh word for DNS servers: "dns" up to Windows XP (major version 5), else
// "dnsservers".
const wchar_t* netshDnsWord(unsigned majorVersion);

// The argument texts, in order, that set the interface to wanted; false (and none) for
// an unsafe name. DHCP: one "set ... dhcp". By hand: "set ... static <primary>" and
// "add ... <secondary>" when there is one. No primary by hand gives no text: nothing
// known to set.
bool buildDnsArguments(unsigned majorVersion, std::wstring_view interfaceName, const DnsSetting& wanted,
                       std::vector<std::wstring>& arguments);

}  // namespace iphelper
