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
  const bool hasOlder = readProxyJournal(journalPath, older) == JournalRead::OK;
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
