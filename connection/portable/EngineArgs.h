#pragma once
// The engine's command line, built from what the service says about the line and the
// account, each value checked and quoted by Windows rules so that nothing the service
// sends can add a switch. No Windows header.
#include <cstdint>
#include <string>
#include <vector>

namespace connection {

// The engine's two proxy doors on 127.0.0.1: SOCKS5 and HTTP (the port the PAC scripts name).
constexpr uint16_t ENGINE_SOCKS_PORT = 1080;
constexpr uint16_t ENGINE_HTTP_PORT = 1081;
// At most this many of a line's addresses are handed to the engine.
constexpr size_t ENGINE_HOSTS_MAX = 10;
// A host name or address: DNS names stop at 253 characters.
constexpr size_t ENGINE_HOST_MAX_CHARS = 253;
// A cipher method's name: the longest the engine knows ("xchacha20-ietf-poly1305") has 23.
constexpr size_t ENGINE_METHOD_MAX_CHARS = 32;

struct EngineLine {
  std::vector<std::wstring> hosts;  // every address entry's host, in order
  int32_t port = 0;                 // of the first entry
  std::wstring method;              // of the first entry
  bool multiIp = false;             // every host (up to the cap), else one by the clock
};

struct EngineArgsInput {
  EngineLine line;
  std::wstring key;   // the account's connection password
  std::wstring user;  // the account's connection user name
  uint16_t socksPort = ENGINE_SOCKS_PORT;
  uint16_t httpPort = ENGINE_HTTP_PORT;
  uint64_t nowSeconds = 0;  // picks the one host of a line without multiIp
  // Before Windows Vista the engine takes its output handle from the client itself.
  bool preVista = false;
  uint32_t clientPid = 0;
  uint32_t outputHandle = 0;
};

enum class EngineArgsError {
  NONE,
  MISSING_ADDRESS, // the line has no address entry
  BAD_HOST,        // empty, too long, or characters no host name or address has
  BAD_PORT,        // not 1-65535
  // Empty, over ENGINE_METHOD_MAX_CHARS, starting with '-', or a character other than
  // ASCII letters, digits, '-' and '_'. Whether the engine speaks a method is its own to
  // say: lines of older servers carry methods newer engines dropped.
  BAD_METHOD,
  NO_KEY,
};

// The parameter text " -p PORT  -s HOST... -b 127.0.0.1 -l 1080 -u -k KEY -m METHOD
// -e USER -w 1081 -v", or the first thing that is wrong.
EngineArgsError buildEngineArgs(const EngineArgsInput& input, std::wstring& parameters);

}  // namespace connection
