#pragma once
// Which tunnel a line is dialled with, and the phonebook entry settings of each: IKEv2
// (Windows 7 and later, with the service's root certificate trusted), PPTP, then
// L2TP/IPsec, the first that applies.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace connection {

// The phonebook entry's option bits, as RAS defines them.
constexpr uint32_t RASEO_REQUIRE_EAP = 0x00020000u;
constexpr uint32_t RASEO_REMOTE_DEFAULT_GATEWAY = 0x00000010u;
// Every MS-CHAP flavour and CHAP, data encryption, encrypted passwords, the remote
// default gateway and IP header compression.
constexpr uint32_t RASEO_PASSWORD_TUNNEL = 0x38001C18u;
constexpr uint32_t RASEO2_DONT_NEGOTIATE_MULTILINK = 0x00000004u;
constexpr uint32_t RASEO2_USE_PRESHARED_KEY = 0x00000010u;
constexpr uint32_t VS_PPTP_ONLY = 1;
constexpr uint32_t VS_L2TP_ONLY = 3;
constexpr uint32_t VS_IKEV2_ONLY = 7;
constexpr uint32_t EAP_MSCHAPV2 = 26;
// IKEv2 needs Windows 7 (the low 16 bits of the OS version, 0x601).
constexpr uint32_t OS_VERSION_WINDOWS_7 = 0x601;

enum class TunnelProtocol { NONE, IKEV2, PPTP, L2TP };

struct EntryProtocol {
  TunnelProtocol protocol;
  const wchar_t* deviceName;
  uint32_t vpnStrategy;
  uint32_t options;
  uint32_t options2;
  uint32_t customAuthKey;  // 0: none
  bool preSharedKey;       // L2TP/IPsec: the key goes on the entry as credentials
};

// The protocol for a line of these protocol bits (PROTO_* of the line record) on this OS
// version. caTrusted is asked only when IKEv2 applies otherwise; it may install the
// certificate. protocol NONE when no row applies.
EntryProtocol chooseEntryProtocol(uint32_t osVersion, int32_t protocols, const std::function<bool()>& caTrusted);

// The address a dial uses: the one at the current time in whole seconds modulo the
// number of addresses (at least one).
size_t dialAddressIndex(int64_t secondsSince1970, size_t addressCount);

}  // namespace connection
