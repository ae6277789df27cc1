#pragma once
// The request object of a web-service call: the own keys of its request word, then
// the common keys, serialised in the service's styled form.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

namespace net {

// Each text of a request holds at most this many UTF-8 bytes.
constexpr size_t REQUEST_TEXT_MAX_BYTES = 1023;

// The own keys of the three server-list requests that do not come from the account.
struct ListRequestInputs {
  std::string lastListMd5;    // "md5": the digest of the last list-ZIP reply
  bool zipNameEmpty = true;   // no list-ZIP download has begun yet ("refreshzip" 1)
};

// What a request needs of the application state, copied by the caller.
struct RequestInputs {
  std::string osName;          // "version"
  std::wstring language;       // "language"
  uint32_t timestamp = 0;      // seconds since 1970, low 32 bits
  std::wstring machineCode;    // common "mac"; TRYOUT's "machinecode"
  std::wstring mac;            // TRYOUT's own "mac": the adapter address
  std::wstring userName;
  std::wstring trueName;
  std::wstring password;
  std::wstring sessionId;
  std::wstring userId;
  int32_t urlsVersion = 0;     // GET_URLS "url_version"
  int32_t iniVersion = 0;      // LINKINIUPDATE "ini_version"
  int32_t pacVersion = 0;      // CHKPACS "pac_version"
  int32_t commandFlags = 0;    // the list requests add "zibanben" for flags 1
  ListRequestInputs list;
};

// The request object of a code, or nothing for a code without a request word.
std::optional<Json::Value> buildRequestObject(int32_t requestCode, const RequestInputs& in);

// The object in jsoncpp's styled form: members in ascending byte order, one a line,
// ending with a line break.
std::string serialiseRequest(const Json::Value& request);

// A wide text as request text: UTF-8, cut to REQUEST_TEXT_MAX_BYTES at a character edge.
std::string toRequestText(const std::wstring& text);

}  // namespace net
