#pragma once
// Drives tunnel dials as the program does: each on its own thread, its events sent to a
// hidden window of the test thread that records them as WM_RASDIALEVENT, over a scripted
// RAS that sends its own state notifications to the same window and answers status reads
// from a script, recording what the client asked for.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "base/Lock.h"
#include "connection/CaCertificate.h"
#include "connection/RasDial.h"
#include "tests/support/ReplyWindow.h"

namespace connection {

// The window's registered message, as RAS and the dial threads send it.
UINT rasDialEventMessage();

using support::WindowEvent;

// The window the dials and the scripted RAS send their events to.
class EventWindow : public support::ReplyWindow {
 public:
  EventWindow() { recordEventsOf(rasDialEventMessage()); }
};

struct StatusAnswer {
  DWORD result;  // of the read
  DWORD state;
  DWORD error;
};

struct DialRecord {
  std::wstring entryName;
  std::wstring phoneNumber;
  std::wstring userName;
  std::wstring password;
  HWND notifier;
};

class ScriptedRas : public IRasApi {
 public:
  mutable base::CriticalSection lock;

  // Script.
  DWORD entryBytesResult = NO_ERROR;
  DWORD entryBytes = sizeof(RASENTRYW);
  DWORD setEntryResult = NO_ERROR;
  DWORD credentialsResult = NO_ERROR;
  DWORD dialResult = NO_ERROR;
  std::vector<WindowEvent> notifications;  // sent to the notifier while dialling
  std::vector<StatusAnswer> statuses;      // one per read; the last one repeats

  // Record.
  std::vector<std::vector<BYTE>> entries;
  std::vector<DWORD> credentialMasks;
  std::vector<std::wstring> preSharedKeys;
  std::vector<DialRecord> dials;
  int statusReads = 0;
  std::vector<HRASCONN> hungUp;
  std::vector<std::wstring> deletedEntries;
  int activeDials = 0;
  int mostActiveDials = 0;

  // An empty script and record again (between the cases of a table).
  void reset();

  DWORD entryRecordBytes(DWORD& bytes) override;
  DWORD setEntryProperties(const std::wstring& entryName, const RASENTRYW& record, DWORD bytes) override;
  DWORD setCredentials(const std::wstring& entryName, const RASCREDENTIALSW& credentials) override;
  DWORD dial(const RASDIALPARAMSW& params, HWND notifier, HRASCONN& connection) override;
  DWORD connectStatus(HRASCONN connection, RasStatus& status) override;
  DWORD hangUp(HRASCONN connection) override;
  DWORD deleteEntry(const std::wstring& entryName) override;

 private:
  uintptr_t nextHandle_ = 0x100;
};

// The certificate store as a set of thumbprints; certutil runs are recorded and, when
// installs is set, put the file's certificate into the store.
class ScriptedCertificates : public ICertificateCalls {
 public:
  std::vector<std::string> store;
  bool administrator = false;
  bool startsTool = true;
  bool installs = true;
  struct Run {
    std::wstring verb, program, arguments;
  };
  std::vector<Run> runs;
  int storeLookups = 0;

  bool rootStoreHas(const std::string& sha1) override;
  bool runsAsAdministrator() override { return administrator; }
  bool runHidden(const std::wstring& verb, const std::wstring& program, const std::wstring& arguments) override;
};

// One dial on its own thread with a copy of the command; result holds runDial's answer.
class DialThread {
 public:
  DialThread(const core::Command& command, const DialContext& context);
  ~DialThread();  // waits for the end (bounded)
  HANDLE handle() const { return thread_.get(); }
  DWORD result = 0xFFFFFFFF;

 private:
  static DWORD WINAPI procedure(LPVOID self);
  core::Command command_;
  DialContext context_;
  base::UniqueHandle thread_;
};

// A DIAL command for the line id, replying to the window.
core::Command dialCommand(const EventWindow& window, const wchar_t* lineId);

}  // namespace connection
