#pragma once
// A proxy option store that keeps what the client wrote, for tests: Wine's WinINet keeps
// only a manual proxy, so the PAC settings are read back from here.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Lock.h"
#include "connection/ProxyOptionStore.h"

class RecordingProxyStore final : public connection::ProxyOptionStore {
 public:
  bool read(const std::wstring& name, connection::PerConnectionOptions& out) override {
    base::ScopedLock hold(lock_);
    out = settings[name];
    return true;
  }
  bool write(const std::wstring& name, const connection::PerConnectionOptions& options) override {
    base::ScopedLock hold(lock_);
    writes.push_back({name, options});
    if (dropsAutoConfigUrl) {
      // As Wine does: the script's URL and its flag are not kept.
      connection::PerConnectionOptions kept = options;
      kept.autoConfigUrl.reset();
      kept.flags &= ~connection::PROXY_FLAG_AUTO_PROXY_URL;
      settings[name] = kept;
    } else {
      settings[name] = options;
    }
    return true;
  }
  void refresh() override {
    base::ScopedLock hold(lock_);
    ++refreshes;
  }
  void activeRasConnections(std::vector<std::wstring>& names) override {
    if (listsRasConnections) {
      listsRasConnections(names);
      return;
    }
    base::ScopedLock hold(lock_);
    names.insert(names.end(), rasConnections.begin(), rasConnections.end());
  }

  connection::PerConnectionOptions lan() {
    base::ScopedLock hold(lock_);
    return settings[L""];
  }
  connection::PerConnectionOptions of(const std::wstring& name) {
    base::ScopedLock hold(lock_);
    return settings[name];
  }

  std::map<std::wstring, connection::PerConnectionOptions> settings;
  std::vector<connection::ConnectionProxySettings> writes;
  std::vector<std::wstring> rasConnections;
  // When set, the active RAS connections come from here instead (the system's listing
  // over a scripted RAS).
  std::function<void(std::vector<std::wstring>&)> listsRasConnections;
  int refreshes = 0;
  bool dropsAutoConfigUrl = false;

 private:
  base::CriticalSection lock_;
};

// The user's settings before a session, as tables of cases name them.
struct PreviousSettings {
  const char* name;
  connection::PerConnectionOptions options;
};

inline std::vector<PreviousSettings> previousSettingsTable() {
  using namespace connection;
  PerConnectionOptions direct;
  direct.flags = PROXY_FLAG_DIRECT;
  PerConnectionOptions manual;
  manual.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_PROXY;
  manual.proxyServer = L"127.0.0.9:3128";
  manual.proxyBypass = L"*.corp.example;10.*;<local>";
  PerConnectionOptions ownPac;
  ownPac.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_PROXY_URL;
  ownPac.autoConfigUrl = L"http://127.0.0.9/user-own.pac";
  ownPac.proxyBypass = L"";
  PerConnectionOptions autoDetect;
  autoDetect.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_DETECT;
  return {{"direct", direct}, {"manual proxy with bypass list", manual}, {"own PAC URL", ownPac},
          {"auto-detect", autoDetect}};
}
