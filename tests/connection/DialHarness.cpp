/*
 * Implements the scripted RAS, the certificate double and the dial thread used by the dial tests.
 * Each ScriptedRas call takes the lock, writes down what it was asked for and answers from fields
 * the test set beforehand. dial sends the scripted notifications only after the lock is released,
 * because SendMessageW waits for the window's own thread to handle each message. DialThread copies
 * the command, runs runDial at once on a new thread, and on destruction pumps this thread's
 * messages until that thread ends, so the dial's sends to the window can still be handled.
 */
#include "tests/connection/DialHarness.h"

#include <algorithm>
#include <cstdlib>

#include "core/portable/ConnectionEventCodes.h"
#include "tests/core/DispatcherHarness.h"
#include "tests/support/TestFiles.h"

using namespace core;
using namespace support;

namespace connection {

namespace {

// Bound handed to pumpUntil in the destructor: 60 s of pumping for the dial thread to end before
// the command texts are freed.
constexpr DWORD DIAL_THREAD_END_WAIT_MS = 60000;

// Returns the text between the first two double quotes, e.g. `-addstore root "C:\t\ca.pem"` gives
// `C:\t\ca.pem`; with no quote, or only one, close is npos and the result is empty.
std::wstring fileOfArguments(const std::wstring& arguments) {
  size_t open = arguments.find(L'"');
  size_t close = open == std::wstring::npos ? open : arguments.find(L'"', open + 1);
  return close == std::wstring::npos ? std::wstring() : arguments.substr(open + 1, close - open - 1);
}

}  // namespace

// RegisterWindowMessageW gives the same id for the same name on every call, so the scripted RAS,
// the dial threads and the window all agree on it.
UINT rasDialEventMessage() { return RegisterWindowMessageW(core::CONNECTION_EVENT_MESSAGE_NAME); }

// nextHandle_ is left as it is, so connection handles keep rising across the cases of a table.
void ScriptedRas::reset() {
  base::ScopedLock held(lock);
  entryBytesResult = NO_ERROR;
  entryBytes = sizeof(RASENTRYW);
  setEntryResult = credentialsResult = dialResult = NO_ERROR;
  notifications.clear();
  statuses.clear();
  entries.clear();
  credentialMasks.clear();
  preSharedKeys.clear();
  dials.clear();
  statusReads = 0;
  hungUp.clear();
  deletedEntries.clear();
  activeDials = mostActiveDials = 0;
}

DWORD ScriptedRas::entryRecordBytes(DWORD& bytes) {
  base::ScopedLock held(lock);
  bytes = entryBytes;
  return entryBytesResult;
}

// Copies exactly `bytes` bytes from the record, so a test sees the size the client passed as well
// as the fields.
DWORD ScriptedRas::setEntryProperties(const std::wstring&, const RASENTRYW& record, DWORD bytes) {
  base::ScopedLock held(lock);
  const BYTE* first = reinterpret_cast<const BYTE*>(&record);
  entries.emplace_back(first, first + bytes);
  return setEntryResult;
}

DWORD ScriptedRas::setCredentials(const std::wstring&, const RASCREDENTIALSW& credentials) {
  base::ScopedLock held(lock);
  credentialMasks.push_back(credentials.dwMask);
  preSharedKeys.push_back(credentials.szPassword);
  return credentialsResult;
}

DWORD ScriptedRas::dial(const RASDIALPARAMSW& params, HWND notifier, HRASCONN& connection) {
  std::vector<WindowEvent> toSend;
  {
    base::ScopedLock held(lock);
    dials.push_back(DialRecord{params.szEntryName, params.szPhoneNumber, params.szUserName, params.szPassword,
                               notifier});
    // Handles start at 0x100 and rise by one per dial.
    connection = reinterpret_cast<HRASCONN>(nextHandle_++);
    // hangUp lowers activeDials, so mostActiveDials holds the most dials open at once.
    mostActiveDials = std::max(mostActiveDials, ++activeDials);
    // Copied under the lock so the sends below run without it.
    toSend = notifications;
  }
  // RAS reports each state to the window as it goes; the window sees them before any
  // event the dial thread sends later.
  for (const WindowEvent& e : toSend) SendMessageW(notifier, rasDialEventMessage(), e.event, e.error);
  return dialResult;
}

DWORD ScriptedRas::connectStatus(HRASCONN, RasStatus& status) {
  base::ScopedLock held(lock);
  ++statusReads;
  // With no script every read fails as an invalid handle.
  if (statuses.empty()) return ERROR_INVALID_HANDLE;
  // statusReads is already counted, so read 1 takes index 0; with two answers, reads 1, 2 and 3
  // take indexes 0, 1 and 1.
  const StatusAnswer& answer = statuses[std::min<size_t>(statusReads, statuses.size()) - 1];
  status = RasStatus{answer.state, answer.error};
  return answer.result;
}

DWORD ScriptedRas::hangUp(HRASCONN connection) {
  base::ScopedLock held(lock);
  hungUp.push_back(connection);
  --activeDials;
  return NO_ERROR;
}

DWORD ScriptedRas::deleteEntry(const std::wstring& entryName) {
  base::ScopedLock held(lock);
  deletedEntries.push_back(entryName);
  return NO_ERROR;
}

bool ScriptedCertificates::rootStoreHas(const std::string& sha1) {
  ++storeLookups;
  return std::find(store.begin(), store.end(), sha1) != store.end();
}

bool ScriptedCertificates::runHidden(const std::wstring& verb, const std::wstring& program,
                                     const std::wstring& arguments) {
  runs.push_back(Run{verb, program, arguments});
  // The run is recorded even when the tool does not start; nothing is installed then.
  if (!startsTool) return false;
  if (installs) {
    std::string sha1;
    // The certificate goes into the store only if a thumbprint is read from the quoted file.
    if (pemThumbprint(readBytes(fileOfArguments(arguments)), sha1)) store.push_back(sha1);
  }
  return true;
}

DialThread::DialThread(const Command& command, const DialContext& context)
    : command_(duplicateCommand(command)), context_(context) {
  // procedure runs on this object, so the object must outlive the thread; the destructor waits for
  // that.
  thread_.reset(CreateThread(nullptr, 0, procedure, this, 0, nullptr));
}

DialThread::~DialThread() {
  if (thread_) pumpUntil([this] { return WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0; },
                         DIAL_THREAD_END_WAIT_MS);
  freeCommandTexts(command_);
}

DWORD WINAPI DialThread::procedure(LPVOID self) {
  auto* t = static_cast<DialThread*>(self);
  // result keeps 0xFFFFFFFF until runDial returns.
  t->result = runDial(t->command_, t->context_);
  return 0;
}

core::Command dialCommand(const EventWindow& window, const wchar_t* lineId) {
  return support::makeCommand(window.handle(), core::DIAL, 0, lineId, nullptr, rasDialEventMessage());
}

}  // namespace connection
