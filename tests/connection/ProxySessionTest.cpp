// Switching the system proxy to the PAC script and back, through the journal on disk.
#include <gtest/gtest.h>
#include <windows.h>
#include <raserror.h>

#include <functional>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "connection/FileProxyStore.h"
#include "connection/ProcessStamp.h"
#include "connection/ProxySession.h"
#include "connection/RasConnections.h"
#include "tests/support/TestFiles.h"
#include "tests/connection/RecordingProxyStore.h"

using namespace support;

using namespace connection;

namespace {

// The script URL each switch installs. Its host, port range, file name and lack of query fall
// among the forms the ProxyOptions test counts as the client's own, so a later session takes it
// for a dead session's script.
const wchar_t kPacUrl[] = L"http://127.0.0.1:81/part.pac";

// The stamp of a process that has ended: a short-lived child of this test.
ProcessStamp endedProcessStamp() {
  // The buffer is a writable array because CreateProcessW may write into the command line it is
  // given.
  wchar_t commandLine[] = L"cmd.exe /c exit 0";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  ProcessStamp stamp;
  // If the child cannot be started, a default stamp comes back, and the tests that use it then see
  // an empty stamp in place of an ended process.
  if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &info))
    return stamp;
  // The stamp is taken at the wait below while these handles are still open, so the process can
  // still be queried after it has exited; both handles close on return.
  const base::UniqueHandle process(info.hProcess);
  const base::UniqueHandle thread(info.hThread);
  // Waits up to 30000 ms. If the child has not exited by then, the stamp below is of a process
  // that still runs.
  WaitForSingleObject(process.get(), 30000);
  stampOf(process.get(), stamp);
  return stamp;
}

// Journals and options files as a crash, a full disk, another program or an attacker may
// leave them: each is refused by its reader, none throws.
struct DamagedText {
  // Printed with each failed expectation so the failing case can be told apart.
  const char* name;
  // The whole damaged file, which may hold NUL bytes or be empty.
  std::string text;
};

// Replaces only the first match. If `from` is absent, the text comes back unchanged, so a case
// whose pattern no longer occurs would hand the parser a good journal and its EXPECT_FALSE would
// fail.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each case starts from one valid journal and changes a single value or structure. The patterns
// depend on how journalText writes it: flags as `"flags" : 3`, which is DIRECT|PROXY here, and the
// LAN's connection name as an empty string. The client's pid 1234 is the first "1234" in the text.
std::vector<DamagedText> damagedJournals() {
  ProxyJournal j;
  j.client = {1234, 0x01D9ABCDEF012345ull};
  j.engine = {5678, 42};
  PerConnectionOptions o;
  o.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_PROXY;
  o.proxyServer = L"127.0.0.9:3128";
  j.previous.push_back({L"", o});
  const std::string good = journalText(j);
  // The creation time is written as a quoted decimal string. The cases swap this whole token: for
  // example 99999999999999999999 is above 18446744073709551615, the largest 64-bit value, and
  // 18446744073709551616 is one above it.
  const std::string created = "\"" + std::to_string(j.client.createdAt) + "\"";
  return {
      {"a time above 2^64-1", replaced(good, created, "\"99999999999999999999\"")},
      {"a time of 2^64", replaced(good, created, "\"18446744073709551616\"")},
      {"a time of a thousand digits", replaced(good, created, "\"" + std::string(1000, '9') + "\"")},
      {"a time as a number", replaced(good, created, "131474012345678901")},
      {"a time with a sign", replaced(good, created, "\"+42\"")},
      {"an empty time", replaced(good, created, "\"\"")},
      {"a process id above 32 bits", replaced(good, "1234", "4294967296")},
      {"a process id of 1e999", replaced(good, "1234", "1e999")},
      {"a negative process id", replaced(good, "1234", "-1")},
      {"flags of thirty digits", replaced(good, "\"flags\" : 3", "\"flags\" : 123456789012345678901234567890")},
      {"flags as text", replaced(good, "\"flags\" : 3", "\"flags\" : \"3\"")},
      {"a connection name as a number", replaced(good, "\"connection\" : \"\"", "\"connection\" : 7")},
      {"a proxy server as a list", replaced(good, "\"127.0.0.9:3128\"", "[]")},
      {"the version as text", replaced(good, "\"version\" : 1", "\"version\" : \"1\"")},
      {"the client as a list", replaced(good, "\"client\" :", "\"client\" : [], \"x\" :")},
      {"the settings as an object", replaced(good, "\"previous\" :", "\"previous\" : {}, \"x\" :")},
      {"a store as a number", replaced(good, "\"system\"", "1")},
      {"nested a thousand deep",
       "{\"version\":1,\"previous\":" + std::string(1000, '[') + std::string(1000, ']') + "}"},
      {"nested a hundred thousand deep", std::string(100000, '[')},
      {"objects nested deep", replaced(good, "\"client\" :", "\"x\" : " + [] {
                                 // Five thousand nested objects inside a key the reader does not
                                 // know, to test depth as well as unknown keys.
                                 std::string deep;
                                 for (int i = 0; i < 5000; ++i) deep += "{\"a\":";
                                 return deep + "1" + std::string(5000, '}') + ", \"client\" :";
                               }())},
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut inside the time", good.substr(0, good.find(created) + 5)},
      {"cut to one brace", "{"},
      {"empty", ""},
      {"NUL bytes", std::string(64, '\0')},
      {"a list", "[]"},
  };
}

// RasEnumConnectionsW as a RAS answers it that takes records of one size only: Windows 7's
// (1384 bytes), or Windows XP's (1368), which may also refuse the size query without a
// buffer. Every request is recorded.
struct ScriptedRasListing {
  // The only record size this listing accepts; records are laid out at this stride.
  DWORD recordBytes;
  // When false, a call with no buffer gets ERROR_INVALID_SIZE instead of the needed size.
  bool namesSizeWithoutBuffer;
  std::vector<std::wstring> names;
  // One entry per call: the first record's dwSize, or 0 when no buffer was passed.
  std::vector<DWORD> askedRecordBytes;

  // With two names and 1384-byte records, a query without a buffer reports 2768 bytes and count 2
  // with ERROR_BUFFER_TOO_SMALL. A buffer whose first record has another dwSize is refused. A
  // buffer under 2768 bytes gets the size back. Otherwise both records are filled and NO_ERROR is
  // returned.
  DWORD operator()(RASCONNW* records, DWORD* bytes, DWORD* count) {
    const DWORD needed = recordBytes * static_cast<DWORD>(names.size());
    askedRecordBytes.push_back(records ? records->dwSize : 0);
    if (!records) {
      if (!namesSizeWithoutBuffer) return ERROR_INVALID_SIZE;
      *bytes = needed;
      *count = static_cast<DWORD>(names.size());
      return ERROR_BUFFER_TOO_SMALL;
    }
    if (records->dwSize != recordBytes) return ERROR_INVALID_SIZE;
    if (*bytes < needed) {
      *bytes = needed;
      return ERROR_BUFFER_TOO_SMALL;
    }
    for (size_t i = 0; i < names.size(); ++i) {
      // The records are stepped by recordBytes, not by sizeof(RASCONNW), so the caller must read
      // them back at the same stride.
      auto* record = reinterpret_cast<RASCONNW*>(reinterpret_cast<BYTE*>(records) + i * recordBytes);
      record->dwSize = recordBytes;
      // Each record gets a distinct handle value.
      record->hrasconn = reinterpret_cast<HRASCONN>(0x40 + i);
      // wcsncpy pads the rest of the name with zeros only when the name is shorter than
      // RAS_MaxEntryName; the dial-up names used here are.
      wcsncpy(record->szEntryName, names[i].c_str(), RAS_MaxEntryName);
    }
    *bytes = needed;
    *count = static_cast<DWORD>(names.size());
    return NO_ERROR;
  }
};

class ProxySessionTest : public ::testing::Test {
 protected:
  TempFolder base;
  // Resolves to proxy-journal.json directly in base (not inside V30), which is where listTree
  // finds it later.
  std::wstring journal() const { return proxyJournalPath(base / L"V30"); }
  // A store held in memory, keyed by connection name, with the empty name for the LAN. It records
  // every write, so a test can check that nothing was written.
  RecordingProxyStore store;
};

}  // namespace

TEST(ProxyJournalText, KeepsEveryTextAndTellsUnsetFromEmpty) {
  ProxyJournal j;
  j.client = {1234, 0x01D9ABCDEF012345ull};
  j.engine = {5678, 42};
  PerConnectionOptions o;
  o.flags = 3;
  o.proxyServer = L"127.0.0.9:3128";
  // An empty bypass is set on purpose, so that the round trip must keep "set to empty" apart from
  // the unset autoConfigUrl checked below.
  o.proxyBypass = L"";
  j.previous.push_back({L"", o});
  // Quotes, a backslash and non-ASCII text must survive the journal's escaping.
  j.previous.push_back({L"拨号 \"连接\"\\1", PerConnectionOptions{}});
  ProxyJournal back;
  ASSERT_TRUE(parseJournal(journalText(j), back));
  EXPECT_EQ(back.client, j.client);
  EXPECT_EQ(back.engine, j.engine);
  ASSERT_EQ(back.previous.size(), 2u);
  EXPECT_EQ(back.previous[0].options, o);
  EXPECT_FALSE(back.previous[0].options.autoConfigUrl.has_value());
  EXPECT_EQ(back.previous[1].connection, L"拨号 \"连接\"\\1");

  // A journal that never named a store reads back as the system store.
  EXPECT_EQ(back.store, ProxyStoreKind::SYSTEM);
  j.store = ProxyStoreKind::FILE;
  ASSERT_TRUE(parseJournal(journalText(j), back));
  EXPECT_EQ(back.store, ProxyStoreKind::FILE);

  // These are refused: an empty text, a cut text, a list, a version other than 1, and a client
  // object with no fields.
  for (const char* broken : {"", "{", "[]", "{\"version\":2}", "{\"version\":1,\"client\":{}}"})
    EXPECT_FALSE(parseJournal(broken, back)) << broken;
  // A store this client does not know is not restored into some other store.
  std::string otherStore = journalText(j);
  // `"file"` is six characters including its quotes, so only the store's value is replaced.
  otherStore.replace(otherStore.find("\"file\""), 6, "\"registry\"");
  EXPECT_FALSE(parseJournal(otherStore, back));
}

TEST(ProxyJournalText, DamagedJournalsAndOptionsFilesAreRefusedWithoutThrowing) {
  for (const DamagedText& damaged : damagedJournals()) {
    ProxyJournal journal;
    bool parsed = true;
    EXPECT_NO_THROW(parsed = parseJournal(damaged.text, journal)) << damaged.name;
    EXPECT_FALSE(parsed) << damaged.name;
    // The same damage in the options file's list of connections.
    std::vector<ConnectionProxySettings> connections;
    // For the options file, everything before the "previous" key is replaced by an options header,
    // keeping the rest; 10 is the length of `"previous"` with its quotes. Texts without that key
    // are passed unchanged. Here only the absence of an exception is checked.
    const size_t list = damaged.text.find("\"previous\"");
    const std::string options = list == std::string::npos
                                    ? damaged.text
                                    : "{\"version\":1,\"connections\"" + damaged.text.substr(list + 10);
    EXPECT_NO_THROW(parseOptionsFile(options, connections)) << damaged.name;
  }
  // A time at the top of 64 bits is still a time.
  ProxyJournal j;
  // The top of the range must still be accepted, so the first cases are refused for being above
  // 2^64-1 and not for being large.
  j.client = {1, 0xFFFFFFFFFFFFFFFFull};
  ProxyJournal back;
  ASSERT_TRUE(parseJournal(journalText(j), back));
  EXPECT_EQ(back.client.createdAt, 0xFFFFFFFFFFFFFFFFull);
}

TEST(ProxyOptions, OnlyTheClientsOwnScriptsCountAsADeadSessionsSetting) {
  struct Case {
    const wchar_t* url;
    uint32_t flags;
    bool clients;
  } cases[] = {
      {L"http://127.0.0.1:81/all.pac", PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_PROXY_URL, true},
      {L"http://127.0.0.1:82/part.pac", PROXY_FLAG_AUTO_PROXY_URL, true},
      {L"http://127.0.0.1:65535/all.pac", PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_PROXY_URL, true},
      {L"http://127.0.0.1:81/all.pac", PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_DETECT, false},  // not in use
      {L"http://127.0.0.1:0/all.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"http://127.0.0.1:65536/all.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"http://127.0.0.1:/all.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"http://127.0.0.1/all.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"http://127.0.0.9:81/all.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"http://127.0.0.1:81/all.pac?v=2", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"http://127.0.0.1:81/user-own.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
      {L"https://127.0.0.1:81/all.pac", PROXY_FLAG_AUTO_PROXY_URL, false},
  };
  for (const Case& c : cases) {
    PerConnectionOptions options;
    options.flags = c.flags;
    options.autoConfigUrl = c.url;
    EXPECT_EQ(usesClientPacScript(options), c.clients) << c.url;
  }
  PerConnectionOptions noUrl;
  noUrl.flags = PROXY_FLAG_AUTO_PROXY_URL;
  // The flag alone, with no URL set, does not count.
  EXPECT_FALSE(usesClientPacScript(noUrl));
}

TEST(FileProxyStore, KeepsEachConnectionsSettingsExactly) {
  TempFolder folder;
  FileProxyStore file(proxyOptionsPath(proxyJournalPath(folder / L"V30")));
  PerConnectionOptions read;
  // No file yet: a fresh system's direct access.
  ASSERT_TRUE(file.read(L"", read));
  EXPECT_EQ(read, PerConnectionOptions{});
  for (const PreviousSettings& previous : previousSettingsTable()) {
    SCOPED_TRACE(previous.name);
    ASSERT_TRUE(file.write(L"", previous.options));
    // The second connection is written after the LAN, and the LAN's read below shows that writing
    // one entry leaves the other intact.
    ASSERT_TRUE(file.write(L"拨号 1", pacOptions(previous.options, kPacUrl)));
    ASSERT_TRUE(file.read(L"", read));
    EXPECT_EQ(read, previous.options);
    ASSERT_TRUE(file.read(L"拨号 1", read));
    EXPECT_EQ(read, pacOptions(previous.options, kPacUrl));
  }
  EXPECT_EQ(proxyOptionsPath(proxyJournalPath(folder / L"V30")), folder / L"proxy-options.json");
  // A file that is no options file is neither read nor overwritten.
  writeBytes(folder / L"proxy-options.json", "{\"version\":1,\"connections\":[{}]}");
  EXPECT_FALSE(file.read(L"", read));
  EXPECT_FALSE(file.write(L"", PerConnectionOptions{}));
  EXPECT_EQ(readBytes(folder / L"proxy-options.json"), "{\"version\":1,\"connections\":[{}]}");
}

TEST_F(ProxySessionTest, SwitchThenRestorePutsBackExactlyThePreviousSettings) {
  for (const PreviousSettings& previous : previousSettingsTable()) {
    SCOPED_TRACE(previous.name);
    // Cleared on each pass so that no connection from the previous case stays in the store.
    store.settings.clear();
    store.settings[L""] = previous.options;
    store.settings[L"Office VPN"] = previous.options;
    store.rasConnections = {L"Office VPN"};

    // A default ProcessStamp is passed as the engine.
    ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
    for (const wchar_t* name : {L"", L"Office VPN"}) {
      const PerConnectionOptions now = store.of(name);
      // Every switched connection gets DIRECT|AUTO_PROXY_URL, the script URL and the "<local>"
      // bypass, whatever it had before.
      EXPECT_EQ(now.flags, PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_PROXY_URL);
      EXPECT_EQ(now.autoConfigUrl.value_or(L""), kPacUrl);
      EXPECT_EQ(now.proxyBypass.value_or(L""), L"<local>");
    }
    EXPECT_TRUE(base::fileExists(journal()));

    EXPECT_EQ(restoreFromJournal(store, journal()), RestoreResult::RESTORED);
    EXPECT_EQ(store.lan(), previous.options);
    EXPECT_EQ(store.of(L"Office VPN"), previous.options);
    EXPECT_FALSE(base::fileExists(journal()));
    // A successful restore deletes the journal, so a second one finds nothing.
    EXPECT_EQ(restoreFromJournal(store, journal()), RestoreResult::NOTHING_TO_RESTORE);
  }
}

// Two dial-up connections are active: both are journaled, switched and restored with the
// LAN, on a RAS that takes only Windows 7's connection record and on ones that take only
// the older record.
TEST_F(ProxySessionTest, EveryActiveRasConnectionIsSwitchedOnEitherRecordSize) {
  // askedRecordBytes here is the exact sequence of requests expected, compared with what the
  // listing records.
  struct Case {
    const char* name;
    ScriptedRasListing ras;
    std::vector<DWORD> askedRecordBytes;
  };
  const std::vector<std::wstring> dialUp = {L"拨号连接", L"PPPoE 宽带"};
  const Case cases[] = {
      {"Windows 7", {1384, true, dialUp, {}}, {0, 1384}},
      {"Windows XP", {1368, true, dialUp, {}}, {0, 1384, 1368}},
      {"Windows XP refusing the size query", {1368, false, dialUp, {}}, {0, 1368, 1368}},
  };
  const PreviousSettings manual = previousSettingsTable()[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of the case's listing, so each case starts with no recorded requests.
    ScriptedRasListing ras = c.ras;
    store.settings.clear();
    store.settings[L""] = manual.options;
    for (const std::wstring& name : dialUp) store.settings[name] = manual.options;
    // std::ref makes enumRasEntryNames call this very listing, so its requests land in `ras` and
    // can be checked below.
    store.listsRasConnections = [&ras](std::vector<std::wstring>& names) { enumRasEntryNames(names, std::ref(ras)); };

    ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
    EXPECT_EQ(ras.askedRecordBytes, c.askedRecordBytes);
    ProxyJournal saved;
    ASSERT_EQ(readProxyJournal(journal(), saved), JournalRead::OK);
    // LAN first, then each dial-up name in the order the listing returned them.
    ASSERT_EQ(saved.previous.size(), 3u);
    for (size_t i = 0; i < dialUp.size(); ++i) {
      EXPECT_EQ(saved.previous[i + 1].connection, dialUp[i]);
      EXPECT_EQ(saved.previous[i + 1].options, manual.options);
      EXPECT_TRUE(pointsAtPac(store.of(dialUp[i]), kPacUrl));
    }
    EXPECT_EQ(restoreFromJournal(store, journal()), RestoreResult::RESTORED);
    for (const std::wstring& name : dialUp) EXPECT_EQ(store.of(name), manual.options);
  }
}

TEST_F(ProxySessionTest, AStoreThatDropsTheScriptUrlIsNotTakenForSwitched) {
  const PreviousSettings manual = previousSettingsTable()[1];
  store.settings[L""] = manual.options;
  // The store silently loses the URL on write. The switch must find this when it reads back,
  // report failure, leave the LAN as it was and leave no journal.
  store.dropsAutoConfigUrl = true;
  EXPECT_FALSE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
  EXPECT_EQ(store.lan(), manual.options);
  EXPECT_FALSE(base::fileExists(journal()));
}

TEST_F(ProxySessionTest, ASecondSwitchKeepsTheUsersSettingsOfAnUnrestoredJournal) {
  const PreviousSettings manual = previousSettingsTable()[1];
  store.settings[L""] = manual.options;
  ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
  // The journal from the first switch is not restored in between. The second switch must keep that
  // journal's previous settings, not the first script, so the restore below returns the manual
  // settings.
  ASSERT_TRUE(switchToPac(store, journal(), L"http://127.0.0.1:82/all.pac", currentProcessStamp(),
                          ProcessStamp{}));
  EXPECT_EQ(restoreFromJournal(store, journal()), RestoreResult::RESTORED);
  EXPECT_EQ(store.lan(), manual.options);
}

TEST_F(ProxySessionTest, StartUpReplayRestoresOnlyWhenTheJournalsClientIsGone) {
  // Entry 2 is a setting the user already had, and restoring must bring it back as it was.
  const PreviousSettings ownPac = previousSettingsTable()[2];
  store.settings[L""] = ownPac.options;
  // A client that still runs (this process) keeps its session.
  ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
  // The journal's client is this live process, so start-up replay leaves both the setting and the
  // journal alone.
  EXPECT_EQ(restoreUnfinishedSession(store, journal()), RestoreResult::LEFT_TO_ITS_CLIENT);
  EXPECT_TRUE(pointsAtPac(store.lan(), kPacUrl));
  // The same id with another start time is another process: its session is over.
  ProcessStamp reused = currentProcessStamp();
  // Same pid, but a creation time one tick earlier: the stamp no longer matches a live process, so
  // the session counts as ended.
  reused.createdAt -= 1;
  // The earlier journal is still on disk; this switch keeps its saved settings, which is why
  // ownPac comes back below.
  ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, reused, ProcessStamp{}));
  EXPECT_EQ(restoreUnfinishedSession(store, journal()), RestoreResult::RESTORED);
  EXPECT_EQ(store.lan(), ownPac.options);
  // And a client that ended.
  ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, endedProcessStamp(), ProcessStamp{}));
  EXPECT_EQ(restoreUnfinishedSession(store, journal()), RestoreResult::RESTORED);
  EXPECT_EQ(store.lan(), ownPac.options);
  EXPECT_FALSE(base::fileExists(journal()));
}

TEST_F(ProxySessionTest, StartUpReplayRestoresIntoTheStoreTheJournalNames) {
  // The session switched the options file; the next start restores there, not WinINet.
  FileProxyStore file(proxyOptionsPath(journal()));
  const PreviousSettings manual = previousSettingsTable()[1];
  ASSERT_TRUE(file.write(L"", manual.options));
  PerConnectionOptions system;
  ASSERT_TRUE(systemProxyStore().read(L"", system));
  ASSERT_TRUE(switchToPac(file, journal(), kPacUrl, endedProcessStamp(), ProcessStamp{}));
  // No store is passed: replay takes the store named in the journal, which is the file.
  EXPECT_EQ(restoreUnfinishedSession(journal()), RestoreResult::RESTORED);
  PerConnectionOptions read;
  ASSERT_TRUE(file.read(L"", read));
  EXPECT_EQ(read, manual.options);
  PerConnectionOptions systemAfter;
  ASSERT_TRUE(systemProxyStore().read(L"", systemAfter));
  // The system proxy, read before the switch, must come out of replay unchanged.
  EXPECT_EQ(systemAfter, system);
  // A journal of the other store left unrestored is not overwritten by a new session.
  ASSERT_TRUE(switchToPac(file, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
  store.settings[L""] = manual.options;
  // A live file-store journal is on disk. A system-store switch must refuse rather than replace
  // it, and write nothing.
  EXPECT_FALSE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(restoreFromJournal(file, journal()), RestoreResult::RESTORED);
}

// The client's start, the engine thread and the watchdog read the journal; a damaged one
// is neither restored from nor written over, and the next session saves direct access
// in place of the dead session's script.
TEST_F(ProxySessionTest, ADamagedJournalIsKeptAsideAndTheDeadScriptIsNotSavedAsTheUsers) {
  std::vector<DamagedText> cases = damagedJournals();
  // One case more than damagedJournals: a file one byte over PROXY_JOURNAL_MAX_BYTES, which must
  // be refused by size alone.
  cases.push_back({"over the size cap", std::string(PROXY_JOURNAL_MAX_BYTES + 1, ' ')});
  // writeBytes below needs the folder to exist.
  CreateDirectoryW(base.path().c_str(), nullptr);
  PerConnectionOptions manual;
  manual.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_PROXY;
  manual.proxyServer = L"127.0.0.9:3128";
  // What a session that died with its journal damaged left on the LAN.
  const PerConnectionOptions deadScript = pacOptions(manual, L"http://127.0.0.1:82/all.pac");
  PerConnectionOptions direct = deadScript;
  // What restore is expected to put back over that script: direct with auto-detect, no script URL,
  // and the manual proxy server kept.
  direct.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_DETECT;
  direct.autoConfigUrl.reset();
  for (const DamagedText& damaged : cases) {
    SCOPED_TRACE(damaged.name);
    emptyFolder(base.path());
    store.writes.clear();
    store.settings[L""] = deadScript;
    ASSERT_TRUE(writeBytes(journal(), damaged.text));

    ProxyJournal read;
    EXPECT_EQ(readProxyJournal(journal(), read), JournalRead::BROKEN);
    EXPECT_EQ(restoreUnfinishedSession(store, journal()), RestoreResult::FAILED);
    EXPECT_EQ(restoreFromJournal(store, journal()), RestoreResult::FAILED);
    // Neither restore path may write anything while the journal is unreadable.
    EXPECT_TRUE(store.writes.empty());

    // The switch sets the damaged journal aside under a name starting
    // "proxy-journal.json.unreadable-", with its bytes unchanged, and writes a new journal; the
    // test expects the new one first in the listing.
    ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
    const std::vector<std::wstring> files = listTree(base.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], L"proxy-journal.json");
    EXPECT_EQ(files[1].rfind(L"proxy-journal.json.unreadable-", 0), 0u) << files[1];
    EXPECT_EQ(readBytes(base / files[1]), damaged.text);

    ASSERT_EQ(restoreFromJournal(store, journal()), RestoreResult::RESTORED);
    // The new journal saved direct access, not the dead script it found on the LAN.
    EXPECT_EQ(store.lan(), direct);
    EXPECT_EQ(listTree(base.path()).size(), 1u);  // the damaged journal stays aside
  }
}

TEST_F(ProxySessionTest, ASessionOverADeadSessionsScriptWithoutAJournalSavesDirectAccess) {
  PerConnectionOptions manual = previousSettingsTable()[1].options;
  const PreviousSettings ownPac = previousSettingsTable()[2];
  // There is no journal, and the LAN carries a client-form script on port 83. The switch must save
  // the direct form of it, while the VPN's own script is saved unchanged.
  store.settings[L""] = pacOptions(manual, L"http://127.0.0.1:83/part.pac");
  store.settings[L"Office VPN"] = ownPac.options;  // the user's own script is the user's
  store.rasConnections = {L"Office VPN"};
  ASSERT_TRUE(switchToPac(store, journal(), kPacUrl, currentProcessStamp(), ProcessStamp{}));
  ASSERT_EQ(restoreFromJournal(store, journal()), RestoreResult::RESTORED);
  EXPECT_EQ(store.lan().flags, PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_DETECT);
  EXPECT_FALSE(store.lan().autoConfigUrl.has_value());
  EXPECT_EQ(store.lan().proxyServer, manual.proxyServer);
  EXPECT_EQ(store.of(L"Office VPN"), ownPac.options);
}

TEST_F(ProxySessionTest, AnUnreadableJournalIsReportedAndKept) {
  CreateDirectoryW(base.path().c_str(), nullptr);
  writeBytes(journal(), "{not a journal");
  // Restore fails, keeps the unreadable file in place and writes nothing to the store.
  EXPECT_EQ(restoreFromJournal(store, journal()), RestoreResult::FAILED);
  EXPECT_TRUE(base::fileExists(journal()));
  EXPECT_TRUE(store.writes.empty());
}

// Wine's WinINet keeps a manual proxy (not a script URL): that much of the system's
// own store is shown to round-trip here.
TEST(SystemProxyStore, AManualProxyRoundTripsThroughWinInet) {
  ProxyOptionStore& system = systemProxyStore();
  PerConnectionOptions before;
  ASSERT_TRUE(system.read(L"", before));
  PerConnectionOptions manual;
  manual.flags = PROXY_FLAG_PROXY;
  manual.proxyServer = L"127.0.0.9:3128";
  ASSERT_TRUE(system.write(L"", manual));
  PerConnectionOptions read;
  ASSERT_TRUE(system.read(L"", read));
  // Only the proxy bit and the server are checked, because the read may hold other flags too.
  EXPECT_TRUE(read.flags & PROXY_FLAG_PROXY);
  EXPECT_EQ(read.proxyServer.value_or(L""), L"127.0.0.9:3128");
  // Puts back the settings read before the test.
  EXPECT_TRUE(system.write(L"", before));
  std::vector<std::wstring> ras;
  enumRasEntryNames(ras);  // Wine has no RAS connection: nothing, and no failure
  EXPECT_TRUE(ras.empty());
}
