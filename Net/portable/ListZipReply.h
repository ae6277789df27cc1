#pragma once
// The list-archive requests: the keys of their reply, the name kept from the archive
// URL, and the rule that decides whether the archive's file is a server list.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

namespace net {

struct ListZipReply {
  int32_t timeoutMs = 0;  // "timeout" seconds in ms, for connecting and in total; 0 none
  std::string url;        // "url" as sent (the caller converts it from the ANSI code page)
  std::string md5;        // "md5" as UTF-8, sent back as "md5" by the next list request
  bool isDown = false;    // "isdown"; only the first request of the chain reads it
};

// Reads the reply keys; a value of the wrong kind throws ReplyValueError.
ListZipReply readListZipReply(const Json::Value& reply, bool readIsDown);

// The part of the archive URL kept to mark that a list download has begun: from its
// last "/" on, the "/" included. A URL without "/" is kept whole, so that any begun
// download, whatever its URL, still counts (only the emptiness of the name is used).
std::string listZipName(const std::string& url);

// The archive's first file as a server-list document: the text up to its first NUL,
// parsed as JSON; it counts when it parses whole and is an array or an object with at
// least one member. Nothing otherwise (the caller then falls back).
std::optional<Json::Value> readListDocument(const std::string& fileBytes);

}  // namespace net
