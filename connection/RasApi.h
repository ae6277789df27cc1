#pragma once
// The RAS calls of a tunnel dial, behind one small interface so tests can script the
// state sequence and record the entry, credentials and dial the client asked for. The
// product keeps the real calls (systemRasApi()); Wine only stubs them.
#include <windows.h>
#include <ras.h>
#include <raserror.h>

#include <string>

namespace connection {

// What a status read tells of a connection.
struct RasStatus {
  DWORD state;  // a RASCONNSTATE
  DWORD error;  // 0, or why the connection failed
};

class IRasApi {
 public:
  virtual ~IRasApi() = default;
  // The size of the system's entry record (RasGetEntryPropertiesW asked with an empty request).
  virtual DWORD entryRecordBytes(DWORD& bytes) = 0;
  // RasSetEntryPropertiesW on the default phonebook; record is `bytes` long.
  virtual DWORD setEntryProperties(const std::wstring& entryName, const RASENTRYW& record, DWORD bytes) = 0;
  virtual DWORD setCredentials(const std::wstring& entryName, const RASCREDENTIALSW& credentials) = 0;
  // RasDialW with the window as notifier (type 0xFFFFFFFF): RAS posts its progress to it.
  // The handle may be set even when the call fails.
  virtual DWORD dial(const RASDIALPARAMSW& params, HWND notifier, HRASCONN& connection) = 0;
  virtual DWORD connectStatus(HRASCONN connection, RasStatus& status) = 0;
  virtual DWORD hangUp(HRASCONN connection) = 0;
  virtual DWORD deleteEntry(const std::wstring& entryName) = 0;
};

// The system's RAS.
IRasApi& systemRasApi();

}  // namespace connection
