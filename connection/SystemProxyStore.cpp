// The system's proxy option store: WinINet's per-connection options, and RAS for the
// active connections' names. Both come from the system folder by full path
// (base/SystemLibrary.h): the watchdog runs from the work folder.
#include <windows.h>
#include <ras.h>
#include <raserror.h>
#include <wininet.h>

#include <memory>
#include <new>

#include "base/SystemLibrary.h"
#include "connection/ProxyOptionStore.h"

namespace connection {

namespace {

// RAS lists a few connections at most; a larger answer is no answer.
constexpr DWORD RAS_CONNECTIONS_MAX_BYTES = 64 * 1024;
// The Windows 7 size of RASCONNW, by which the records are walked on every version.
constexpr DWORD RASCONNW_WIN7_BYTES = 1332;

constexpr wchar_t WININET_DLL[] = L"wininet.dll";
constexpr wchar_t RAS_DLL[] = L"rasapi32.dll";

// WinINet's option calls, looked up once each; null when the system lacks them.
decltype(&InternetQueryOptionW) queryOption() {
  static const auto query = base::systemFunction<decltype(&InternetQueryOptionW)>(WININET_DLL, "InternetQueryOptionW");
  return query;
}
decltype(&InternetSetOptionW) setOption() {
  static const auto set = base::systemFunction<decltype(&InternetSetOptionW)>(WININET_DLL, "InternetSetOptionW");
  return set;
}

// Texts WinINet hands out are freed with GlobalFree.
std::optional<std::wstring> takeText(wchar_t* text) {
  if (!text) return std::nullopt;
  std::wstring copy(text);
  GlobalFree(text);
  return copy;
}

class WinInetStore final : public ProxyOptionStore {
 public:
  bool read(const std::wstring& connection, PerConnectionOptions& out) override {
    INTERNET_PER_CONN_OPTIONW options[4] = {};
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[3].dwOption = INTERNET_PER_CONN_AUTOCONFIG_URL;
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    list.pszConnection = connection.empty() ? nullptr : const_cast<wchar_t*>(connection.c_str());
    list.dwOptionCount = 4;
    list.pOptions = options;
    DWORD size = sizeof(list);
    if (!queryOption() || !queryOption()(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size)) return false;
    out.flags = options[0].Value.dwValue;
    out.proxyServer = takeText(options[1].Value.pszValue);
    out.proxyBypass = takeText(options[2].Value.pszValue);
    out.autoConfigUrl = takeText(options[3].Value.pszValue);
    return true;
  }

  bool write(const std::wstring& connection, const PerConnectionOptions& o) override {
    INTERNET_PER_CONN_OPTIONW options[4] = {};
    options[0].dwOption = INTERNET_PER_CONN_AUTOCONFIG_URL;
    options[0].Value.pszValue = textOrNull(o.autoConfigUrl);
    options[1].dwOption = INTERNET_PER_CONN_FLAGS;
    options[1].Value.dwValue = o.flags;
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[2].Value.pszValue = textOrNull(o.proxyBypass);
    options[3].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[3].Value.pszValue = textOrNull(o.proxyServer);
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    list.pszConnection = connection.empty() ? nullptr : const_cast<wchar_t*>(connection.c_str());
    list.dwOptionCount = 4;
    list.pOptions = options;
    return setOption() && setOption()(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list)) != FALSE;
  }

  void refresh() override {
    if (setOption()) setOption()(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0);
  }

  void activeRasConnections(std::vector<std::wstring>& names) override { enumRasEntryNames(names); }

 private:
  static wchar_t* textOrNull(const OptionalText& text) {
    return text ? const_cast<wchar_t*>(text->c_str()) : nullptr;
  }
};

}  // namespace

ProxyOptionStore& systemProxyStore() {
  static WinInetStore store;
  return store;
}

void enumRasEntryNames(std::vector<std::wstring>& names) {
  static const auto enumerate = base::systemFunction<decltype(&RasEnumConnectionsW)>(RAS_DLL, "RasEnumConnectionsW");
  if (!enumerate) return;
  DWORD bytes = 0;
  DWORD count = 0;
  if (enumerate(nullptr, &bytes, &count) != ERROR_BUFFER_TOO_SMALL || bytes == 0 ||
      bytes > RAS_CONNECTIONS_MAX_BYTES)
    return;
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[bytes]());
  if (!buffer) return;
  reinterpret_cast<RASCONNW*>(buffer.get())->dwSize = RASCONNW_WIN7_BYTES;
  if (enumerate(reinterpret_cast<RASCONNW*>(buffer.get()), &bytes, &count) != 0) return;
  for (DWORD i = 0; i < count && (i + 1) * RASCONNW_WIN7_BYTES <= bytes; ++i) {
    const auto* record = reinterpret_cast<const RASCONNW*>(buffer.get() + i * RASCONNW_WIN7_BYTES);
    names.emplace_back(record->szEntryName);
  }
}

}  // namespace connection
