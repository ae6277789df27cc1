// The package through the proxy the user set for the system: WinINet's manual proxy (the
// one Wine keeps) names Debian's tinyproxy, started on loopback by the updater_proxy
// fixture, whose log shows the request it forwarded. The setting is the Wine prefix's, so
// the test holds the prefix alone and puts the old setting back.
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/portable/Utf8.h"
#include "tests/support/AsciiText.h"
#include "tests/support/TestFiles.h"
#include "testtools/localservice/LocalService.h"
#include "updater/PackageDownload.h"

namespace {

using support::readBytes;
using support::wide;

const char PACKAGE_PATH[] = "/files/package.zip";
// Written by tests/updater/http-proxy.sh.
const std::wstring PROXY_DIR = base::utf8ToUtf16(DRELK_UPDATER_PROXY_DIR);

// The LAN connection's proxy flags and manual proxy, as WinINet reads and writes them.
struct ProxySetting {
  DWORD flags = PROXY_TYPE_DIRECT;
  std::wstring server;
};

bool readProxySetting(ProxySetting& setting) {
  INTERNET_PER_CONN_OPTIONW options[2] = {};
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  INTERNET_PER_CONN_OPTION_LISTW list = {};
  list.dwSize = sizeof list;
  list.dwOptionCount = 2;
  list.pOptions = options;
  DWORD size = sizeof list;
  if (!InternetQueryOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size)) return false;
  setting.flags = options[0].Value.dwValue;
  setting.server = options[1].Value.pszValue ? options[1].Value.pszValue : L"";
  if (options[1].Value.pszValue) GlobalFree(options[1].Value.pszValue);
  return true;
}

bool writeProxySetting(const ProxySetting& setting) {
  INTERNET_PER_CONN_OPTIONW options[2] = {};
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[0].Value.dwValue = setting.flags;
  options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  std::wstring server = setting.server;
  options[1].Value.pszValue = &server[0];
  INTERNET_PER_CONN_OPTION_LISTW list = {};
  list.dwSize = sizeof list;
  list.dwOptionCount = 2;
  list.pOptions = options;
  return InternetSetOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof list) &&
         InternetSetOptionW(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
}

class ProxyDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    std::istringstream proxy(readBytes(PROXY_DIR + L"/proxy.txt"));
    std::string address;
    int port = 0;
    proxy >> address >> port;
    ASSERT_GT(port, 0) << "no proxy in " << PROXY_DIR;
    proxyServer = wide(address + ":" + std::to_string(port));
    ASSERT_TRUE(readProxySetting(previous));
    ASSERT_TRUE(writeProxySetting({PROXY_TYPE_PROXY, proxyServer}));
    settingChanged = true;
    ASSERT_TRUE(service.start());
  }

  void TearDown() override {
    if (settingChanged) {
      EXPECT_TRUE(writeProxySetting(previous));
    }
  }

  localservice::LocalService service;
  std::wstring proxyServer;
  ProxySetting previous;
  bool settingChanged = false;
};

TEST_F(ProxyDownload, PackageComesThroughTheProxyTheSystemNames) {
  const std::string served(150000, 'p');
  service.setOutcome(PACKAGE_PATH, httpserver::Outcome::reply(200, served));
  const std::string url = service.url(PACKAGE_PATH);
  updater::UpdateContext context;
  std::string package;
  std::wstring reason;
  ASSERT_EQ(updater::downloadPackage(wide(url), context, package, reason), updater::DownloadResult::OK)
      << "through " << base::utf16ToUtf8(proxyServer) << ": " << base::utf16ToUtf8(reason);
  EXPECT_TRUE(package == served);
  // A proxy asked for a page gets its whole address.
  const std::string log = readBytes(PROXY_DIR + L"/tinyproxy.log");
  EXPECT_NE(log.find("GET " + url + " HTTP/1.1"), std::string::npos) << "the proxy's log:\n" << log;
}

}  // namespace
