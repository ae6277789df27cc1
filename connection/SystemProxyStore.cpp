// The system's proxy option store: WinINet's per-connection options, and RAS for the
// active connections' names. Both come from the system folder by full path
// (base/SystemLibrary.h): the watchdog runs from the work folder.
#include <windows.h>
#include <wininet.h>

#include "base/SystemLibrary.h"
#include "connection/ProxyOptionStore.h"
#include "connection/RasConnections.h"

namespace connection {

namespace {

constexpr wchar_t WININET_DLL[] = L"wininet.dll";

// WinINet's option calls, looked up once each; null when the system lacks them.
decltype(&InternetQueryOptionW) queryOption() {
  // A function-local static: the lookup runs on the first call only, and every later call returns
  // the same pointer, null included, so a missing export is not looked up again.
  static const auto query = base::systemFunction<decltype(&InternetQueryOptionW)>(WININET_DLL, "InternetQueryOptionW");
  return query;
}
decltype(&InternetSetOptionW) setOption() {
  static const auto set = base::systemFunction<decltype(&InternetSetOptionW)>(WININET_DLL, "InternetSetOptionW");
  return set;
}

// Texts WinINet hands out are freed with GlobalFree.
std::optional<std::wstring> takeText(wchar_t* text) {
  // A null pointer stays "not set" rather than becoming an empty text; otherwise the text is
  // copied before GlobalFree releases the buffer it lives in.
  if (!text) return std::nullopt;
  std::wstring copy(text);
  GlobalFree(text);
  return copy;
}

class WinInetStore final : public ProxyOptionStore {
 public:
  bool read(const std::wstring& connection, PerConnectionOptions& out) override {
    // All four options are asked for in one query; the slot order fixes where each result is read
    // from below.
    INTERNET_PER_CONN_OPTIONW options[4] = {};
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[3].dwOption = INTERNET_PER_CONN_AUTOCONFIG_URL;
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    // An empty name passes null, which WinINet takes as the LAN connection, matching the rule that
    // an empty connection name is the LAN.
    list.pszConnection = connection.empty() ? nullptr : const_cast<wchar_t*>(connection.c_str());
    list.dwOptionCount = 4;
    list.pOptions = options;
    DWORD size = sizeof(list);
    // On a missing export or a failed query, out is left untouched and the caller keeps what it
    // had.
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
    // An unset text is written as a null pointer, the same form read() turns back into nullopt.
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
    // The pointers in options and list point into o's and connection's strings, which outlive this
    // call.
    return setOption() && setOption()(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list)) != FALSE;
  }

  void refresh() override {
    // Asks WinINet to reload its settings so a write is picked up; does nothing when the export is
    // missing.
    if (setOption()) setOption()(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0);
  }

  void activeRasConnections(std::vector<std::wstring>& names) override { enumRasEntryNames(names); }

 private:
  static wchar_t* textOrNull(const OptionalText& text) {
    return text ? const_cast<wchar_t*>(text->c_str()) : nullptr;
  }
};

}  // namespace

// One store for the whole process, built on first use.
ProxyOptionStore& systemProxyStore() {
  static WinInetStore store;
  return store;
}

}  // namespace connection
