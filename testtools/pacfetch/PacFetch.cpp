/*
 * Fetches pages over plain HTTP/1.0 with raw Winsock and picks the proxy out of a PAC script.
 * fetchThroughPac chains the pieces: httpGet reads the script directly, bodyOf strips the head,
 * proxyNamedBy finds the first PROXY entry, and httpGet runs again through that proxy.
 */
#include "testtools/pacfetch/PacFetch.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdlib>

#include "base/SocketOwner.h"

namespace pacfetch {

namespace {

// A reply that has not come by then will not come.
constexpr long FETCH_DEADLINE_SECONDS = 60;
// Checked before each append, so a reply may pass it by up to one buffer before reading stops.
constexpr size_t RESPONSE_MAX_BYTES = 16 * 1024 * 1024;

bool splitUrl(const std::string& url, std::string& host, uint16_t& port, std::string& path) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  const size_t slash = url.find('/', scheme.size());
  // With no slash, slash is npos and substr takes the rest of the string.
  const std::string authority = url.substr(scheme.size(), slash - scheme.size());
  path = slash == std::string::npos ? "/" : url.substr(slash);
  const size_t colon = authority.rfind(':');
  host = authority.substr(0, colon);
  port = 80;
  if (colon != std::string::npos) port = static_cast<uint16_t>(std::atoi(authority.c_str() + colon + 1));
  return !host.empty() && port != 0;
}

}  // namespace

std::string httpGet(const std::string& url, const std::string& proxyHost, uint16_t proxyPort) {
  std::string host, path;
  uint16_t port = 0;
  if (!splitUrl(url, host, port, path)) return {};
  base::WinsockUse winsock;
  base::UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(proxyHost.empty() ? port : proxyPort);
  // inet_addr takes only a dotted IPv4 address, so host names do not connect.
  to.sin_addr.s_addr = inet_addr((proxyHost.empty() ? host : proxyHost).c_str());
  if (!s || connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) return {};
  // Through a proxy the request line carries the whole URL, while Host names the origin either
  // way; Connection: close lets the server end the reply by closing.
  const std::string request = "GET " + (proxyHost.empty() ? path : url) + " HTTP/1.0\r\nHost: " + host +
                              "\r\nConnection: close\r\n\r\n";
  send(s.get(), request.data(), static_cast<int>(request.size()), 0);
  std::string response;
  char buffer[8192];
  for (;;) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s.get(), &readable);
    // The wait restarts for each chunk, so the deadline bounds the silence between chunks, not the
    // whole fetch.
    timeval wait = {FETCH_DEADLINE_SECONDS, 0};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) break;
    const int n = recv(s.get(), buffer, sizeof(buffer), 0);
    if (n <= 0 || response.size() > RESPONSE_MAX_BYTES) break;
    response.append(buffer, static_cast<size_t>(n));
  }
  return response;
}

std::string bodyOf(const std::string& response) {
  const size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : response.substr(end + 4);
}

bool proxyNamedBy(const std::string& script, std::string& host, uint16_t& port) {
  const size_t at = script.find("PROXY ");
  if (at == std::string::npos) return false;
  const size_t start = at + 6;
  const size_t end = script.find_first_of(";\"' ", start);
  const std::string target = script.substr(start, end - start);
  const size_t colon = target.rfind(':');
  if (colon == std::string::npos) return false;
  host = target.substr(0, colon);
  port = static_cast<uint16_t>(std::atoi(target.c_str() + colon + 1));
  return !host.empty() && port != 0;
}

bool fetchThroughPac(const std::string& pacUrl, const std::string& pageUrl, PacFetchResult& result) {
  result.script = bodyOf(httpGet(pacUrl));
  if (!proxyNamedBy(result.script, result.proxyHost, result.proxyPort)) return false;
  // True means only that a proxy was found; an empty page is left for the caller to judge.
  result.page = httpGet(pageUrl, result.proxyHost, result.proxyPort);
  return true;
}

}  // namespace pacfetch
