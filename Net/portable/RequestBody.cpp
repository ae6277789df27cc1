/*
 * Builds the JSON request object for a command code and renders it as text. buildRequestObject
 * rejects codes absent from the request-word table, then writes the code's own keys and the common
 * keys into one object. serialiseRequest renders that object, and toRequestText turns each wide
 * input into capped UTF-8.
 */
#include "Net/portable/RequestBody.h"

#include <json/writer.h>

#include "Net/portable/RequestWords.h"
#include "base/portable/Utf8.h"
#include "core/portable/Version.h"

namespace net {

namespace {
constexpr const char* WEBSITE = "drelk";
constexpr const char* SIGN = "drelk10-pc";
constexpr int32_t CLIENT_TYPE = 1;
constexpr int32_t SYSTEM_DESKTOP = 3;

void addPartnerKeys(Json::Value& o, const std::wstring& userName) {
  o["phoneModel"] = "";
  o["appBrand"] = WEBSITE;
  o["storeMarking"] = SIGN;
  o["userName"] = toRequestText(userName);
  o["system"] = SYSTEM_DESKTOP;
}

void addListKeys(Json::Value& o, const RequestInputs& in) {
  o["sessionid"] = toRequestText(in.sessionId);
  o["uid"] = toRequestText(in.userId);
  // The same user id is sent under both "uid" and "userid".
  o["userid"] = toRequestText(in.userId);
  // This is already a std::string in request form, so it is not passed through toRequestText
  // again.
  o["md5"] = in.list.lastListMd5;
  o["refreshzip"] = in.list.zipNameEmpty ? 1 : 0;
  if (in.commandFlags == 1) o["zibanben"] = SIGN;
}

// The own keys of the code's request word.
void addOwnKeys(int32_t requestCode, Json::Value& o, const RequestInputs& in) {
  switch (requestCode) {
    case core::GET_URLS: o["url_version"] = in.urlsVersion; break;
    case core::LOGIN:
      o["username"] = toRequestText(in.userName);
      o["password"] = toRequestText(in.password);
      break;
    case core::TRYOUT:
      o["machinecode"] = toRequestText(in.machineCode);
      o["mac"] = toRequestText(in.mac);
      o["qudao"] = "";
      break;
    case core::HEARTBEAT: o["sessionid"] = toRequestText(in.sessionId); break;
    case core::USERINFO:
    case core::GETFREE:
      o["userid"] = toRequestText(in.userId);
      o["sessionid"] = toRequestText(in.sessionId);
      break;
    case core::VPNLIST:
    case core::VPNLISTZIP:
    case core::VPNLISTPHPZIP: addListKeys(o, in); break;
    case core::LINKINIUPDATE: o["ini_version"] = in.iniVersion; break;
    case core::SOFTUPDATE: addPartnerKeys(o, in.userName); break;
    case core::SREGIST:
    // The true name is used when set; an empty one falls back to the user name.
    case core::TJLOGIN: addPartnerKeys(o, in.trueName.empty() ? in.userName : in.trueName); break;
    case core::CHKPACS: o["pac_version"] = in.pacVersion; break;
    default: break;  // ERRCODE and CHK_ROUTES have none
  }
}

void addCommonKeys(int32_t requestCode, Json::Value& o, const RequestInputs& in) {
  o["version"] = in.osName;
  o["appVersion"] = core::APP_VERSION;
  o["website"] = WEBSITE;
  o["sign"] = SIGN;
  o["type"] = CLIENT_TYPE;
  o["timestamp"] = Json::UInt(in.timestamp);
  o["language"] = toRequestText(in.language);
  // TRYOUT's own "mac" is the adapter address; every other request sends the machine code.
  if (requestCode != core::TRYOUT) o["mac"] = toRequestText(in.machineCode);
}
}  // namespace

std::optional<Json::Value> buildRequestObject(int32_t requestCode, const RequestInputs& in) {
  // Only codes absent from the table give nothing; CHK_ROUTES, which has no URL slot, still builds
  // an object.
  if (!findRequestWord(requestCode)) return std::nullopt;
  Json::Value request(Json::objectValue);
  addOwnKeys(requestCode, request, in);
  // The common keys go in after the own keys, so a shared name would be overwritten; "mac" is the
  // only one, and addCommonKeys skips it for TRYOUT.
  addCommonKeys(requestCode, request, in);
  return request;
}

std::string serialiseRequest(const Json::Value& request) {
  Json::StyledWriter writer;
  return writer.write(request);
}

std::string toRequestText(const std::wstring& text) {
  std::string utf8 = base::utf16ToUtf8(text);
  if (utf8.size() <= REQUEST_TEXT_MAX_BYTES) return utf8;
  size_t cut = REQUEST_TEXT_MAX_BYTES;
  // Back up over continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  // Example: 1022 ASCII bytes and then a 3-byte character. The cut starts at 1023, a continuation
  // byte, and backs up to 1022, the lead byte, so the whole character is dropped.
  utf8.resize(cut);
  return utf8;
}

}  // namespace net
