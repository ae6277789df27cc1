/*
 * Builds the netsh argument texts that set an interface's DNS servers. isSafeInterfaceName gates
 * the only outside text; buildDnsArguments then yields one dhcp text, or a static text plus an add
 * text for a secondary server.
 */
#include "iphelper/portable/NetshArgs.h"

#include "base/portable/ArgumentQuote.h"
#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

bool isSafeInterfaceName(std::wstring_view name) {
  if (name.empty() || name.size() > INTERFACE_NAME_MAX_CHARS) return false;
  for (wchar_t c : name)
    if (c == L'"' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// Any major version above 5 gives "dnsservers".
const wchar_t* netshDnsWord(unsigned majorVersion) { return majorVersion <= 5 ? L"dns" : L"dnsservers"; }

bool buildDnsArguments(unsigned majorVersion, std::wstring_view interfaceName, const DnsSetting& wanted,
                       std::vector<std::wstring>& arguments) {
  arguments.clear();
  if (!isSafeInterfaceName(interfaceName)) return false;
  const std::wstring word = netshDnsWord(majorVersion);
  // By the rules netsh splits its command line by: a backslash at the name's end must
  // not escape the closing quote.
  const std::wstring quotedName = base::quoteArgument(interfaceName);
  if (wanted.fromDhcp) {
    arguments.push_back(L"interface ip set " + word + L" " + quotedName + L" dhcp");
    return true;
  }
  // A setting by hand with no primary returns true with no texts, so the caller runs nothing and
  // the interface is left as it is.
  if (wanted.primary == NO_DNS_SERVER) return true;
  arguments.push_back(L"interface ip set " + word + L" " + quotedName + L" static " +
                      formatIpv4Wide(wanted.primary));
  // The add text follows the static set in the vector, so callers must run the texts in vector
  // order.
  if (wanted.secondary != NO_DNS_SERVER)
    arguments.push_back(L"interface ip add " + word + L" " + quotedName + L" " +
                        formatIpv4Wide(wanted.secondary));
  return true;
}

}  // namespace iphelper
