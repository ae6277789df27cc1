#pragma once
// One proxied connection: the local client's side (after its SOCKS5 or HTTP greeting)
// joined through a shadowsocks connection to the line's server.
#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testtools/engine/AeadCipher.h"

namespace engine {

struct LineServer {
  std::vector<std::string> hosts;  // tried in turn
  uint16_t port;
  const AeadMethod* method;
  std::vector<uint8_t> masterKey;
};

// Connects to the line's server and relays until either side closes. `initial` goes to
// the target first (with the address header). False when no server could be reached.
bool relayThroughLine(SOCKET local, const LineServer& line, const std::string& targetHost,
                      uint16_t targetPort, const std::string& initial);

// Writes a line of the engine's output.
void say(const std::string& text);

}  // namespace engine
