/*
 * Keeps per-connection proxy options in a JSON file beside the journal. Every read and write
 * rereads the whole file under the lock, and a write replaces the whole file with the updated
 * list, so entries of other connections are kept as they were read.
 */
#include "connection/FileProxyStore.h"

#include "base/Files.h"
#include "core/portable/PathText.h"

namespace connection {

const wchar_t PROXY_OPTIONS_FILE_NAME[] = L"proxy-options.json";

namespace {

// FILE_SHARE_DELETE lets another process rename or delete the file while it is open here.
constexpr DWORD OPTIONS_READ_SHARING = FILE_SHARE_READ | FILE_SHARE_DELETE;

}  // namespace

std::wstring proxyOptionsPath(const std::wstring& journalPath) {
  return core::joinPath(core::parentFolder(journalPath), PROXY_OPTIONS_FILE_NAME);
}

bool FileProxyStore::readAll(std::vector<ConnectionProxySettings>& connections) {
  std::string bytes;
  switch (base::readWholeFile(path_, OPTIONS_READ_SHARING, PROXY_OPTIONS_FILE_MAX_BYTES, bytes)) {
    // An absent file counts as an empty list, so every connection reads as default options and the
    // first write creates the file.
    case base::FileRead::ABSENT:
      connections.clear();
      return true;
    case base::FileRead::UNREADABLE:
      return false;
    case base::FileRead::OK:
      break;
  }
  return parseOptionsFile(bytes, connections);
}

bool FileProxyStore::read(const std::wstring& connection, PerConnectionOptions& out) {
  base::ScopedLock hold(lock_);
  std::vector<ConnectionProxySettings> connections;
  if (!readAll(connections)) return false;
  out = PerConnectionOptions();
  for (const ConnectionProxySettings& s : connections)
    if (s.connection == connection) out = s.options;
  return true;
}

bool FileProxyStore::write(const std::wstring& connection, const PerConnectionOptions& options) {
  base::ScopedLock hold(lock_);
  std::vector<ConnectionProxySettings> connections;
  if (!readAll(connections)) return false;
  bool listed = false;
  for (ConnectionProxySettings& s : connections) {
    // Every entry of the connection is updated, duplicates included.
    if (s.connection == connection) {
      s.options = options;
      listed = true;
    }
  }
  // A connection the file does not list is appended at the end.
  if (!listed) connections.push_back({connection, options});
  // The demo's tools and the road tests read the file while the client or the watchdog
  // writes it back.
  return base::replaceWholeFile(path_, optionsFileText(connections), base::IN_USE_WAIT_MS);
}

}  // namespace connection
