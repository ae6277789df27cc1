/*
 * Reads DrelkIP's arguments into HelperArgs and writes them back for the client. The event and
 * section names must pass isSafeObjectName or the whole parse fails; each later argument that does
 * not check out keeps its default. formatHelperArgs refuses what parsing would reject and quotes
 * each text, so what it writes reads back as the same values: no server is written as an empty
 * text, which parseIpv4 refuses and serverOrNone turns back into no server.
 */
#include "iphelper/portable/HelperArgs.h"

#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

uint32_t serverOrNone(std::wstring_view text) {
  uint32_t address = NO_DNS_SERVER;
  return parseIpv4(text, address) ? address : NO_DNS_SERVER;
}

bool parseIndex(std::wstring_view text, uint32_t& index) {
  // Ten digits at most keep v below 10^10, so the 64-bit sum cannot overflow before the range
  // check; "4294967296" passes the length test but is refused as above 0xFFFFFFFF, and 0 is
  // refused too.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + static_cast<uint64_t>(c - L'0');
  }
  if (v == 0 || v > 0xFFFFFFFFu) return false;
  index = static_cast<uint32_t>(v);
  return true;
}

bool isSafePath(std::wstring_view path) {
  if (path.size() > ROUTE_LIST_PATH_MAX_CHARS) return false;
  for (wchar_t c : path)
    if (c == L'"' || c < 0x20) return false;
  // An empty path passes and means no list; a trailing backslash is refused because inside the
  // quotes formatHelperArgs adds it would escape the closing quote.
  return path.empty() || path.back() != L'\\';
}

std::wstring serverText(uint32_t server) { return server == NO_DNS_SERVER ? L"" : formatIpv4Wide(server); }

}  // namespace

bool isSafeObjectName(std::wstring_view name) {
  if (name.empty() || name.size() > OBJECT_NAME_MAX_CHARS) return false;
  for (wchar_t c : name) {
    bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
              c == L'-';
    if (!ok) return false;
  }
  return true;
}

bool parseHelperArgs(const std::vector<std::wstring>& args, HelperArgs& out) {
  out = HelperArgs();
  if (args.size() < 2 || !isSafeObjectName(args[0]) || !isSafeObjectName(args[1])) return false;
  out.eventName = args[0];
  out.sectionName = args[1];
  out.savedDns.primary = args.size() > 2 ? serverOrNone(args[2]) : NO_DNS_SERVER;
  out.savedDns.secondary = args.size() > 3 ? serverOrNone(args[3]) : NO_DNS_SERVER;
  // Only a first character of '1' means DHCP, so "0", an empty text or a missing argument all give
  // a setting by hand.
  out.savedDns.fromDhcp = args.size() > 4 && !args[4].empty() && args[4][0] == L'1';
  if (args.size() > 5 && isSafePath(args[5])) out.routeListPath = args[5];
  if (args.size() > 6 && isSafeObjectName(args[6])) out.vpnEntryName = args[6];
  if (args.size() > 7) out.hasDefaultInterface = parseIndex(args[7], out.defaultInterface);
  return true;
}

bool formatHelperArgs(const HelperArgs& args, std::wstring& commandLine) {
  if (!isSafeObjectName(args.eventName) || !isSafeObjectName(args.sectionName) ||
      !isSafePath(args.routeListPath) || (!args.vpnEntryName.empty() && !isSafeObjectName(args.vpnEntryName)))
    return false;
  auto quoted = [](const std::wstring& text) { return L"\"" + text + L"\""; };
  commandLine = quoted(args.eventName) + L" " + quoted(args.sectionName) + L" " +
                quoted(serverText(args.savedDns.primary)) + L" " + quoted(serverText(args.savedDns.secondary)) +
                L" " + (args.savedDns.fromDhcp ? L"1" : L"0") + L" " + quoted(args.routeListPath) + L" " +
                quoted(args.vpnEntryName);
  if (args.hasDefaultInterface) commandLine += L" " + std::to_wstring(args.defaultInterface);
  return true;
}

}  // namespace iphelper
