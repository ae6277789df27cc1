/*
 * Answers the client's request words with JSON reply objects. Every request first passes a shared
 * check of the common keys. It is then dispatched by word to a handler that reads the request, the
 * data set and the links. Sessions, try-out registrations and free-hour claims live in accounts_,
 * a copy of the data set's accounts. The today_ clock decides which day a free hour belongs to.
 * Links supply the base URL and the MD5s of the served archives.
 */
#include "testtools/localservice/ServiceLogic.h"

#include <ctime>

#include "core/portable/UrlConfigParse.h"
#include "testtools/localservice/ServicePaths.h"

namespace localservice {

namespace {

// A request must carry exactly these values as integers in "type" and "appVersion".
constexpr int32_t CLIENT_TYPE = 1;
constexpr int32_t CLIENT_APP_VERSION = 30;

// The repeat periods (seconds) the URL configuration gives the timer-driven requests;
// 0 leaves the client's default.
int32_t timespanOfSlot(int slot) {
  // Only slots 8, 9 and 11 get a repeat period; for example, slot 9 tells the client to refresh
  // user information every 300 seconds.
  switch (slot) {
    case 8: return 60;    // heartbeat
    case 9: return 300;   // user information
    case 11: return 600;  // server list archive
    default: return 0;
  }
}

// A request text; any other kind reads empty (the service does not echo bad kinds).
std::string textOf(const Json::Value& request, const char* key) {
  // A missing or non-string value reads as empty text, so, for example, a numeric username simply
  // fails to log in.
  const Json::Value& value = request[key];
  return value.isString() ? value.asString() : std::string();
}

// The value must be a JSON integer; a string such as "1" never matches.
bool isIntEqual(const Json::Value& value, int32_t expected) {
  return value.isInt() && value.asInt() == expected;
}

Json::Value ok() {
  Json::Value reply(Json::objectValue);
  reply["status"] = status::OK;
  return reply;
}

// "istype" is sent as the string "1" or "0", while "type" is the account's number.
Json::Value accountReply(const Account& account, const std::string& sessionId, bool isType) {
  Json::Value reply = ok();
  reply["sessionid"] = sessionId;
  reply["username"] = account.userName;
  reply["truename"] = account.trueName;
  reply["connect_username"] = account.connectUserName;
  reply["connect_password"] = account.connectPassword;
  reply["type"] = account.type;
  reply["userid"] = account.userId;
  // True only for a try-out that registered the machine; login always passes false.
  reply["istype"] = isType ? "1" : "0";
  return reply;
}

}  // namespace

// The checks run in a fixed order, and the first failure decides the code: a request with a wrong
// website and a wrong type gets BAD_WEBSITE. The timestamp only has to be an integer, and any
// value passes. A non-object request fails before any key is read.
int32_t checkCommonKeys(const Json::Value& request) {
  if (!request.isObject()) return status::BAD_JSON;
  const Json::Value& website = request["website"];
  if (!website.isString() || website.asString() != "drelk") return status::BAD_WEBSITE;
  if (!isIntEqual(request["type"], CLIENT_TYPE)) return status::BAD_TYPE;
  const Json::Value& sign = request["sign"];
  if (!sign.isString() || sign.asString() != "drelk10-pc") return status::BAD_VALUE;
  if (!isIntEqual(request["appVersion"], CLIENT_APP_VERSION)) return status::BAD_VALUE;
  if (!request["timestamp"].isIntegral()) return status::EMPTY_ITEM;
  return status::OK;
}

// The reply carries the code as its status, with the table's text for that code (empty when the
// code is absent).
Json::Value refusal(const ServiceData& data, int32_t code) {
  Json::Value reply(Json::objectValue);
  reply["status"] = code;
  reply["msg"] = errorTextOf(data, code);
  return reply;
}

// accounts_ reads data_ after the move into it, so this works only while data_ is declared before
// accounts_.
ServiceLogic::ServiceLogic(ServiceData data, std::function<std::string()> today)
    : data_(std::move(data)), today_(std::move(today)), accounts_(data_.accounts) {}

std::string ServiceLogic::localDay() {
  const std::time_t now = std::time(nullptr);
  // Sixteen bytes hold the ten characters of "YYYY-MM-DD" and the terminator; when localtime
  // fails, the buffer stays empty and an empty day is returned.
  char day[16] = {};
  // The C runtime of the target keeps localtime's result per thread.
  if (const std::tm* local = std::localtime(&now)) std::strftime(day, sizeof day, "%Y-%m-%d", local);
  return day;
}

// The common check runs before the word is looked at, so even an unknown word with bad keys gets
// the check's code. An unknown word with good keys gets OTHER.
Json::Value ServiceLogic::answer(const std::string& word, const Json::Value& request,
                                 const ServiceLinks& links) {
  const int32_t checked = checkCommonKeys(request);
  if (checked != status::OK) return refusal(data_, checked);
  if (word == "GET_URLS") return urls(links);
  if (word == "LOGIN") return login(request);
  if (word == "TRYOUT") return tryout(request);
  if (word == "HEARTBEAT") return heartbeat(request);
  if (word == "USERINFO") return userInfo(request);
  if (word == "GETFREE") return getFree(request);
  if (word == "ERRCODE") return errorTexts();
  if (word == "VPNLIST") return serverList();
  if (word == "VPNLISTZIP" || word == "VPNLISTPHPZIP") return listZip(request, links);
  if (word == "LINKINIUPDATE") return iniUpdate(request, links);
  if (word == "SOFTUPDATE") return softUpdate(links);
  if (word == "SREGIST" || word == "TJLOGIN") return ok();
  if (word == "CHKPACS") return pacCheck(links);
  return refusal(data_, status::OTHER);
}

// Each configuration key gets a one-element URL list, built from the base URL and its slot's path.
// The timeout is the same for all keys, every entry is open, and only the timespan varies by slot.
Json::Value ServiceLogic::urls(const ServiceLinks& links) const {
  Json::Value reply = ok();
  reply["version"] = data_.urlsVersion;
  for (const core::UrlConfigKey& key : core::URL_CONFIG_KEYS) {
    Json::Value entry(Json::objectValue);
    Json::Value list(Json::arrayValue);
    list.append(links.baseUrl + pathOfSlot(key.slot));
    entry["url"] = list;
    entry["timespan"] = timespanOfSlot(key.slot);
    entry["timeout"] = data_.urlTimeoutSeconds;
    entry["isopen"] = 1;
    entry["msg"] = "";
    entry["notused"] = 0;
    reply[key.key] = entry;
  }
  return reply;
}

// accounts_.login fills the session id on success; any failure, including an empty user name or
// password, gives WRONG_PASSWORD.
Json::Value ServiceLogic::login(const Json::Value& request) {
  std::string sessionId;
  const auto account =
      accounts_.login(textOf(request, "username"), textOf(request, "password"), &sessionId);
  if (!account) return refusal(data_, status::WRONG_PASSWORD);
  return accountReply(*account, sessionId, false);
}

Json::Value ServiceLogic::tryout(const Json::Value& request) {
  const std::string machineCode = textOf(request, "machinecode");
  // A missing machine code is refused before accounts_ is touched, so no account is created.
  if (machineCode.empty()) return refusal(data_, status::EMPTY_ITEM);
  std::string sessionId;
  bool created = false;
  const Account account = accounts_.tryout(machineCode, &created, &sessionId);
  // "istype" 1 tells the client that this request registered the machine.
  return accountReply(account, sessionId, created);
}

// Only the session is checked; the reply carries nothing but status 200.
Json::Value ServiceLogic::heartbeat(const Json::Value& request) const {
  if (!accounts_.bySession(textOf(request, "sessionid")))
    return refusal(data_, status::SESSION_UNKNOWN);
  return ok();
}

Json::Value ServiceLogic::userInfo(const Json::Value& request) const {
  const auto account = accounts_.bySession(textOf(request, "sessionid"));
  if (!account) return refusal(data_, status::SESSION_UNKNOWN);
  Json::Value reply = ok();
  reply["surplus"] = account->surplus;
  reply["expire_time"] = account->expireTime;
  reply["isvip"] = account->vip ? 1 : 0;
  // "isreceive" reports whether this account has already claimed the free hour on today_'s day.
  reply["isreceive"] = accounts_.freeHourTaken(account->userId, today_()) ? 1 : 0;
  return reply;
}

Json::Value ServiceLogic::getFree(const Json::Value& request) {
  const auto account = accounts_.bySession(textOf(request, "sessionid"));
  if (!account) return refusal(data_, status::SESSION_UNKNOWN);
  // The claim is refused when the account already took the hour on the same day; a later day
  // allows a new claim.
  if (!accounts_.takeFreeHour(account->userId, today_()))
    return refusal(data_, status::FREE_HOUR_TAKEN);
  return ok();
}

// Lists every table entry in table order as code and msg pairs.
Json::Value ServiceLogic::errorTexts() const {
  Json::Value reply = ok();
  Json::Value list(Json::arrayValue);
  for (const ErrorText& e : data_.errorTexts) {
    Json::Value item(Json::objectValue);
    item["code"] = e.code;
    item["msg"] = e.msg;
    list.append(item);
  }
  reply["data"] = list;
  return reply;
}

Json::Value ServiceLogic::serverList() const {
  // The status is added to the list document itself, so "msg" and "list" sit beside it at the top
  // level.
  Json::Value reply = listDocument(data_);
  reply["status"] = status::OK;
  return reply;
}

Json::Value ServiceLogic::listZip(const Json::Value& request, const ServiceLinks& links) const {
  Json::Value reply = ok();
  reply["timeout"] = data_.listZipTimeoutSeconds;
  reply["url"] = links.baseUrl + PATH_LIST_ZIP;
  reply["md5"] = links.listZipMd5;
  // Nothing new to fetch when the client holds this archive already.
  const bool refresh = isIntEqual(request["refreshzip"], 1);
  reply["isdown"] = refresh || textOf(request, "md5") != links.listZipMd5;
  return reply;
}

Json::Value ServiceLogic::iniUpdate(const Json::Value& request, const ServiceLinks& links) const {
  // A missing or non-integer ini_version skips the refusal and receives the download link. With
  // iniVersion 1, a client at version 1 gets NO_INI_UPDATE, while a client at 0 is sent the URL.
  const Json::Value& version = request["ini_version"];
  if (version.isInt() && version.asInt() >= data_.iniVersion)
    return refusal(data_, status::NO_INI_UPDATE);
  Json::Value reply = ok();
  reply["download"] = links.baseUrl + PATH_PACKED_INI;
  return reply;
}

Json::Value ServiceLogic::softUpdate(const ServiceLinks& links) const {
  Json::Value reply = ok();
  // The client reads a missing "downloadUrl" as "no newer version".
  if (data_.latestAppVersion <= CLIENT_APP_VERSION) {
    reply["isTip"] = 0;
    return reply;
  }
  reply["isTip"] = 1;
  reply["tips"] = data_.updateTips;
  reply["downloadUrl"] = links.baseUrl + PATH_UPDATE_ZIP;
  reply["md5"] = links.updateZipMd5;
  reply["tips_type"] = data_.updateTipsType;
  return reply;
}

// Always answers with the PAC archive's MD5 and URL, whatever the request asks.
Json::Value ServiceLogic::pacCheck(const ServiceLinks& links) const {
  Json::Value reply = ok();
  reply["md5"] = links.pacZipMd5;
  reply["url"] = links.baseUrl + PATH_PAC_ZIP;
  return reply;
}

}  // namespace localservice
