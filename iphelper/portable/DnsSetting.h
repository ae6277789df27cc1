#pragma once
// The DNS setting of one interface, as DrelkIP saves, forces and restores it. Addresses
// are parsed values, never outside text, so whatever is built from them is well-formed.
#include <cstdint>

namespace iphelper {

// 0.0.0.0 stands for "no server".
constexpr uint32_t NO_DNS_SERVER = 0;
// The server forced while the tunnel is up.
constexpr uint32_t TUNNEL_DNS_SERVER = 0x08080808u;  // 8.8.8.8

struct DnsSetting {
  bool fromDhcp = true;
  uint32_t primary = NO_DNS_SERVER;
  uint32_t secondary = NO_DNS_SERVER;
  bool operator==(const DnsSetting& o) const {
    return fromDhcp == o.fromDhcp && primary == o.primary && secondary == o.secondary;
  }
  bool operator!=(const DnsSetting& o) const { return !(*this == o); }
};

// What APPLY sets: the tunnel's server alone, by hand.
inline DnsSetting tunnelDnsSetting() { return DnsSetting{false, TUNNEL_DNS_SERVER, NO_DNS_SERVER}; }

// True when the interface's current state is what was wanted: the same DHCP answer and,
// for servers set by hand, the same primary server.
inline bool dnsReached(const DnsSetting& current, const DnsSetting& wanted) {
  return current.fromDhcp == wanted.fromDhcp && (wanted.fromDhcp || current.primary == wanted.primary);
}

}  // namespace iphelper
