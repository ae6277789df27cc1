/*
 * Parses the deciphered settings text into a PackedIni, turning every failure into the default,
 * unparsed value.
 */
#include "Net/portable/PackedIni.h"

#include <json/value.h>

#include "Net/portable/ReplyValue.h"
#include "core/portable/JsonText.h"

namespace net {

PackedIni readPackedIni(const std::string& text) {
  Json::Value root;
  // With no NUL, find gives npos and the whole text is parsed.
  if (!core::parseJsonText(text.substr(0, text.find('\0')), root) || !root.isObject()) return {};
  try {
    PackedIni ini;
    ini.version = readInt(root["version"]);
    ini.timeoutMs = readInt(root["timeout"]);
    const Json::Value& urls = root["urls"];
    if (urls.isArray() || urls.isObject()) {
      for (const Json::Value& url : urls) ini.urls.push_back(readRawText(url));
    }
    // This is set only after every read has succeeded; a throw returns a fresh default and drops
    // any values already read.
    ini.parsed = true;
    return ini;
  } catch (const ReplyValueError&) {
    // The file's reader never fails outwardly: a bad file counts as none.
    return {};
  }
}

}  // namespace net
