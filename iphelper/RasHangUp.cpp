#include "iphelper/RasHangUp.h"

#include <cstring>
#include <memory>

namespace iphelper {

namespace {

// The record of the layout before Windows 7 (also Windows XP's); RAS asks for it when it
// cannot tell the size itself.
constexpr DWORD RAS_RECORD_BYTES_OLD = 1368;
static_assert(sizeof(RASCONNW) == RAS_RECORD_BYTES_OLD, "RASCONNW is the layout before Windows 7");
constexpr DWORD RAS_RECORDS_GUESSED = 10;
// Later layouts only add fields at the end; anything bigger than this is no RAS record.
constexpr DWORD RAS_RECORD_BYTES_MAX = 4096;
// More connections than this are not walked.
constexpr DWORD RAS_CONNECTIONS_MAX = 64;
// A connection can appear between the size query and the read.
constexpr int RAS_ENUM_TRIES = 3;

}  // namespace

void hangUpVpnEntry(IHelperSystem& system, const std::wstring& entryName) {
  if (entryName.empty()) return;
  DWORD bytes = 0;
  DWORD count = 0;
  DWORD result = system.enumRasConnections(nullptr, &bytes, &count);
  std::unique_ptr<char[]> buffer;
  DWORD recordBytes = RAS_RECORD_BYTES_OLD;
  DWORD capacity = 0;
  for (int attempt = 0; attempt < RAS_ENUM_TRIES && result != NO_ERROR; ++attempt) {
    if (result == ERROR_BUFFER_TOO_SMALL) {
      // The size RAS asks for is count records of its own layout; a count of 0 tells
      // nothing of the layout.
      if (count > 0 && bytes / count >= RAS_RECORD_BYTES_OLD && bytes / count <= RAS_RECORD_BYTES_MAX)
        recordBytes = bytes / count;
      if (count == 0) count = RAS_RECORDS_GUESSED;
    } else if (result == ERROR_INVALID_SIZE) {
      recordBytes = RAS_RECORD_BYTES_OLD;
      count = RAS_RECORDS_GUESSED;
    } else {
      return;
    }
    if (count > RAS_CONNECTIONS_MAX) count = RAS_CONNECTIONS_MAX;
    capacity = recordBytes * count;
    bytes = capacity;
    buffer.reset(new char[capacity]());
    reinterpret_cast<RASCONNW*>(buffer.get())->dwSize = recordBytes;
    result = system.enumRasConnections(reinterpret_cast<RASCONNW*>(buffer.get()), &bytes, &count);
  }
  if (result != NO_ERROR || !buffer) return;
  const DWORD walked = count < capacity / recordBytes ? count : capacity / recordBytes;
  bool found = false;
  for (DWORD i = 0; i < walked; ++i) {
    const auto* record = reinterpret_cast<const RASCONNW*>(buffer.get() + i * recordBytes);
    const size_t nameChars = sizeof(record->szEntryName) / sizeof(wchar_t);
    if (wcsnlen(record->szEntryName, nameChars) == nameChars || entryName != record->szEntryName) continue;
    system.hangUpRas(record->hrasconn);
    found = true;
  }
  if (found) system.deleteRasEntry(entryName);
}

}  // namespace iphelper
