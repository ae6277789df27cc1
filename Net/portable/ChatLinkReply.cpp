/*
 * Takes the link text out of the chat provider's reply. Each JSON level is checked for its kind
 * before it is read, and any mismatch gives nothing.
 */
#include "Net/portable/ChatLinkReply.h"

#include <json/value.h>

#include "core/portable/JsonText.h"

namespace net {

std::optional<std::string> readChatLink(std::string_view reply) {
  constexpr size_t MIN_REPLY_BYTES = 2;
  // Two bytes leave at least one byte after the leading byte is dropped, so a one-byte reply is
  // refused before any parse.
  if (reply.size() < MIN_REPLY_BYTES) return std::nullopt;
  Json::Value root;
  // The provider puts one byte before the JSON text.
  if (!core::parseJsonText(std::string(reply.substr(1)), root) || !root.isObject()) {
    return std::nullopt;
  }
  const Json::Value& data = root["data"];
  if (!data.isObject()) return std::nullopt;
  const Json::Value& sign = data["sign"];
  if (!sign.isString()) return std::nullopt;
  std::string link = sign.asString();
  // The limit counts bytes of the text as sent, before the caller converts it.
  if (link.empty() || link.size() > CHAT_LINK_MAX_CHARS) return std::nullopt;
  return link;
}

}  // namespace net
