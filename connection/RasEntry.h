#pragma once
// The phonebook entry "_Drelk_VPN" of a tunnel dial: the record written for the line's
// protocol, and the pre-shared key of an L2TP/IPsec entry.
#include <windows.h>
#include <ras.h>

#include <string>
#include <vector>

#include "connection/RasApi.h"
#include "connection/portable/EntryProtocol.h"

namespace connection {

constexpr wchar_t VPN_ENTRY_NAME[] = L"_Drelk_VPN";
// Entry records of later systems only add fields; a bigger answer is no entry record.
constexpr DWORD RAS_ENTRY_MAX_BYTES = 16 * 1024;

// The entry record, zero-filled at the size RAS reports for its own record (the layout
// written here is Windows XP's, which every later record begins with; an answer that is
// smaller, too big or missing takes that layout's size), with the settings every
// protocol shares and the protocol's own. The phone number is the line's first address.
std::vector<BYTE> buildEntryRecord(IRasApi& ras, const EntryProtocol& protocol, const std::wstring& phoneNumber);

inline const RASENTRYW& entryOf(const std::vector<BYTE>& record) {
  return *reinterpret_cast<const RASENTRYW*>(record.data());
}

// Writes the entry; for L2TP/IPsec then the pre-shared key. NO_ERROR or the first refusal.
DWORD writeEntry(IRasApi& ras, const EntryProtocol& protocol, const std::vector<BYTE>& record,
                 const std::wstring& preSharedKey);

}  // namespace connection
