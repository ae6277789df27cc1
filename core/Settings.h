#pragma once
// Values that ship with the client and are settings, not user options: read from the
// program's "SETTINGS" resource, then overridden key by key by "settings.ini" beside
// the program.
#include <string>

namespace core {

struct Settings {
  std::string serviceKey;       // SERVICE_KEY: key and IV of the service cipher
  std::string packedIniKey;     // PACKED_INI_KEY: key and IV of the packed settings file
  std::wstring defaultPassword; // DEFAULT_PASSWORD: sent when no password is stored
  std::wstring ipLookupUrl;     // IP_LOOKUP_URL: the public-address lookup page
  // The chat provider's addresses; every "%s" stands for the chat account.
  std::wstring chatSignUrl;     // CHAT_SIGN_URL: the link service, asked for the chat link
  std::wstring chatClientUrl;   // CHAT_CLIENT_URL: the chat client's own form
  std::wstring chatPageUrl;     // CHAT_PAGE_URL: the provider's web page
  std::wstring l2tpPreSharedKey;  // L2TP_PRESHARED_KEY: the L2TP/IPsec entry's pre-shared key
  std::wstring vpnCaSha1;         // VPN_CA_SHA1: thumbprint of the service's root certificate
  std::wstring chatAccount;       // CHAT_ACCOUNT: the customer-service chat account
  // PROXY_OPTION_STORE: "file" makes the high-speed mode write the proxy settings into an
  // options file instead of WinINet (the demo under Wine, which keeps no script URL).
  bool proxyOptionsInFile = false;

  // The settings of this process, read once on first use.
  static const Settings& get();
};

}  // namespace core
