#include "connection/ProxySession.h"

#include <windows.h>

#include "base/Files.h"
#include "connection/FileProxyStore.h"
#include "connection/ProcessStamp.h"
#include "core/Logging.h"
#include "core/portable/PathText.h"

namespace connection {

const wchar_t PROXY_JOURNAL_FILE_NAME[] = L"proxy-journal.json";

namespace {

// The engine left by a dead session exits with this code, as the watchdog ends it.
constexpr UINT STALE_ENGINE_EXIT_CODE = 0xFFFFFFFF;

std::vector<std::wstring> connectionNames(ProxyOptionStore& store) {
  std::vector<std::wstring> names(1);  // the LAN
  store.activeRasConnections(names);
  return names;
}

const PerConnectionOptions* findSaved(const ProxyJournal& journal, const std::wstring& connection) {
  for (const ConnectionProxySettings& s : journal.previous)
    if (s.connection == connection) return &s.options;
  return nullptr;
}

// Moves a journal that cannot be read out of the way under a name of its own, so that no
// session writes over what it may still hold; false when it could not be moved.
bool keepAside(const std::wstring& journalPath) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  wchar_t stamp[32];
  swprintf(stamp, sizeof stamp / sizeof stamp[0], L"%04u%02u%02u-%02u%02u%02u-%03u", now.wYear, now.wMonth,
           now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  const std::wstring aside = journalPath + L".unreadable-" + stamp;
  if (!MoveFileExW(journalPath.c_str(), aside.c_str(), 0)) return false;
  DRELK_LOG_INFO("unreadable proxy journal kept as '%ls'", aside.c_str());
  return true;
}

bool writeBack(ProxyOptionStore& store, const std::vector<ConnectionProxySettings>& settings) {
  bool all = true;
  for (const ConnectionProxySettings& s : settings) {
    if (!store.write(s.connection, s.options)) {
      DRELK_LOG_INFO("proxy settings of '%ls' could not be written back", s.connection.c_str());
      all = false;
    }
  }
  store.refresh();
  return all;
}

}  // namespace

std::wstring proxyJournalPath(const std::wstring& workDir) {
  const std::wstring above = core::parentFolder(workDir);
  return core::joinPath(above.empty() ? workDir : above, PROXY_JOURNAL_FILE_NAME);
}

JournalRead readProxyJournal(const std::wstring& path, ProxyJournal& journal) {
  std::string bytes;
  switch (base::readWholeFile(path, FILE_SHARE_READ, PROXY_JOURNAL_MAX_BYTES, bytes)) {
    case base::FileRead::ABSENT:
      return JournalRead::ABSENT;
    case base::FileRead::UNREADABLE:
      return JournalRead::BROKEN;
    case base::FileRead::OK:
      break;
  }
  return parseJournal(bytes, journal) ? JournalRead::OK : JournalRead::BROKEN;
}

bool switchToPac(ProxyOptionStore& store, const std::wstring& journalPath, const std::wstring& pacUrl,
                 const ProcessStamp& client, const ProcessStamp& engine,
                 const std::function<void()>& beforeSwitch) {
  ProxyJournal older;
  const JournalRead olderRead = readProxyJournal(journalPath, older);
  if (olderRead == JournalRead::BROKEN && !keepAside(journalPath)) {
    DRELK_LOG_INFO("an unreadable proxy journal could not be kept aside; proxy not switched");
    return false;
  }
  const bool hasOlder = olderRead == JournalRead::OK;
  if (hasOlder && older.store != store.kind()) {
    // Its settings belong to the other store and would be lost with the journal.
    DRELK_LOG_INFO("an unrestored journal of another proxy store is left; proxy not switched");
    return false;
  }
  ProxyJournal journal;
  journal.client = client;
  journal.engine = engine;
  journal.store = store.kind();
  for (const std::wstring& name : connectionNames(store)) {
    ConnectionProxySettings s{name, {}};
    const PerConnectionOptions* saved = hasOlder ? findSaved(older, name) : nullptr;
    if (saved) {
      s.options = *saved;
    } else if (!store.read(name, s.options)) {
      // Settings that cannot be read could not be put back: leave them alone.
      DRELK_LOG_INFO("proxy settings of '%ls' unreadable; proxy not switched", name.c_str());
      return false;
    } else if (usesClientPacScript(s.options)) {
      // A session that died with its journal lost left its script behind, whose server is
      // gone with it: the user's own settings are not known, and direct access works.
      DRELK_LOG_INFO("proxy settings of '%ls' name a dead session's script; direct saved instead", name.c_str());
      s.options = directOptions(s.options);
    }
    journal.previous.push_back(s);
  }
  if (!base::replaceWholeFile(journalPath, journalText(journal))) {
    DRELK_LOG_INFO("proxy journal not written; proxy not switched");
    return false;
  }
  if (beforeSwitch) beforeSwitch();
  bool pointed = true;
  for (const ConnectionProxySettings& s : journal.previous) {
    if (!store.write(s.connection, pacOptions(s.options, pacUrl))) pointed = false;
  }
  store.refresh();
  for (const ConnectionProxySettings& s : journal.previous) {
    PerConnectionOptions now;
    if (!store.read(s.connection, now) || !pointsAtPac(now, pacUrl)) pointed = false;
  }
  if (pointed) return true;
  DRELK_LOG_INFO("the system proxy does not keep the PAC URL; settings put back");
  if (writeBack(store, journal.previous)) DeleteFileW(journalPath.c_str());
  return false;
}

RestoreResult restoreFromJournal(ProxyOptionStore& store, const std::wstring& journalPath) {
  ProxyJournal journal;
  switch (readProxyJournal(journalPath, journal)) {
    case JournalRead::ABSENT:
      return RestoreResult::NOTHING_TO_RESTORE;
    case JournalRead::BROKEN:
      DRELK_LOG_INFO("proxy journal unreadable; settings not restored");
      return RestoreResult::FAILED;
    case JournalRead::OK:
      break;
  }
  if (!writeBack(store, journal.previous)) return RestoreResult::FAILED;
  DeleteFileW(journalPath.c_str());
  return RestoreResult::RESTORED;
}

RestoreResult restoreUnfinishedSession(const std::wstring& journalPath) {
  // A journal that cannot be read names the system's store; the restore reports it.
  ProxyJournal journal;
  readProxyJournal(journalPath, journal);
  JournalStores stores(journalPath);
  return restoreUnfinishedSession(stores.of(journal.store), journalPath);
}

RestoreResult restoreUnfinishedSession(ProxyOptionStore& store, const std::wstring& journalPath) {
  ProxyJournal journal;
  if (readProxyJournal(journalPath, journal) == JournalRead::ABSENT) return RestoreResult::NOTHING_TO_RESTORE;
  if (openStampedProcess(journal.client, 0)) return RestoreResult::LEFT_TO_ITS_CLIENT;
  base::UniqueHandle engine = openStampedProcess(journal.engine, PROCESS_TERMINATE);
  if (engine) TerminateProcess(engine.get(), STALE_ENGINE_EXIT_CODE);
  return restoreFromJournal(store, journalPath);
}

}  // namespace connection
