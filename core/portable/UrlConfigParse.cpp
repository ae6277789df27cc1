/*
 * Reads the service's URL configuration JSON: URL_CONFIG_KEYS pairs each configuration key with
 * its URL slot, and parseUrlEntry fills one UrlEntry from an entry object. Each value is checked
 * for its JSON kind, and a wrong kind throws Json::LogicError through refuse, so callers must be
 * ready to catch it. The only failure that returns false is a "url" that is not an array. An entry
 * is read into a local UrlEntry and moved out only at the end, so the caller's entry is unchanged
 * on either kind of failure.
 */
#include "core/portable/UrlConfigParse.h"

#include <cmath>
#include <string>

#include "base/portable/Utf8.h"

namespace core {

// Listed in load order, not slot order; slots 0 and 23 have no key, so 22 keys cover 24 slots.
const std::array<UrlConfigKey, URL_CONFIG_KEY_COUNT> URL_CONFIG_KEYS = {{
    {"login", SLOT_LOGIN},
    {"register", SLOT_REGISTER},
    {"getfree", SLOT_GETFREE},
    {"errorcode", SLOT_ERRORCODE},
    {"getpac", SLOT_GETPAC},
    {"celogin", SLOT_CELOGIN},
    {"cezhuce", SLOT_CEZHUCE},
    {"heartbeat", SLOT_HEARTBEAT},
    {"userinfo", SLOT_USERINFO},
    {"server3_2", SLOT_SERVER_LIST},
    {"serverzip_2", SLOT_SERVER_ZIP},
    {"serverphpzip_2", SLOT_SERVER_PHP_ZIP},
    {"ceupdate", SLOT_CEUPDATE},
    {"linkini", SLOT_LINKINI},
    {"pczhuce", SLOT_PC_REGISTER},
    {"pczhaohui", SLOT_PC_FIND_PASSWORD},
    {"pctiaozhuan", SLOT_PC_FUNCTION},
    {"pcgonggao", SLOT_PC_NOTICE},
    {"pcxiazai", SLOT_PC_DOWNLOAD},
    {"pcdaohang", SLOT_PC_NAVIGATION},
    {"pchuanqiu", SLOT_PC_GLOBAL_NAV},
    {"titleurl", SLOT_TITLE_URL},
}};

namespace {

[[noreturn]] void refuse(const char* key, const char* wanted) {
  // It throws instead of returning, so each helper below either gives a value of the right kind or
  // ends the parse.
  Json::throwLogicError(std::string("URL configuration: \"") + key + "\" is not " + wanted);
}

// A number of seconds as whole milliseconds, cut toward zero; absent gives absentValue.
int32_t millisecondsOf(const Json::Value& json, const char* key, int32_t absentValue) {
  const Json::Value& v = json[key];
  // An absent key reads as null and takes the caller's default.
  if (v.isNull()) return absentValue;
  if (!v.isNumeric()) refuse(key, "a number");
  // Seconds may be fractional: 1.5 gives 1500, 0.0004 gives 0, and -0.0019 gives -1.
  const double ms = std::trunc(v.asDouble() * 1000.0);
  // The range test is negated so that a NaN fails it too.
  if (!(ms >= INT32_MIN && ms <= INT32_MAX)) refuse(key, "a number of seconds in range");
  return static_cast<int32_t>(ms);
}

int32_t intOf(const Json::Value& json, const char* key) {
  const Json::Value& v = json[key];
  if (v.isNull()) return 0;
  // isInt accepts only values that fit an int32 exactly, so 1.5 is refused.
  if (!v.isInt()) refuse(key, "an int");
  return v.asInt();
}

std::wstring textOf(const Json::Value& v, const char* key) {
  if (v.isNull()) return std::wstring();
  if (!v.isString()) refuse(key, "a text");
  return base::utf8ToUtf16(v.asString());
}

}  // namespace

bool parseUrlEntry(const Json::Value& json, UrlEntry& entry) {
  if (!json.isNull() && !json.isObject()) refuse("entry", "an object");
  UrlEntry read;
  read.timespanMs = millisecondsOf(json, "timespan", 0);
  read.timeoutMs = millisecondsOf(json, "timeout", -1);
  // A timeout that is absent, zero, negative or under one millisecond (0.0005 s truncates to 0)
  // means no time-out, -1.
  if (read.timeoutMs < 1) read.timeoutMs = -1;
  read.isOpen = intOf(json, "isopen");
  read.msg = textOf(json["msg"], "msg");
  // Any non-zero int counts as not used.
  read.notUsed = intOf(json, "notused") != 0;

  const Json::Value& urls = json["url"];
  // Unlike the other keys, a wrong kind here returns false instead of throwing.
  if (!urls.isNull() && !urls.isArray()) return false;
  // Iterating a null value yields nothing, so an absent list leaves urls empty.
  for (const Json::Value& url : urls) {
    if (!url.isString()) refuse("url", "a list of texts");
    read.urls.push_back(base::utf8ToUtf16(url.asString()));
  }
  entry = std::move(read);
  return true;
}

int32_t parseUrlsVersion(const Json::Value& config) {
  // Checked first so that a non-object gets this module's own message.
  if (!config.isObject()) refuse("configuration", "an object");
  return intOf(config, "version");
}

}  // namespace core
