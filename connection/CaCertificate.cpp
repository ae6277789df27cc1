/*
 * Checks for the service's root certificate by SHA-1 thumbprint and installs it from the work
 * folder when it is missing. Every store lookup and the certutil run go through ICertificateCalls,
 * either the context's own or the process-wide system one. ensureVpnCaInstalled converts the
 * hexadecimal thumbprint, opens and reads the PEM file while keeping its handle, compares the
 * file's thumbprint, runs certutil with the verb the administrator state calls for, and then asks
 * the store again.
 */
#include "connection/CaCertificate.h"

#include <wincrypt.h>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/ShellRun.h"

namespace connection {

namespace {

// Wraps CertCloseStore with flags 0, so it fits the one-argument close the handle traits take.
void closeStore(HCERTSTORE store) { CertCloseStore(store, 0); }
using UniqueStore = base::ScopedHandle<base::NullIsNoneTraits<HCERTSTORE, &closeStore>>;
using UniqueCertificate = base::ScopedHandle<base::NullIsNoneTraits<PCCERT_CONTEXT, &CertFreeCertificateContext>>;

// Accepts exactly 40 digits in either case, high nibble first; for example, "1f" becomes 1 * 16 +
// 15 = 31. Any other character gives false.
bool hexToBytes(const std::wstring& hex, std::string& bytes) {
  if (hex.size() != 2 * SHA1_BYTES) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (size_t k = i; k < i + 2; ++k) {
      wchar_t c = hex[k];
      int digit = c >= L'0' && c <= L'9' ? c - L'0'
                  : c >= L'a' && c <= L'f' ? c - L'a' + 10
                  : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                           : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    bytes += static_cast<char>(value);
  }
  return true;
}

// Opens the file for reading while denying others to write, rename or delete it, and
// reads it whole; false when it is missing, shared for writing already or over the cap.
bool openAndRead(const std::wstring& path, base::UniqueHandle& file, std::string& bytes) {
  // Only read sharing is granted, so the open fails while another handle writes the file. The
  // handle stays in file after return, holding the file for as long as the caller keeps it.
  file.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  // An empty file or one over CA_FILE_MAX_BYTES is refused, which also keeps the DWORD cast below
  // in range.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > CA_FILE_MAX_BYTES) return false;
  bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  return ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
}

class SystemCertificateCalls : public ICertificateCalls {
 public:
  bool rootStoreHas(const std::string& sha1) override {
    UniqueStore store(CertOpenSystemStoreW(0, L"ROOT"));
    if (!store) return false;
    // The blob points at sha1's own bytes; the const_cast only fits the API's non-const field, and
    // the search does not write through it.
    CRYPT_HASH_BLOB blob = {static_cast<DWORD>(sha1.size()), reinterpret_cast<BYTE*>(const_cast<char*>(sha1.data()))};
    UniqueCertificate found(CertFindCertificateInStore(store.get(), X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                       CERT_FIND_SHA1_HASH, &blob, nullptr));
    return found.valid();
  }

  bool runsAsAdministrator() override { return base::runsAsAdministrator(); }

  bool runHidden(const std::wstring& verb, const std::wstring& program, const std::wstring& arguments) override {
    base::UniqueHandle process = base::startHiddenThroughShell(verb.c_str(), program, arguments);
    if (!process) return false;
    // The wait's result is ignored: true means only that the program started, and the caller looks
    // in the store again.
    WaitForSingleObject(process.get(), CERTUTIL_WAIT_MS);
    return true;
  }
};

}  // namespace

ICertificateCalls& systemCertificateCalls() {
  static SystemCertificateCalls calls;
  return calls;
}

// The first decode call only measures the DER size; the second fills the buffer. The header
// decoding reads the text between the first BEGIN and END lines.
bool pemThumbprint(const std::string& pem, std::string& sha1) {
  DWORD derBytes = 0;
  if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                            &derBytes, nullptr, nullptr) ||
      derBytes == 0)
    return false;
  std::string der(derBytes, '\0');
  if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                            reinterpret_cast<BYTE*>(&der[0]), &derBytes, nullptr, nullptr))
    return false;
  UniqueCertificate certificate(CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), derBytes));
  if (!certificate) return false;
  BYTE hash[SHA1_BYTES] = {};
  DWORD hashBytes = sizeof(hash);
  if (!CertGetCertificateContextProperty(certificate.get(), CERT_SHA1_HASH_PROP_ID, hash, &hashBytes) ||
      hashBytes != SHA1_BYTES)
    return false;
  sha1.assign(reinterpret_cast<const char*>(hash), SHA1_BYTES);
  return true;
}

// A malformed thumbprint returns false without opening any store.
bool isVpnCaInstalled(const CaContext& context) {
  std::string wanted;
  if (!hexToBytes(context.thumbprintHex, wanted)) return false;
  ICertificateCalls& calls = context.calls ? *context.calls : systemCertificateCalls();
  return calls.rootStoreHas(wanted);
}

bool ensureVpnCaInstalled(const CaContext& context) {
  if (isVpnCaInstalled(context)) return true;
  std::string wanted;
  if (!hexToBytes(context.thumbprintHex, wanted)) return false;
  ICertificateCalls& calls = context.calls ? *context.calls : systemCertificateCalls();
  const std::wstring path = context.workDir + L"\\" + CA_FILE_NAME;
  const std::wstring program = base::systemProgramPath(L"certutil.exe");
  // held keeps the PEM file open through runHidden, so certutil reads the same bytes whose
  // thumbprint was just compared.
  base::UniqueHandle held;
  std::string pem, found;
  // A path holding a quote is refused, since the path is placed inside quotes in certutil's
  // arguments.
  if (program.empty() || path.find(L'"') != std::wstring::npos || !openAndRead(path, held, pem) ||
      !pemThumbprint(pem, found) || found != wanted)
    return false;
  if (!calls.runHidden(base::elevationVerb(calls.runsAsAdministrator()), program, L"-addstore ROOT \"" + path + L"\"")) return false;
  // certutil's own outcome is never read, so the store decides.
  return calls.rootStoreHas(wanted);
}

}  // namespace connection
