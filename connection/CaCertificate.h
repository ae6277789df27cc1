#pragma once
// The service's root certificate for IKEv2: found in the user's root view by its SHA-1
// thumbprint (the setting VPN_CA_SHA1), and installed with the system's certutil from
// "ca.cert.pem" of the work folder only when that file carries the same thumbprint. The
// file is held open against writers from the check until certutil has read it.
#include <windows.h>

#include <string>

namespace connection {

constexpr wchar_t CA_FILE_NAME[] = L"ca.cert.pem";
// A PEM certificate is a few KiB; a bigger file is not the service's.
constexpr DWORD CA_FILE_MAX_BYTES = 64 * 1024;
// certutil has this long to add the certificate before the store is looked at again.
constexpr DWORD CERTUTIL_WAIT_MS = 10000;
constexpr size_t SHA1_BYTES = 20;

// The certificate store and the elevated tool run, apart so tests can script them.
class ICertificateCalls {
 public:
  virtual ~ICertificateCalls() = default;
  // True when the current user's "ROOT" view (which includes the machine's) holds a
  // certificate of this SHA-1 thumbprint.
  virtual bool rootStoreHas(const std::string& sha1) = 0;
  virtual bool runsAsAdministrator() = 0;
  // Runs the program hidden through the shell with the verb ("open" or "runas") and
  // waits up to CERTUTIL_WAIT_MS; false when it could not be started (also when the user
  // declined to elevate it).
  virtual bool runHidden(const std::wstring& verb, const std::wstring& program, const std::wstring& arguments) = 0;
};

ICertificateCalls& systemCertificateCalls();

struct CaContext {
  ICertificateCalls* calls = nullptr;  // null: systemCertificateCalls()
  std::wstring workDir;                // holds CA_FILE_NAME
  std::wstring thumbprintHex;          // 40 hexadecimal digits; anything else trusts nothing
};

// The SHA-1 thumbprint of the first certificate of a PEM text; false when it holds none.
bool pemThumbprint(const std::string& pem, std::string& sha1);

bool isVpnCaInstalled(const CaContext& context);
// True when the certificate is trusted, installing it first when it is missing.
bool ensureVpnCaInstalled(const CaContext& context);

}  // namespace connection
