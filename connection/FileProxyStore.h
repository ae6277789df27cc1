#pragma once
// The options file: a proxy option store kept in a JSON file beside the session journal
// instead of WinINet. Wine's WinINet keeps only a manual proxy, so the demo's client (the
// setting PROXY_OPTION_STORE=file) writes here, and the demo's tools and the road tests
// read what it wrote; the watchdog and the next start restore into the store the
// journal names.
#include <string>
#include <utility>
#include <vector>

#include "base/Lock.h"
#include "connection/ProxyOptionStore.h"

namespace connection {

extern const wchar_t PROXY_OPTIONS_FILE_NAME[];
// The file lists a few connections; anything larger is not one.
constexpr size_t PROXY_OPTIONS_FILE_MAX_BYTES = 256 * 1024;

// The options file beside a journal.
std::wstring proxyOptionsPath(const std::wstring& journalPath);

class FileProxyStore final : public ProxyOptionStore {
 public:
  explicit FileProxyStore(std::wstring path) : path_(std::move(path)) {}
  // A connection the file does not list has the settings of a fresh system: direct.
  // False when the file is there but unreadable.
  bool read(const std::wstring& connection, PerConnectionOptions& out) override;
  bool write(const std::wstring& connection, const PerConnectionOptions& options) override;
  void refresh() override {}
  // The file stands for the LAN only.
  void activeRasConnections(std::vector<std::wstring>&) override {}
  ProxyStoreKind kind() const override { return ProxyStoreKind::FILE; }

 private:
  bool readAll(std::vector<ConnectionProxySettings>& connections);

  const std::wstring path_;
  base::CriticalSection lock_;
};

// The store a journal's session switched, for those who restore it without having
// switched it themselves (the watchdog, the client's next start).
class JournalStores {
 public:
  explicit JournalStores(const std::wstring& journalPath) : file_(proxyOptionsPath(journalPath)) {}
  ProxyOptionStore& of(ProxyStoreKind kind) { return kind == ProxyStoreKind::FILE ? file_ : systemProxyStore(); }

 private:
  FileProxyStore file_;
};

}  // namespace connection
