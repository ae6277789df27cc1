// The service's root certificate: found by thumbprint, installed with the system's
// certutil only from a file that carries the configured thumbprint.
#include "connection/CaCertificate.h"

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "tests/support/TestFiles.h"
#include "tests/connection/DialHarness.h"

using namespace core;

using namespace support;

namespace connection {
namespace {

// Another root certificate whose subject also holds "VPN CA" ("O=Other, CN=Other VPN CA"):
// a subject search would take it for the service's.
const char OTHER_VPN_CA[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIICKjCCAZOgAwIBAgIUEMWJDHafRGL0341Xxs2SCVv0towwDQYJKoZIhvcNAQEL\n"
    "BQAwJzEOMAwGA1UECgwFT3RoZXIxFTATBgNVBAMMDE90aGVyIFZQTiBDQTAeFw0y\n"
    "NjEyMTQyMjE0MzBaFw00NjEyMDkyMjE0MzBaMCcxDjAMBgNVBAoMBU90aGVyMRUw\n"
    "EwYDVQQDDAxPdGhlciBWUE4gQ0EwgZ8wDQYJKoZIhvcNAQEBBQADgY0AMIGJAoGB\n"
    "ANmZjYqelstikavpxa2XkLf9VNzspYZU0fHUResZIGbmNTZuQSHtpmEZ3xt8u5Qm\n"
    "bcVLRTcRekr/8LG2qaGKW/zX+lphLCTZsKI9qT9DlWx5Fc6ZFWUaPbIoEzM0XYKy\n"
    "skyngo7ULnt4UffN0RHyj+uTWNb+/Wg2eSpjUkkE6m6NAgMBAAGjUzBRMB0GA1Ud\n"
    "DgQWBBSwHJg7/idgux9u72hMZyRSuG7ORDAfBgNVHSMEGDAWgBSwHJg7/idgux9u\n"
    "72hMZyRSuG7ORDAPBgNVHRMBAf8EBTADAQH/MA0GCSqGSIb3DQEBCwUAA4GBAGVb\n"
    "rnMLAW6pzYNG4muWLBJ+XzBeSlc8C0u3ipE/8eKIfij22foIapR03VPrnBcX0Z+h\n"
    "kvbkMvkGlfJXhUyOdP1ytfMqq11FmdhGLc6Vozp5VmGCFduqOxEwfbVc+SPrnb/5\n"
    "vkLIgzgqnzZvrOWCJejPdttx8bsd8ne482i1w+18\n"
    "-----END CERTIFICATE-----\n"
    ;

// The certificate shipped in the source tree. An unreadable file gives an empty text, which the
// first test rejects.
std::string shippedCa() { return readBytes(DRELK_SOURCE_DIR L"/resources/payload/ca.cert.pem"); }

// The thumbprint comes back as raw SHA-1 bytes, not hex. A failure is recorded, but the test goes
// on with what it got.
std::string thumbprintOf(const std::string& pem) {
  std::string sha1;
  EXPECT_TRUE(pemThumbprint(pem, sha1));
  return sha1;
}

// certutil is expected by its full path in this folder rather than by a bare name.
std::wstring systemFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return folder;
}

class CaCertificateTest : public ::testing::Test {
 protected:
  CaCertificateTest() {
    // Every store lookup and program run goes to the scripted calls. The expected thumbprint
    // starts as the configured one, and a test may change it.
    context.calls = &calls;
    context.workDir = folder.path();
    context.thumbprintHex = Settings::get().vpnCaSha1;
  }
  std::wstring caPath() const { return folder / CA_FILE_NAME; }

  TempFolder folder;
  ScriptedCertificates calls;
  CaContext context;
};

TEST_F(CaCertificateTest, TheShippedCertificateCarriesTheConfiguredThumbprint) {
  const std::string pem = shippedCa();
  ASSERT_FALSE(pem.empty());
  std::string sha1 = thumbprintOf(pem);
  static const char HEX[] = "0123456789abcdef";
  std::wstring hex;
  // Each byte becomes two lowercase hex digits, high nibble first (byte 0x3a gives "3a"), to
  // compare with the setting's text.
  for (unsigned char c : sha1) hex += {static_cast<wchar_t>(HEX[c >> 4]), static_cast<wchar_t>(HEX[c & 15])};
  EXPECT_EQ(hex, Settings::get().vpnCaSha1);
  EXPECT_NE(thumbprintOf(OTHER_VPN_CA), sha1);
}

TEST_F(CaCertificateTest, PresentByThumbprintNeedsNoInstall) {
  calls.store = {thumbprintOf(shippedCa())};
  EXPECT_TRUE(isVpnCaInstalled(context));
  EXPECT_TRUE(ensureVpnCaInstalled(context));
  // Nothing is run when the thumbprint is already in the store.
  EXPECT_TRUE(calls.runs.empty());
}

TEST_F(CaCertificateTest, AnotherVpnCaInTheStoreDoesNotCount) {
  // Only the thumbprint counts, so a certificate with a similar subject does not.
  calls.store = {thumbprintOf(OTHER_VPN_CA)};
  EXPECT_FALSE(isVpnCaInstalled(context));
}

TEST_F(CaCertificateTest, MissingOneIsInstalledWithCertutilByItsSystemPath) {
  // Without administrator rights certutil is started with the runas verb; with them it is started
  // with open. In both cases the file's path is quoted in the arguments.
  for (bool administrator : {false, true}) {
    calls.store.clear();
    calls.runs.clear();
    calls.administrator = administrator;
    ASSERT_TRUE(writeBytes(caPath(), shippedCa()));
    EXPECT_TRUE(ensureVpnCaInstalled(context));
    ASSERT_EQ(calls.runs.size(), 1u);
    EXPECT_EQ(calls.runs[0].verb, administrator ? L"open" : L"runas");
    EXPECT_EQ(calls.runs[0].program, systemFolder() + L"\\certutil.exe");
    EXPECT_EQ(calls.runs[0].arguments, L"-addstore ROOT \"" + caPath() + L"\"");
  }
}

TEST_F(CaCertificateTest, FilesThatAreNotTheServicesAreRefusedUninstalled) {
  std::string tampered = shippedCa();
  // Changes one character in the middle of the PEM text.
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"tampered", tampered},
      {"another VPN CA", OTHER_VPN_CA},
      {"no certificate", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"},
      {"empty", ""},
      {"over the cap", shippedCa() + std::string(CA_FILE_MAX_BYTES, '\n')},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeBytes(caPath(), c.file)) << c.name;
    EXPECT_FALSE(ensureVpnCaInstalled(context)) << c.name;
  }
  // With no file at all the install is refused too. None of the cases ran certutil or added to the
  // store.
  DeleteFileW(caPath().c_str());
  EXPECT_FALSE(ensureVpnCaInstalled(context));
  EXPECT_TRUE(calls.runs.empty());
  EXPECT_TRUE(calls.store.empty());
}

TEST_F(CaCertificateTest, AnInstallThatDidNotHappenIsNoTrust) {
  ASSERT_TRUE(writeBytes(caPath(), shippedCa()));
  calls.startsTool = false;  // the user declined to elevate
  EXPECT_FALSE(ensureVpnCaInstalled(context));
  calls.startsTool = true;
  calls.installs = false;  // certutil ran, the store still lacks it
  EXPECT_FALSE(ensureVpnCaInstalled(context));
  // Both attempts are recorded as runs, even the one whose tool never started, yet each is judged
  // a failure.
  EXPECT_EQ(calls.runs.size(), 2u);
}

TEST_F(CaCertificateTest, AThumbprintSettingThatIsNoThumbprintTrustsNothing) {
  calls.store = {thumbprintOf(shippedCa())};
  ASSERT_TRUE(writeBytes(caPath(), shippedCa()));
  // An empty setting, one too short to be a SHA-1 and one with non-hex digits all fail, even with
  // the right certificate both in the store and in the file.
  for (const wchar_t* setting : {L"", L"3780c4a3", L"zz80c4a3043ea5b5b6bc85b543d7475fffd3f9b4"}) {
    context.thumbprintHex = setting;
    EXPECT_FALSE(ensureVpnCaInstalled(context)) << setting;
  }
  EXPECT_TRUE(calls.runs.empty());
}

}  // namespace
}  // namespace connection
