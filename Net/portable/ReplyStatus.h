#pragma once
// Parsing a deciphered reply and the status it stands for.
#include <json/value.h>

#include <cstdint>
#include <string>

namespace protocol {

// The status of a text "status" other than "success".
constexpr int32_t STATUS_OTHER_TEXT = 99991;
// No reply, or a reply that does not say.
constexpr int32_t STATUS_NO_REPLY = 0;

// The one reader of JSON from outside the program. Parses a JSON text; text after the
// value is ignored. False, and root null, when it does not parse (a text that breaks off
// half-way yields no partial value) or nests deeper than the reader goes; never throws
// for what the text holds.
bool parseJsonText(const std::string& text, Json::Value& root);

// The outcome of a parsed reply: 0 when it is not an object or has no "status"; an
// integer status as it stands; the text "success" 200 and any other text 99991;
// a status of any other kind 0.
int32_t replyStatus(const Json::Value& root);

}  // namespace protocol
