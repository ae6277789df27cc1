/*
 * Reads the list-archive reply into a ListZipReply, derives the name that marks a begun download,
 * and checks the archive's first file as a list document.
 */
#include "Net/portable/ListZipReply.h"

#include <limits>

#include "Net/portable/ReplyValue.h"
#include "Net/portable/RequestBody.h"
#include "core/portable/JsonText.h"

namespace net {

namespace {
constexpr int64_t MS_PER_SECOND = 1000;

int32_t secondsToMs(int32_t seconds) {
  // The product is int64, so large counts cannot wrap; e.g. 3000000 seconds gives 3e9 ms, which is
  // clamped to INT32_MAX.
  const int64_t ms = seconds * MS_PER_SECOND;
  constexpr int64_t INT32_HIGHEST = std::numeric_limits<int32_t>::max();
  constexpr int64_t INT32_LOWEST = std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(ms > INT32_HIGHEST ? INT32_HIGHEST : (ms < INT32_LOWEST ? INT32_LOWEST : ms));
}
}  // namespace

ListZipReply readListZipReply(const Json::Value& reply, bool readIsDown) {
  ListZipReply out;
  out.timeoutMs = secondsToMs(readInt(reply["timeout"]));
  out.url = readRawText(reply["url"]);
  // The digest is capped twice: to 1023 UTF-16 units by readText, then to 1023 UTF-8 bytes by
  // toRequestText.
  out.md5 = toRequestText(readText(reply["md5"]));
  if (readIsDown) out.isDown = readBool(reply["isdown"]);
  return out;
}

std::string listZipName(const std::string& url) {
  const size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash);
}

std::optional<Json::Value> readListDocument(const std::string& fileBytes) {
  Json::Value document;
  if (!core::parseJsonText(fileBytes.substr(0, fileBytes.find('\0')), document)) return std::nullopt;
  // An empty array passes but an empty object fails; an object passes without holding "list".
  if (document.isArray() || (document.isObject() && document.size() > 0)) return document;
  return std::nullopt;
}

}  // namespace net
