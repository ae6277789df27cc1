/*
 * Builds and writes the RAS phonebook entry for a tunnel dial. buildEntryRecord lays out a zeroed
 * record at the size RAS reports, with the shared fields and the protocol's own. writeEntry stores
 * it under VPN_ENTRY_NAME, then stores the pre-shared key when the protocol asks for one.
 */
#include "connection/RasEntry.h"

#include "base/portable/FixedText.h"

namespace connection {

std::vector<BYTE> buildEntryRecord(IRasApi& ras, const EntryProtocol& protocol, const std::wstring& phoneNumber) {
  DWORD bytes = 0;
  // For example, a failed query, or a size below sizeof(RASENTRYW) or above 16 KiB, falls back to
  // sizeof(RASENTRYW). The extra bytes of a larger record stay zero.
  if (ras.entryRecordBytes(bytes) != NO_ERROR || bytes < sizeof(RASENTRYW) || bytes > RAS_ENTRY_MAX_BYTES)
    bytes = sizeof(RASENTRYW);
  std::vector<BYTE> record(bytes, 0);
  auto& entry = *reinterpret_cast<RASENTRYW*>(record.data());
  entry.dwSize = bytes;
  entry.dwType = RASET_Vpn;
  entry.dwEncryptionType = ET_Optional;
  entry.dwfNetProtocols = RASNP_Ip;
  entry.dwFramingProtocol = RASFP_Ppp;
  base::copyToField(entry.szDeviceType, RASDT_Vpn);
  base::copyToField(entry.szLocalPhoneNumber, phoneNumber);
  base::copyToField(entry.szDeviceName, protocol.deviceName);
  entry.dwVpnStrategy = protocol.vpnStrategy;
  entry.dwfOptions = protocol.options;
  entry.dwfOptions2 = protocol.options2;
  entry.dwCustomAuthKey = protocol.customAuthKey;
  return record;
}

DWORD writeEntry(IRasApi& ras, const EntryProtocol& protocol, const std::vector<BYTE>& record,
                 const std::wstring& preSharedKey) {
  DWORD result = ras.setEntryProperties(VPN_ENTRY_NAME, entryOf(record), static_cast<DWORD>(record.size()));
  // The key is written only after the entry was accepted, and only when protocol.preSharedKey is
  // set.
  if (result != NO_ERROR || !protocol.preSharedKey) return result;
  RASCREDENTIALSW credentials = {};
  credentials.dwSize = sizeof(credentials);
  credentials.dwMask = RASCM_PreSharedKey;
  base::copyToField(credentials.szPassword, preSharedKey);
  result = ras.setCredentials(VPN_ENTRY_NAME, credentials);
  SecureZeroMemory(&credentials, sizeof(credentials));  // the key leaves no copy on the stack
  return result;
}

}  // namespace connection
