/*
 * Turns the "data" array of the error-text reply into code and text pairs, in order, and leaves
 * changing the table to the caller.
 */
#include "Net/portable/ErrorCodeReply.h"

#include "Net/portable/ReplyValue.h"

namespace net {

std::optional<std::vector<ErrorTextEntry>> readErrorTexts(const Json::Value& reply) {
  if (!reply.isObject()) return std::nullopt;
  const Json::Value& data = reply["data"];
  if (!data.isArray()) return std::nullopt;
  std::vector<ErrorTextEntry> entries;
  entries.reserve(data.size());
  // Elements are taken as they come: duplicate codes stay, each in its place.
  for (const Json::Value& element : data) {
    std::wstring text = readText(element["msg"]);
    entries.push_back({readInt(element["code"]), std::move(text)});
  }
  return entries;
}

}  // namespace net
