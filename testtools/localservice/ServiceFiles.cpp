/*
 * Produces the bodies the service hands out by GET. Archives come from the zip writer, and the
 * settings file is JSON text enciphered with DES-CBC. The PAC scripts are assembled from shared
 * JavaScript helpers, an optional domestic-range block and a generated FindProxyForURL. The rest
 * are route lists and small HTML pages. Every function builds its result fresh from its arguments
 * or the data set, with no state kept between calls.
 */
#include "testtools/localservice/ServiceFiles.h"

#include <json/writer.h>

#include <vector>

#include "core/portable/DesCbc.h"
#include "base/portable/Utf8.h"
#include "tests/support/ZipWriter.h"

namespace localservice {

namespace {

// Tests for private ranges and the local host, shared by both scripts. Addresses are
// compared as unsigned integers: 10/8, 172.16/12 and 192.168/16 go direct.
const char PAC_COMMON[] =
    "function ipValue(ip) {\r\n"
    "  var p = ip.split(\".\");\r\n"
    "  return ((+p[0]) * 16777216) + ((+p[1]) * 65536) + ((+p[2]) * 256) + (+p[3]);\r\n"
    "}\r\n"
    "function isPrivate(v) {\r\n"
    "  return (v >= 167772160 && v <= 184549375) || (v >= 2886729728 && v <= 2887778303) ||\r\n"
    "         (v >= 3232235520 && v <= 3232301055);\r\n"
    "}\r\n"
    "function isLocalUrl(url) {\r\n"
    "  var head = url.substring(0, 16).toUpperCase();\r\n"
    "  return head == \"HTTP://LOCALHOST\" || head == \"HTTP://127.0.0.1\";\r\n"
    "}\r\n";

// The domestic ranges of part.pac, sorted: the demo's domestic lines 127.0.0.8-127.0.0.27.
const char PAC_DOMESTIC[] =
    "var domestic = \"2130706440-2130706447|2130706448-2130706459\".split(\"|\");\r\n"
    "function isDomestic(v) {\r\n"
    "  var low = 0, high = domestic.length - 1;\r\n"
    "  while (low <= high) {\r\n"
    "    var mid = (low + high) >> 1;\r\n"
    "    var range = domestic[mid].split(\"-\");\r\n"
    "    if (v < +range[0]) high = mid - 1;\r\n"
    "    else if (v > +range[1]) low = mid + 1;\r\n"
    "    else return true;\r\n"
    "  }\r\n"
    "  return false;\r\n"
    "}\r\n";

// The generated function checks in this order: local URLs go direct, and hosts that do not resolve
// go through the proxy. Private addresses then go direct and, in part mode, domestic ones too;
// everything else goes to the proxy. PAC_PROXY already ends with ";", so the returned text is
// exactly the constant.
std::string pacFunction(bool part) {
  std::string f =
      "function FindProxyForURL(url, host) {\r\n"
      "  if (isLocalUrl(url)) return \"DIRECT;\";\r\n"
      "  var ip = dnsResolve(host);\r\n"
      "  if (!ip) return \"" + std::string(PAC_PROXY) + "\";\r\n"
      "  var v = ipValue(ip);\r\n"
      "  if (isPrivate(v)) return \"DIRECT;\";\r\n";
  // isDomestic is defined only by the domestic block, so this line must be emitted under the same
  // flag that appends that block, as pacScript does.
  if (part) f += "  if (isDomestic(v)) return \"DIRECT;\";\r\n";
  f += "  return \"" + std::string(PAC_PROXY) + "\";\r\n}\r\n";
  return f;
}

// The shipped route lists start with the UTF-8 byte order mark and end lines with CR LF.
std::string routeList(const std::vector<const char*>& blocks) {
  std::string text = "\xEF\xBB\xBF";
  // Every block, the last included, is followed by CR LF.
  for (const char* block : blocks) text += std::string(block) + "\r\n";
  return text;
}

}  // namespace

// StyledWriter produces indented JSON text, stored as the archive's single entry under
// LIST_ZIP_ENTRY.
std::string listZipBytes(const ServiceData& data) {
  Json::StyledWriter writer;
  return support::makeZip({{LIST_ZIP_ENTRY, writer.write(listDocument(data))}});
}

// The urls array always holds exactly the one given URL.
std::string packedIniText(int32_t version, int32_t timeoutMs, const std::string& geturlsUrl) {
  Json::Value ini(Json::objectValue);
  ini["version"] = version;
  ini["timeout"] = timeoutMs;
  Json::Value urls(Json::arrayValue);
  urls.append(geturlsUrl);
  ini["urls"] = urls;
  Json::StyledWriter writer;
  return writer.write(ini);
}

std::string packIni(const std::string& text, const std::string& key) {
  if (key.empty()) return std::string();
  // PKCS#7 adds one to eight bytes.
  std::vector<uint8_t> out(text.size() + 8);
  const int32_t n = core::desCrypt(reinterpret_cast<const uint8_t*>(text.data()), out.data(),
                             static_cast<int32_t>(text.size()), key.c_str(), false);
  // A failed cipher call gives the same empty result as an empty key, so callers cannot tell the
  // two apart.
  if (n < 0) return std::string();
  // Only the n bytes the cipher wrote are kept, dropping the unused tail of the buffer.
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

std::string pacScript(bool part) {
  // Each script starts with a one-line comment that names its mode, followed by the shared
  // helpers.
  std::string script = "// Drelk local service: " +
                       std::string(part ? "foreign addresses" : "every address") +
                       " through the engine.\r\n";
  script += PAC_COMMON;
  if (part) script += PAC_DOMESTIC;
  return script + pacFunction(part);
}

std::string pacZipBytes() {
  // Both scripts go into one archive, under the names the header promises.
  return support::makeZip({{"all.pac", pacScript(false)}, {"part.pac", pacScript(true)}});
}

std::string routeZipBytes() {
  return support::makeZip({
      {"zhongguo.txt", routeList({"127.0.0.8/29", "127.0.0.16/29", "127.0.0.24/30"})},
      {"dianxin.txt", routeList({"127.0.0.8/29"})},
      {"liantong.txt", routeList({"127.0.0.16/29"})},
  });
}

std::string updateZipBytes(const ServiceData& data) {
  // The archive's single entry, DrelkVpn.exe, holds the data set's updateProgram bytes unchanged.
  return support::makeZip({{"DrelkVpn.exe", data.updateProgram}});
}

// Returns wide text, with the address and provider converted from UTF-8. The caller encodes it to
// the client's code page.
std::wstring publicAddressPage(const ServiceData& data) {
  return L"<html><head><title>IP</title></head><body>\r\n"
         L"<center>您的IP是：[" + base::utf8ToUtf16(data.publicAddress) + L"] 来自：" +
         base::utf8ToUtf16(data.provider) +
         L"</center>\r\n</body></html>\r\n";
}

// configKey is inserted into the HTML as given, without escaping.
std::string webPage(const std::string& configKey) {
  return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Drelk</title></head>"
         "<body><p>Drelk local service: " + configKey + "</p></body></html>\r\n";
}

}  // namespace localservice
