#pragma once
// The one reader of JSON texts the client is given (replies, files, settings).
#include <json/value.h>

#include <string>

namespace core {

// Parses a JSON text; text after the value is ignored. False, and root null, when it
// does not parse (a text that breaks off half-way yields no partial value) or nests
// deeper than the reader goes; never throws for what the text holds.
bool parseJsonText(const std::string& text, Json::Value& root);

}  // namespace core
