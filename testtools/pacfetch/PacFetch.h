#pragma once
// Fetching a page the way a browser set to a PAC script would, for tests and the demo:
// the script is read from the PAC server, the proxy it names is taken ("PROXY h:p"), and
// the page is fetched through that proxy. Wine's WinINet keeps no script URL, so it
// cannot do this itself here. Loopback addresses only.
#include <cstdint>
#include <string>

namespace pacfetch {

// A plain HTTP/1.0 GET of url (http://host:port/path) from host:port, or through the
// proxy; the whole response (head and body), empty when nothing came.
std::string httpGet(const std::string& url, const std::string& proxyHost = "", uint16_t proxyPort = 0);

// The body of a response (after its blank line).
std::string bodyOf(const std::string& response);

// The first "PROXY host:port" the script names; false when it names none.
bool proxyNamedBy(const std::string& script, std::string& host, uint16_t& port);

struct PacFetchResult {
  std::string script;     // the PAC script's body
  std::string proxyHost;  // the proxy it names
  uint16_t proxyPort = 0;
  std::string page;       // the page's whole response through that proxy
};

// False when the script could not be read or names no proxy.
bool fetchThroughPac(const std::string& pacUrl, const std::string& pageUrl, PacFetchResult& result);

}  // namespace pacfetch
