#pragma once
// The per-connection proxy settings the client changes, the PAC form it writes, and the
// journal that keeps the user's own settings on disk while a session has them switched.
// No Windows header.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace connection {

// WinINet's per-connection flags (PROXY_TYPE_*).
constexpr uint32_t PROXY_FLAG_DIRECT = 0x1;
constexpr uint32_t PROXY_FLAG_PROXY = 0x2;
constexpr uint32_t PROXY_FLAG_AUTO_PROXY_URL = 0x4;
constexpr uint32_t PROXY_FLAG_AUTO_DETECT = 0x8;

// The bypass list the PAC form carries.
extern const wchar_t PAC_PROXY_BYPASS[];

// A text the system may hold or not: "not set" and "set to empty" are different settings.
using OptionalText = std::optional<std::wstring>;

struct PerConnectionOptions {
  uint32_t flags = PROXY_FLAG_DIRECT;
  OptionalText proxyServer;
  OptionalText proxyBypass;
  OptionalText autoConfigUrl;

  bool operator==(const PerConnectionOptions& o) const {
    return flags == o.flags && proxyServer == o.proxyServer && proxyBypass == o.proxyBypass &&
           autoConfigUrl == o.autoConfigUrl;
  }
  bool operator!=(const PerConnectionOptions& o) const { return !(*this == o); }
};

// One connection's settings: an empty name is the LAN connection, else a RAS entry name.
struct ConnectionProxySettings {
  std::wstring connection;
  PerConnectionOptions options;
};

// The settings that point a connection at a PAC script: direct plus the script's URL,
// local names bypassed; the proxy server text is left as the user had it.
PerConnectionOptions pacOptions(const PerConnectionOptions& previous, const std::wstring& pacUrl);
// True when the settings make WinINet use that script.
bool pointsAtPac(const PerConnectionOptions& options, const std::wstring& pacUrl);
// True when the settings make WinINet use a script of the client's own PAC server
// ("http://127.0.0.1:PORT/all.pac" or "/part.pac", whichever port it bound): a session's
// setting, which no longer works once its client is gone, never the user's own.
bool usesClientPacScript(const PerConnectionOptions& options);
// Direct access with automatic detection, as a reset after a session leaves the system:
// no script URL; the proxy server and bypass texts as they are.
PerConnectionOptions directOptions(const PerConnectionOptions& current);

// A process told apart from a later one with the same id: its id and creation time.
struct ProcessStamp {
  uint32_t pid = 0;
  uint64_t createdAt = 0;  // FILETIME as one number; 0: none
  bool operator==(const ProcessStamp& o) const { return pid == o.pid && createdAt == o.createdAt; }
};

// Where a session switched the settings: the system's own store, or the options file
// that the demo's client writes in its place (Wine keeps no script URL).
enum class ProxyStoreKind { SYSTEM, FILE };

// What a session that switched the proxy leaves on disk until it has put it back.
struct ProxyJournal {
  ProcessStamp client;
  ProcessStamp engine;
  ProxyStoreKind store = ProxyStoreKind::SYSTEM;
  std::vector<ConnectionProxySettings> previous;
};

// The journal as a UTF-8 JSON text, and back; false for a text that is no journal (the
// readers never throw, whatever the text holds). A journal without a store names the
// system's.
std::string journalText(const ProxyJournal& journal);
bool parseJournal(const std::string& text, ProxyJournal& journal);

// The options file: every connection's settings as a UTF-8 JSON text, and back.
std::string optionsFileText(const std::vector<ConnectionProxySettings>& connections);
bool parseOptionsFile(const std::string& text, std::vector<ConnectionProxySettings>& connections);

}  // namespace connection
