#include "connection/RasConnections.h"

#include <raserror.h>

#include <cwchar>

#include "base/SystemLibrary.h"

namespace connection {

namespace {

// RAS lists a few connections at most; a larger answer is no answer.
constexpr DWORD RAS_CONNECTIONS_MAX_BYTES = 64 * 1024;
// A refused record size and a connection that comes between two requests each cost one.
constexpr int RAS_ENUM_TRIES = 4;

// Windows 7's connection record ends with a correlation id that MinGW's RASCONNW lacks:
// MinGW's is the older layout, Windows XP's. The records carry and are walked by the
// Windows 7 size; a RAS that refuses it is asked again with the older one.
struct RasConnectionWindows7 {
  RASCONNW head;
  GUID correlationId;
};
constexpr DWORD RASCONN_BYTES_WINDOWS_7 = sizeof(RasConnectionWindows7);
constexpr DWORD RASCONN_BYTES_OLDER = sizeof(RASCONNW);
static_assert(RASCONN_BYTES_OLDER == 1368, "RASCONNW is the layout of Windows XP");
static_assert(RASCONN_BYTES_WINDOWS_7 == 1384, "the connection record of Windows 7");

}  // namespace

void enumRasEntryNames(std::vector<std::wstring>& names, const RasEnumConnectionsCall& enumerate) {
  DWORD recordBytes = RASCONN_BYTES_WINDOWS_7;
  DWORD bytes = 0;
  DWORD count = 0;
  std::vector<BYTE> buffer;
  DWORD result = enumerate(nullptr, &bytes, &count);
  for (int attempt = 0; attempt < RAS_ENUM_TRIES && result != NO_ERROR; ++attempt) {
    if (result == ERROR_INVALID_SIZE && recordBytes == RASCONN_BYTES_WINDOWS_7) {
      recordBytes = RASCONN_BYTES_OLDER;
    } else if (result != ERROR_BUFFER_TOO_SMALL) {
      return;
    }
    if (bytes < recordBytes) bytes = recordBytes;
    if (bytes > RAS_CONNECTIONS_MAX_BYTES) return;
    buffer.assign(bytes, 0);
    reinterpret_cast<RASCONNW*>(buffer.data())->dwSize = recordBytes;
    result = enumerate(reinterpret_cast<RASCONNW*>(buffer.data()), &bytes, &count);
  }
  if (result != NO_ERROR) return;
  for (DWORD i = 0; i < count && (i + 1) * recordBytes <= buffer.size(); ++i) {
    const auto* record = reinterpret_cast<const RASCONNW*>(buffer.data() + i * recordBytes);
    const size_t nameChars = sizeof(record->szEntryName) / sizeof(wchar_t);
    names.emplace_back(record->szEntryName, wcsnlen(record->szEntryName, nameChars));
  }
}

void enumRasEntryNames(std::vector<std::wstring>& names) {
  // From the system folder by full path: the watchdog runs from the work folder.
  static const auto enumerate =
      base::systemFunction<decltype(&RasEnumConnectionsW)>(L"rasapi32.dll", "RasEnumConnectionsW");
  if (enumerate) enumRasEntryNames(names, enumerate);
}

}  // namespace connection
