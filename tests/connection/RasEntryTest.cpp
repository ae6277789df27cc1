// The phonebook entry "_Drelk_VPN" each protocol gets, as RAS receives it, and the
// certificate's part in choosing IKEv2.
#include <gtest/gtest.h>

#include "connection/RasEntry.h"
#include "tests/connection/DialFixture.h"

using namespace core;
using namespace support;

namespace connection {
namespace {

// One row per protocol choice: the line's protocol bits, then the RASENTRYW fields the dial is
// expected to write, and whether an L2TP pre-shared key must be handed to RAS.
struct EntryCase {
  const char* name;
  int32_t protocols;
  const wchar_t* deviceName;
  DWORD strategy;
  DWORD options;
  DWORD options2;
  DWORD customAuthKey;
  bool preSharedKey;
};

class RasEntryTest : public DialFixture {
 protected:
  // The scripted RAS reports the connection as disconnected, so each dial ends after its entry is
  // written; the bundled CA's thumbprint is kept in trusted, the value the certificate store is
  // filled with.
  void SetUp() override {
    ras.statuses = {{NO_ERROR, RASCS_Disconnected, 0}};
    std::string sha1;
    ASSERT_TRUE(pemThumbprint(readBytes(DRELK_SOURCE_DIR L"/resources/payload/ca.cert.pem"), sha1));
    trusted = sha1;
  }
  // Puts the CA file in the work folder so that an IKEv2 dial finds something to install.
  void putCaFile() { writeBytes(folder / CA_FILE_NAME, readBytes(DRELK_SOURCE_DIR L"/resources/payload/ca.cert.pem")); }
  std::string trusted;
};

TEST_F(RasEntryTest, EachProtocolsEntry) {
  // The first row carries IKEv2 and PPTP and expects IKEv2 (strategy 7), because the store already
  // holds the certificate; the last row carries PPTP and L2TP and expects PPTP.
  const EntryCase cases[] = {
      {"IKEv2", PROTO_IKEV2 | PROTO_PPTP, L"WAN Miniport (IKEv2)", 7, 0x20010, 4, 26, false},
      {"PPTP", PROTO_PPTP, L"WAN Miniport (PPTP)", 1, 0x38001C18, 0, 0, false},
      {"L2TP/IPsec", PROTO_L2TP, L"WAN Miniport (L2TP)", 3, 0x38001C18, 0x10, 0, true},
      {"PPTP and L2TP: PPTP", PROTO_PPTP | PROTO_L2TP, L"WAN Miniport (PPTP)", 1, 0x38001C18, 0, 0, false},
  };
  certificates.store = {trusted};
  for (const EntryCase& c : cases) {
    ras.reset();
    ras.statuses = {{NO_ERROR, RASCS_Disconnected, 0}};
    addLine(L"line", c.protocols, {L"127.0.0.31", L"127.0.0.32"});
    dial(L"line");
    ASSERT_EQ(ras.entries.size(), 1u) << c.name;
    const RASENTRYW& e = lastEntry();
    EXPECT_EQ(e.dwSize, sizeof(RASENTRYW)) << c.name;
    EXPECT_EQ(e.dwType, static_cast<DWORD>(RASET_Vpn)) << c.name;
    EXPECT_EQ(e.dwEncryptionType, static_cast<DWORD>(ET_Optional)) << c.name;
    EXPECT_EQ(e.dwfNetProtocols, static_cast<DWORD>(RASNP_Ip)) << c.name;
    EXPECT_EQ(e.dwFramingProtocol, static_cast<DWORD>(RASFP_Ppp)) << c.name;
    EXPECT_STREQ(e.szDeviceType, L"vpn") << c.name;
    EXPECT_STREQ(e.szLocalPhoneNumber, L"127.0.0.31") << c.name;
    EXPECT_STREQ(e.szDeviceName, c.deviceName) << c.name;
    EXPECT_EQ(e.dwVpnStrategy, c.strategy) << c.name;
    EXPECT_EQ(e.dwfOptions, c.options) << c.name;
    EXPECT_EQ(e.dwfOptions2, c.options2) << c.name;
    EXPECT_EQ(e.dwCustomAuthKey, c.customAuthKey) << c.name;
    // Only the L2TP row expects a credential call, with just the pre-shared key mask; every other
    // row must make none.
    if (c.preSharedKey) {
      EXPECT_EQ(ras.credentialMasks, std::vector<DWORD>{RASCM_PreSharedKey}) << c.name;
      EXPECT_EQ(ras.preSharedKeys, std::vector<std::wstring>{L"5069381724"}) << c.name;
    } else {
      EXPECT_TRUE(ras.credentialMasks.empty()) << c.name;
    }
  }
  // The certificate was already trusted, so no row runs an install.
  EXPECT_TRUE(certificates.runs.empty());
}

TEST_F(RasEntryTest, TheRecordHasTheSizeRasAsksFor) {
  addLine(L"pptp", PROTO_PPTP);
  struct Case {
    DWORD result;
    DWORD answer;
    DWORD expected;
  };
  // The size RAS reports is taken only between sizeof(RASENTRYW) and RAS_ENTRY_MAX_BYTES; 100,
  // RAS_ENTRY_MAX_BYTES + 4 and a failed query all fall back to the struct's own size.
  const Case cases[] = {
      {NO_ERROR, sizeof(RASENTRYW) + 1300, sizeof(RASENTRYW) + 1300},  // a later system's record
      {NO_ERROR, 100, sizeof(RASENTRYW)},
      {NO_ERROR, RAS_ENTRY_MAX_BYTES + 4, sizeof(RASENTRYW)},
      {ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, 0, sizeof(RASENTRYW)},
  };
  for (const Case& c : cases) {
    ras.reset();
    ras.statuses = {{NO_ERROR, RASCS_Disconnected, 0}};
    ras.entryBytesResult = c.result;
    ras.entryBytes = c.answer;
    dial(L"pptp");
    ASSERT_EQ(ras.entries.size(), 1u);
    EXPECT_EQ(ras.entries[0].size(), c.expected);
    EXPECT_EQ(lastEntry().dwSize, c.expected);
    // Bytes past the struct in a larger record must stay zero.
    for (size_t i = sizeof(RASENTRYW); i < ras.entries[0].size(); ++i) ASSERT_EQ(ras.entries[0][i], 0);
  }
}

// The store starts without the certificate, so one install run adds it before the IKEv2 entry is
// written.
TEST_F(RasEntryTest, IkeV2InstallsTheCertificateFirstWhenItIsMissing) {
  putCaFile();
  addLine(L"ikev2", PROTO_IKEV2);
  dial(L"ikev2");
  ASSERT_EQ(certificates.runs.size(), 1u);
  EXPECT_EQ(certificates.store, std::vector<std::string>{trusted});
  ASSERT_EQ(ras.entries.size(), 1u);
  EXPECT_EQ(lastEntry().dwVpnStrategy, 7u);
}

TEST_F(RasEntryTest, IkeV2WithoutTheCertificateTakesTheLinesOtherProtocol) {
  std::string tampered = readBytes(DRELK_SOURCE_DIR L"/resources/payload/ca.cert.pem");
  // One flipped bit changes the file's thumbprint, so it no longer matches and is not installed.
  tampered[100] ^= 1;
  writeBytes(folder / CA_FILE_NAME, tampered);
  addLine(L"ikev2-pptp", PROTO_IKEV2 | PROTO_PPTP);
  addLine(L"ikev2-only", PROTO_IKEV2);
  dial(L"ikev2-pptp");
  ASSERT_EQ(ras.entries.size(), 1u);
  EXPECT_EQ(lastEntry().dwVpnStrategy, 1u);
  window.events.clear();
  // A line offering only IKEv2 has nothing to fall back to: no new entry, only a disconnect event.
  dial(L"ikev2-only");
  EXPECT_EQ(ras.entries.size(), 1u);
  EXPECT_EQ(window.eventCodes(), std::vector<WPARAM>{EVENT_DISCONNECTED});
  EXPECT_TRUE(certificates.runs.empty());
}

TEST_F(RasEntryTest, IkeV2BeforeWindows7IsNotTriedAndTheStoreNotAsked) {
  // Version 0x600 is below Windows 7, so the store is never consulted and L2TP (strategy 3) is
  // used.
  state.setMachineIdentity(L"machine", L"mac", 0x600, "Windows Vista");
  putCaFile();
  addLine(L"ikev2-l2tp", PROTO_IKEV2 | PROTO_L2TP);
  dial(L"ikev2-l2tp");
  EXPECT_EQ(certificates.storeLookups, 0);
  ASSERT_EQ(ras.entries.size(), 1u);
  EXPECT_EQ(lastEntry().dwVpnStrategy, 3u);
}

}  // namespace
}  // namespace connection
