// The real calls behind IRasApi.
#include "connection/RasApi.h"

#include <cstring>

namespace connection {

namespace {

// RASCONNSTATUSW grew on Windows 7 (two tunnel end points and a sub-state); an earlier
// system refuses that size with ERROR_INVALID_SIZE and is asked again with its own.
struct RasStatusWindows7 {
  RASCONNSTATUSW head;
  // The 44 bytes that Windows 7 appends after the older record: 608 minus 564.
  BYTE endPointsAndSubState[44];
};
static_assert(sizeof(RASCONNSTATUSW) == 564, "the status record before Windows 7");
static_assert(sizeof(RasStatusWindows7) == 608, "the status record of Windows 7");

class SystemRasApi : public IRasApi {
 public:
  // Asks with no buffer. RAS answers ERROR_BUFFER_TOO_SMALL and sets bytes to its record size, so
  // that answer counts as success; any other result is passed on.
  DWORD entryRecordBytes(DWORD& bytes) override {
    bytes = 0;
    DWORD result = RasGetEntryPropertiesW(nullptr, L"", nullptr, &bytes, nullptr, nullptr);
    return result == ERROR_BUFFER_TOO_SMALL ? NO_ERROR : result;
  }

  DWORD setEntryProperties(const std::wstring& entryName, const RASENTRYW& record, DWORD bytes) override {
    // The RAS prototypes take non-const pointers, so the const_cast only matches their signature.
    return RasSetEntryPropertiesW(nullptr, entryName.c_str(), const_cast<RASENTRYW*>(&record), bytes, nullptr, 0);
  }

  DWORD setCredentials(const std::wstring& entryName, const RASCREDENTIALSW& credentials) override {
    return RasSetCredentialsW(nullptr, entryName.c_str(), const_cast<RASCREDENTIALSW*>(&credentials), FALSE);
  }

  DWORD dial(const RASDIALPARAMSW& params, HWND notifier, HRASCONN& connection) override {
    connection = nullptr;
    // The notifier type 0xFFFFFFFF makes the window the notifier, so the call returns once the
    // dial has started and its progress arrives as messages.
    return RasDialW(nullptr, nullptr, const_cast<RASDIALPARAMSW*>(&params), 0xFFFFFFFF, notifier, &connection);
  }

  DWORD connectStatus(HRASCONN connection, RasStatus& status) override {
    RasStatusWindows7 record;
    std::memset(&record, 0, sizeof(record));
    record.head.dwSize = sizeof(record);
    // The first request uses the Windows 7 size. An older system answers ERROR_INVALID_SIZE, so
    // the record is cleared and requested again with dwSize 564.
    DWORD result = RasGetConnectStatusW(connection, &record.head);
    if (result == ERROR_INVALID_SIZE) {
      std::memset(&record, 0, sizeof(record));
      record.head.dwSize = sizeof(record.head);
      result = RasGetConnectStatusW(connection, &record.head);
    }
    // status is written only on success; after a failure the caller's value is left unchanged.
    if (result == NO_ERROR) status = RasStatus{static_cast<DWORD>(record.head.rasconnstate), record.head.dwError};
    return result;
  }

  DWORD hangUp(HRASCONN connection) override { return RasHangUpW(connection); }

  DWORD deleteEntry(const std::wstring& entryName) override { return RasDeleteEntryW(nullptr, entryName.c_str()); }
};

}  // namespace

IRasApi& systemRasApi() {
  // A single function-local instance, built on first use and shared by every caller.
  static SystemRasApi api;
  return api;
}

}  // namespace connection
