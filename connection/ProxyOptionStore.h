#pragma once
// Where the per-connection proxy settings live. The system's store is WinINet (and RAS
// for the names of the active dial-up connections); Wine keeps only a manual proxy
// there, so tests hand in a store of their own that records what the client wrote, and
// the demo's client writes an options file instead (connection/FileProxyStore.h).
#include <string>
#include <vector>

#include "connection/portable/ProxyOptions.h"

namespace connection {

class ProxyOptionStore {
 public:
  // The settings of one connection ("" is the LAN); false when they cannot be read.
  virtual bool read(const std::wstring& connection, PerConnectionOptions& out) = 0;
  // Writes all four settings of one connection; false when the system refused.
  virtual bool write(const std::wstring& connection, const PerConnectionOptions& options) = 0;
  // Tells WinINet to read its settings again.
  virtual void refresh() = 0;
  // Appends the entry names of the active RAS connections.
  virtual void activeRasConnections(std::vector<std::wstring>& names) = 0;
  // What the session journal names, so that another process restores into this store.
  virtual ProxyStoreKind kind() const { return ProxyStoreKind::SYSTEM; }

 protected:
  ~ProxyOptionStore() = default;
};

// The system's store: WinINet's per-connection options and RAS.
ProxyOptionStore& systemProxyStore();

}  // namespace connection
