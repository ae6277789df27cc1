#pragma once
// One entry of a service URL list: the URL, optionally followed by the host name to send
// in the Host header ("url|host", "url host" or "url| host").
#include <string>

namespace net {

struct UrlEntryParts {
  std::string url;   // empty when the entry holds only bars and blanks
  std::string host;  // sent as "Host: " + host, unchanged, when hasHost
  bool hasHost = false;
};

// The URL is the first token ending at a bar or a blank (leading bars and blanks
// skipped); the host is the next piece of the rest ending at a bar (leading bars
// skipped, blanks kept), so "url| host" keeps its blank.
UrlEntryParts splitUrlEntry(const std::string& entry);

// A Host value taken from the service must not be able to add header lines.
bool isSafeHostValue(const std::string& host);

}  // namespace net
