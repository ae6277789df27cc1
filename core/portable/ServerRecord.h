#pragma once
// One line (server) of an area as the service describes it, with its addresses.
#include <cstdint>
#include <vector>

namespace core {

enum ProtocolFlag : int32_t {
  PROTO_PPTP = 0x02,
  PROTO_L2TP = 0x04,
  PROTO_SS = 0x08,
  PROTO_IKEV2 = 0x20,
};

// The longest cipher method name ("xchacha20-ietf-poly1305"); a longer one is refused,
// never cut into another name.
constexpr size_t SERVER_METHOD_MAX_CHARS = 23;

struct ServerEntry {
  wchar_t host[40];
  wchar_t method[SERVER_METHOD_MAX_CHARS + 1];
  int32_t port;
};

struct ServerRecord {
  wchar_t id[40];
  wchar_t area[100];
  wchar_t name[100];
  std::vector<ServerEntry> entries;  // owned; a copy of the record copies them
  bool multiIp;
  bool canUseZero;
  wchar_t digest[200];
  wchar_t sskey[20];
  int32_t load;
  int32_t protocols;
  int32_t presetDelay;
  int32_t latency;

  int32_t entryCount() const { return static_cast<int32_t>(entries.size()); }
};

}  // namespace core
