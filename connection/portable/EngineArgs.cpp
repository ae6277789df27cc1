/*
 * Turns an EngineArgsInput into the engine's parameter text. It rejects a line with no hosts, a
 * port outside 1-65535, an unsafe method or an empty key, in that order. It then chooses the hosts
 * to pass, checks each one's characters, and appends the switches in a fixed order. Key and user
 * go through quoteArgumentIfNeeded, while hosts and method must already be plain, so no value can
 * open a new switch.
 */
#include "connection/portable/EngineArgs.h"

#include "base/portable/ArgumentQuote.h"

namespace connection {

namespace {

const wchar_t kLocalAddress[] = L"127.0.0.1";

bool isHostCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
         c == L'-' || c == L':';
}

bool isValidHost(const std::wstring& host) {
  // A leading '-' would read as a switch, and only ASCII letters, digits, '.', '-' and ':' pass,
  // so no host can hold a space or quote that splits it into two arguments.
  if (host.empty() || host.size() > ENGINE_HOST_MAX_CHARS || host.front() == L'-') return false;
  for (wchar_t c : host)
    if (!isHostCharacter(c)) return false;
  return true;
}

// A method can only be one value on the command line.
bool isSafeEngineMethod(const std::wstring& method) {
  if (method.empty() || method.size() > ENGINE_METHOD_MAX_CHARS || method.front() == L'-') return false;
  for (wchar_t c : method) {
    const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                    c == L'-' || c == L'_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

EngineArgsError buildEngineArgs(const EngineArgsInput& input, std::wstring& parameters) {
  const EngineLine& line = input.line;
  if (line.hosts.empty()) return EngineArgsError::MISSING_ADDRESS;
  if (line.port < 1 || line.port > 65535) return EngineArgsError::BAD_PORT;
  if (!isSafeEngineMethod(line.method)) return EngineArgsError::BAD_METHOD;
  if (input.key.empty()) return EngineArgsError::NO_KEY;
  // n is at least 1 here because hosts was checked non-empty above, so the modulo below never
  // divides by zero.
  const size_t n = line.hosts.size() < ENGINE_HOSTS_MAX ? line.hosts.size() : ENGINE_HOSTS_MAX;
  std::vector<std::wstring> hosts;
  if (line.multiIp) {
    hosts.assign(line.hosts.begin(), line.hosts.begin() + n);
  } else {
    // Example: 3 hosts and nowSeconds 1000 pick hosts[1], since 1000 % 3 = 1; only the first n
    // hosts can ever be chosen.
    hosts.push_back(line.hosts[input.nowSeconds % n]);
  }
  std::wstring hostList;
  for (const std::wstring& host : hosts) {
    // Only the chosen hosts are checked, so a bad host the clock did not pick does not fail the
    // build.
    if (!isValidHost(host)) return EngineArgsError::BAD_HOST;
    hostList += L" -s " + host;
  }
  parameters = L" -p " + std::to_wstring(line.port) + L" " + hostList + L" -b " + kLocalAddress + L" -l " +
               std::to_wstring(input.socksPort) + L" -u -k " + base::quoteArgumentIfNeeded(input.key) + L" -m " +
               line.method + L" -e " + base::quoteArgumentIfNeeded(input.user) + L" -w " +
               std::to_wstring(input.httpPort) + L" -v";
  if (input.preVista) {
    parameters += L" -P " + std::to_wstring(input.clientPid) + L" -H " + std::to_wstring(input.outputHandle);
  }
  return EngineArgsError::NONE;
}

}  // namespace connection
