/*
 * Picks the tunnel for a line by testing its protocol bits in a fixed order: IKEv2, then PPTP,
 * then L2TP. The result is one of four constant rows of entry settings, with NO_ENTRY when no bit
 * applies. It also picks which of a line's addresses a dial uses, from the clock.
 */
#include "connection/portable/EntryProtocol.h"

namespace connection {

namespace {

// The line record's protocol bits.
constexpr int32_t LINE_PPTP = 0x02;
constexpr int32_t LINE_L2TP = 0x04;
constexpr int32_t LINE_IKEV2 = 0x20;

constexpr EntryProtocol IKEV2_ENTRY = {TunnelProtocol::IKEV2, L"WAN Miniport (IKEv2)", VS_IKEV2_ONLY,
                                       RASEO_REQUIRE_EAP | RASEO_REMOTE_DEFAULT_GATEWAY,
                                       RASEO2_DONT_NEGOTIATE_MULTILINK, EAP_MSCHAPV2, false};
constexpr EntryProtocol PPTP_ENTRY = {TunnelProtocol::PPTP, L"WAN Miniport (PPTP)", VS_PPTP_ONLY,
                                      RASEO_PASSWORD_TUNNEL, 0, 0, false};
constexpr EntryProtocol L2TP_ENTRY = {TunnelProtocol::L2TP, L"WAN Miniport (L2TP)", VS_L2TP_ONLY,
                                      RASEO_PASSWORD_TUNNEL, RASEO2_USE_PRESHARED_KEY, 0, true};
constexpr EntryProtocol NO_ENTRY = {TunnelProtocol::NONE, L"", 0, 0, 0, 0, false};

}  // namespace

EntryProtocol chooseEntryProtocol(uint32_t osVersion, int32_t protocols, const std::function<bool()>& caTrusted) {
  // Short-circuit order matters: caTrusted runs last, only once the OS version and the IKEv2 bit
  // allow it. Example: osVersion 0x00010601 has low bits 0x601 and passes.
  if ((osVersion & 0xFFFFu) >= OS_VERSION_WINDOWS_7 && (protocols & LINE_IKEV2) && caTrusted()) return IKEV2_ENTRY;
  if (protocols & LINE_PPTP) return PPTP_ENTRY;
  if (protocols & LINE_L2TP) return L2TP_ENTRY;
  return NO_ENTRY;
}

size_t dialAddressIndex(int64_t secondsSince1970, size_t addressCount) {
  if (addressCount == 0) return 0;
  // A negative time counts as 0 and so gives index 0. Example: 125 seconds over 4 addresses gives
  // 125 % 4 = 1.
  const uint64_t seconds = secondsSince1970 < 0 ? 0 : static_cast<uint64_t>(secondsSince1970);
  return static_cast<size_t>(seconds % addressCount);
}

}  // namespace connection
