// Which tunnel a line gets, and the address each dial uses.
#include "connection/portable/EntryProtocol.h"

#include <gtest/gtest.h>

namespace connection {
namespace {

// Bits of the line's protocol mask. The cases OR them together, and the bit 0x08 used in one case
// picks no tunnel by itself.
constexpr int32_t PPTP = 0x02, L2TP = 0x04, IKEV2 = 0x20;

TEST(EntryProtocol, FirstRowThatApplies) {
  struct Case {
    const char* name;
    uint32_t osVersion;
    int32_t protocols;
    bool caTrusted;
    TunnelProtocol expected;
    // Records whether the CA trust callback ran. With IKEv2 in the mask it runs for 0x601 and
    // 0xA00, but never for 0x600 or for 0x10600, whose low 16 bits are 0x600.
    bool caAsked;
  };
  const Case cases[] = {
      {"IKEv2 on Windows 7 with the CA", 0x601, IKEV2 | PPTP, true, TunnelProtocol::IKEV2, true},
      {"IKEv2 on Windows 10 with the CA", 0xA00, IKEV2, true, TunnelProtocol::IKEV2, true},
      {"IKEv2 without the CA falls to PPTP", 0x601, IKEV2 | PPTP, false, TunnelProtocol::PPTP, true},
      {"IKEv2 without the CA and nothing else", 0x601, IKEV2, false, TunnelProtocol::NONE, true},
      {"IKEv2 on Vista: the CA is not asked", 0x600, IKEV2 | L2TP, true, TunnelProtocol::L2TP, false},
      {"only the low 16 bits count", 0x10600, IKEV2, true, TunnelProtocol::NONE, false},
      {"PPTP and L2TP: PPTP", 0x501, PPTP | L2TP, true, TunnelProtocol::PPTP, false},
      {"L2TP alone", 0x501, L2TP, true, TunnelProtocol::L2TP, false},
      {"the high-speed mode's bit alone", 0x601, 0x08, true, TunnelProtocol::NONE, false},
      {"no bits (unknown line)", 0x601, 0, true, TunnelProtocol::NONE, false},
  };
  for (const Case& c : cases) {
    bool asked = false;
    // The lambda both answers the trust question with the case's value and notes that it was
    // asked.
    EntryProtocol p = chooseEntryProtocol(c.osVersion, c.protocols, [&] {
      asked = true;
      return c.caTrusted;
    });
    EXPECT_EQ(p.protocol, c.expected) << c.name;
    EXPECT_EQ(asked, c.caAsked) << c.name;
  }
}

TEST(EntryProtocol, AddressByTheClock) {
  // The index is the clock modulo the address count: 7 % 3 = 1 and 1700000002 % 4 = 2. A negative
  // clock and an empty list both give 0.
  EXPECT_EQ(dialAddressIndex(7, 3), 1u);
  EXPECT_EQ(dialAddressIndex(1700000000, 1), 0u);
  EXPECT_EQ(dialAddressIndex(1700000002, 4), 2u);
  EXPECT_EQ(dialAddressIndex(5, 0), 0u);  // no division by an empty list
  EXPECT_EQ(dialAddressIndex(-1, 3), 0u);
}

}  // namespace
}  // namespace connection
