#pragma once
// Switching the system proxy to a PAC script for a session and back. The user's own
// settings are saved before anything changes, in a journal beside the work folder, so
// that whoever ends the session (the client on disconnect or close, the watchdog after a
// crash, the next start after both died) puts back exactly them.
#include <functional>
#include <string>

#include "connection/ProxyOptionStore.h"
#include "connection/portable/ProxyOptions.h"

namespace connection {

extern const wchar_t PROXY_JOURNAL_FILE_NAME[];
// A journal lists a few connections; anything larger is not one.
constexpr size_t PROXY_JOURNAL_MAX_BYTES = 256 * 1024;

// The journal's path for a work folder: in the folder above it, which every client
// version shares, and which the watchdog finds from its own place in the work folder.
std::wstring proxyJournalPath(const std::wstring& workDir);

enum class JournalRead { OK, ABSENT, BROKEN };
JournalRead readProxyJournal(const std::wstring& path, ProxyJournal& journal);

// Saves the settings of the LAN and of every active RAS connection, then points each at
// the script. True only when each reads back pointing at it; otherwise what was written
// is put back, the journal removed, and the result false. A journal left by a session
// that could not restore keeps its older (the user's own) settings; one that cannot be
// read is kept aside ("<journal>.unreadable-<UTC time>"), never written over, and a
// connection still on a script of the client's own server is saved as direct.
// beforeSwitch, when given, runs once the journal is written and before anything is
// switched (the client starts its watchdog there).
bool switchToPac(ProxyOptionStore& store, const std::wstring& journalPath, const std::wstring& pacUrl,
                 const ProcessStamp& client, const ProcessStamp& engine,
                 const std::function<void()>& beforeSwitch = nullptr);

enum class RestoreResult {
  RESTORED,            // every saved setting was written back; the journal is gone
  NOTHING_TO_RESTORE,  // no journal
  LEFT_TO_ITS_CLIENT,  // the journal's client still runs (start-up replay only)
  FAILED,              // a write was refused or the journal is unreadable; it stays
};

// Writes back what the journal holds and removes it once all went back.
RestoreResult restoreFromJournal(ProxyOptionStore& store, const std::wstring& journalPath);

// At start-up: a journal whose client is gone belongs to a session that did not end
// cleanly; its engine is ended when it still runs, and its settings are restored.
RestoreResult restoreUnfinishedSession(ProxyOptionStore& store, const std::wstring& journalPath);
// The same into the store the journal names (the client's start).
RestoreResult restoreUnfinishedSession(const std::wstring& journalPath);

}  // namespace connection
