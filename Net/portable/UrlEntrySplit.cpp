/*
 * Splits one service URL list entry into its URL and optional Host value, and checks that a Host
 * value cannot start another header line.
 */
#include "Net/portable/UrlEntrySplit.h"

namespace net {

UrlEntryParts splitUrlEntry(const std::string& entry) {
  UrlEntryParts parts;
  const size_t urlStart = entry.find_first_not_of("| ");
  if (urlStart == std::string::npos) return parts;
  const size_t urlEnd = entry.find_first_of("| ", urlStart);
  parts.url = entry.substr(urlStart, urlEnd - urlStart);
  if (urlEnd == std::string::npos) return parts;

  // Only bars are skipped here, so "a| b" gives the host " b" with its blank; "a||" leaves hasHost
  // false.
  const size_t hostStart = entry.find_first_not_of('|', urlEnd + 1);
  if (hostStart == std::string::npos) return parts;
  const size_t hostEnd = entry.find('|', hostStart);
  parts.host = entry.substr(hostStart, hostEnd - hostStart);
  parts.hasHost = true;
  return parts;
}

bool isSafeHostValue(const std::string& host) {
  return host.find_first_of("\r\n") == std::string::npos;
}

}  // namespace net
