/*
 * Builds and checks the per-connection proxy settings the client writes, and converts the journal
 * and the options file to and from JSON. Writers go through settingsList and styledText. Readers
 * parse the text and check its version, then read every field into a local copy, assigning the
 * output only when all of it is valid, so a failed parse leaves the caller's value as it was.
 * Texts are UTF-16 in memory and UTF-8 in the files, and an unset text is JSON null.
 */
#include "connection/portable/ProxyOptions.h"

#include <json/writer.h>

#include <charconv>
#include <string_view>

#include "base/portable/Utf8.h"
#include "core/portable/JsonText.h"

namespace connection {

const wchar_t PAC_PROXY_BYPASS[] = L"<local>";

namespace {

constexpr int JOURNAL_VERSION = 1;
constexpr int OPTIONS_FILE_VERSION = 1;
// A journal or options file lists the LAN and the RAS connections of one machine.
constexpr size_t CONNECTIONS_MAX = 256;
const char STORE_SYSTEM[] = "system";
const char STORE_FILE[] = "file";
// The client's own PAC server, as the engine thread names it in the settings.
constexpr std::wstring_view CLIENT_PAC_URL_HEAD = L"http://127.0.0.1:";

// Null, not an empty string, keeps "not set" apart from "set to empty".
Json::Value textValue(const OptionalText& text) {
  return text ? Json::Value(base::utf16ToUtf8(*text)) : Json::Value(Json::nullValue);
}

// A null value resets the text; any other value that is not a string fails the whole read.
bool readText(const Json::Value& value, OptionalText& text) {
  if (value.isNull()) {
    text.reset();
    return true;
  }
  if (!value.isString()) return false;
  text = base::utf8ToUtf16(value.asString());
  return true;
}

Json::Value stampValue(const ProcessStamp& stamp) {
  Json::Value v(Json::objectValue);
  v["pid"] = Json::UInt(stamp.pid);
  // As text: JSON readers differ on 64-bit numbers.
  v["createdAt"] = std::to_string(stamp.createdAt);
  return v;
}

bool readStamp(const Json::Value& v, ProcessStamp& stamp) {
  if (!v.isObject() || !v["pid"].isUInt() || !v["createdAt"].isString()) return false;
  const std::string created = v["createdAt"].asString();
  // Only a non-empty run of ASCII digits is accepted, so signs, spaces and exponents fail here.
  if (created.empty() || created.find_first_not_of("0123456789") != std::string::npos) return false;
  // A number over 64 bits is no time this client wrote.
  uint64_t createdAt = 0;
  const std::from_chars_result read = std::from_chars(created.data(), created.data() + created.size(), createdAt);
  // from_chars reports out of range above 2^64-1, and the pointer check demands that every
  // character be consumed.
  if (read.ec != std::errc() || read.ptr != created.data() + created.size()) return false;
  stamp.pid = v["pid"].asUInt();
  stamp.createdAt = createdAt;
  return true;
}

Json::Value settingsList(const std::vector<ConnectionProxySettings>& connections) {
  Json::Value list(Json::arrayValue);
  for (const ConnectionProxySettings& s : connections) {
    Json::Value item(Json::objectValue);
    item["connection"] = base::utf16ToUtf8(s.connection);
    item["flags"] = Json::UInt(s.options.flags);
    item["proxyServer"] = textValue(s.options.proxyServer);
    item["proxyBypass"] = textValue(s.options.proxyBypass);
    item["autoConfigUrl"] = textValue(s.options.autoConfigUrl);
    list.append(item);
  }
  return list;
}

bool readSettingsList(const Json::Value& list, std::vector<ConnectionProxySettings>& connections) {
  // More than CONNECTIONS_MAX entries fails the read outright rather than truncating the list.
  if (!list.isArray() || list.size() > CONNECTIONS_MAX) return false;
  std::vector<ConnectionProxySettings> read;
  for (const Json::Value& item : list) {
    ConnectionProxySettings s;
    if (!item.isObject() || !item["connection"].isString() || !item["flags"].isUInt()) return false;
    s.connection = base::utf8ToUtf16(item["connection"].asString());
    s.options.flags = item["flags"].asUInt();
    if (!readText(item["proxyServer"], s.options.proxyServer) ||
        !readText(item["proxyBypass"], s.options.proxyBypass) ||
        !readText(item["autoConfigUrl"], s.options.autoConfigUrl))
      return false;
    read.push_back(s);
  }
  // Assigned only after every entry has passed, so a bad item leaves connections unchanged.
  connections = read;
  return true;
}

bool parseObject(const std::string& text, Json::Value& root) {
  return core::parseJsonText(text, root) && root.isObject();
}

std::string styledText(const Json::Value& root) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = " ";
  return Json::writeString(writer, root);
}

}  // namespace

PerConnectionOptions pacOptions(const PerConnectionOptions& previous, const std::wstring& pacUrl) {
  PerConnectionOptions options = previous;
  // The flags are replaced outright, not ORed, so an earlier PROXY_FLAG_PROXY is dropped while the
  // proxyServer text stays.
  options.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_PROXY_URL;
  options.autoConfigUrl = pacUrl;
  options.proxyBypass = std::wstring(PAC_PROXY_BYPASS);
  return options;
}

bool pointsAtPac(const PerConnectionOptions& options, const std::wstring& pacUrl) {
  // Both the flag and an exact URL match are needed; a different port or script name does not
  // count as this script.
  return (options.flags & PROXY_FLAG_AUTO_PROXY_URL) && options.autoConfigUrl == pacUrl;
}

bool usesClientPacScript(const PerConnectionOptions& options) {
  if (!(options.flags & PROXY_FLAG_AUTO_PROXY_URL) || !options.autoConfigUrl) return false;
  const std::wstring_view url = *options.autoConfigUrl;
  if (url.substr(0, CLIENT_PAC_URL_HEAD.size()) != CLIENT_PAC_URL_HEAD) return false;
  size_t at = CLIENT_PAC_URL_HEAD.size();
  uint32_t port = 0;
  for (size_t digits = 0; at < url.size() && url[at] >= L'0' && url[at] <= L'9' && digits < 5; ++at, ++digits)
    port = port * 10 + static_cast<uint32_t>(url[at] - L'0');
  // A port of 0 also covers the case of no digits at all; a sixth digit stays in the script part,
  // which then fails the comparison.
  if (port == 0 || port > 65535) return false;
  const std::wstring_view script = url.substr(at);
  return script == L"/all.pac" || script == L"/part.pac";
}

PerConnectionOptions directOptions(const PerConnectionOptions& current) {
  PerConnectionOptions options = current;
  // Direct plus auto-detect replaces all flags, clearing any proxy-server flag while the server
  // and bypass texts stay.
  options.flags = PROXY_FLAG_DIRECT | PROXY_FLAG_AUTO_DETECT;
  options.autoConfigUrl.reset();
  return options;
}

std::string journalText(const ProxyJournal& journal) {
  Json::Value root(Json::objectValue);
  root["version"] = JOURNAL_VERSION;
  root["client"] = stampValue(journal.client);
  root["engine"] = stampValue(journal.engine);
  root["store"] = journal.store == ProxyStoreKind::FILE ? STORE_FILE : STORE_SYSTEM;
  root["previous"] = settingsList(journal.previous);
  return styledText(root);
}

bool parseJournal(const std::string& text, ProxyJournal& journal) {
  Json::Value root;
  // A missing version, or one that is not equal to JOURNAL_VERSION, fails the parse.
  if (!parseObject(text, root) || root["version"] != JOURNAL_VERSION) return false;
  ProxyJournal read;
  if (!readStamp(root["client"], read.client) || !readStamp(root["engine"], read.engine)) return false;
  const Json::Value& store = root["store"];
  // A missing store reads as SYSTEM, read's default; any value other than the two names fails.
  if (store == STORE_FILE) {
    read.store = ProxyStoreKind::FILE;
  } else if (!store.isNull() && store != STORE_SYSTEM) {
    return false;
  }
  if (!readSettingsList(root["previous"], read.previous)) return false;
  journal = read;
  return true;
}

std::string optionsFileText(const std::vector<ConnectionProxySettings>& connections) {
  Json::Value root(Json::objectValue);
  root["version"] = OPTIONS_FILE_VERSION;
  root["connections"] = settingsList(connections);
  return styledText(root);
}

bool parseOptionsFile(const std::string& text, std::vector<ConnectionProxySettings>& connections) {
  Json::Value root;
  // Reads straight into connections, but readSettingsList still assigns only on success.
  return parseObject(text, root) && root["version"] == OPTIONS_FILE_VERSION &&
         readSettingsList(root["connections"], connections);
}

}  // namespace connection
