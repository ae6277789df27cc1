/*
 * Converts single reply values to text, int32 or bool by fixed per-kind rules. readRawText and
 * readInt reject unsupported kinds through refuse, which throws a ReplyValueError naming the kind
 * found. readText and capReplyText produce the capped wide form, and readBool never throws.
 */
#include "Net/portable/ReplyValue.h"

#include <limits>

#include "base/portable/Utf8.h"

namespace net {

namespace {
// Used only to word the error message.
const char* kindName(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue: return "null";
    case Json::intValue: return "integer";
    case Json::uintValue: return "unsigned integer";
    case Json::realValue: return "real";
    case Json::stringValue: return "text";
    case Json::booleanValue: return "boolean";
    case Json::arrayValue: return "array";
    case Json::objectValue: return "object";
  }
  return "unknown";
}

[[noreturn]] void refuse(const Json::Value& value, const char* wanted) {
  throw ReplyValueError(std::string("reply value of kind ") + kindName(value) +
                        " cannot be read as " + wanted);
}
}  // namespace

// Numbers throw here, so a number-valued key read as text, such as "port" or "load" in a server
// line, fails the whole reply.
std::string readRawText(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue: return std::string();
    case Json::stringValue: return value.asString();
    case Json::booleanValue: return value.asBool() ? "true" : "false";
    default: refuse(value, "text");
  }
}

std::wstring readText(const Json::Value& value) {
  return capReplyText(base::utf8ToUtf16(readRawText(value)));
}

int32_t readInt(const Json::Value& value) {
  constexpr int32_t INT32_LOWEST = std::numeric_limits<int32_t>::min();
  constexpr int32_t INT32_HIGHEST = std::numeric_limits<int32_t>::max();
  // Example: 7 and 7.9 read 7, -7.9 reads -7, true reads 1, and the text "7" throws.
  switch (value.type()) {
    case Json::nullValue: return 0;
    case Json::booleanValue: return value.asBool() ? 1 : 0;
    case Json::intValue: {
      const Json::LargestInt v = value.asLargestInt();
      if (v >= INT32_LOWEST && v <= INT32_HIGHEST) return static_cast<int32_t>(v);
      break;
    }
    case Json::uintValue: {
      const Json::LargestUInt v = value.asLargestUInt();
      // The cast makes INT32_HIGHEST unsigned, so both sides of the comparison are unsigned.
      if (v <= static_cast<Json::LargestUInt>(INT32_HIGHEST)) return static_cast<int32_t>(v);
      break;
    }
    case Json::realValue: {
      const double v = value.asDouble();
      // NaN fails both comparisons.
      if (v >= INT32_LOWEST && v <= INT32_HIGHEST) return static_cast<int32_t>(v);
      break;
    }
    default: break;
  }
  refuse(value, "a 32-bit integer");
}

bool readBool(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue: return false;
    case Json::booleanValue: return value.asBool();
    case Json::intValue: return value.asLargestInt() != 0;
    case Json::uintValue: return value.asLargestUInt() != 0;
    case Json::realValue: return value.asDouble() != 0.0;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // Only the byte count matters, so the texts "0" and "false" read true.
      return value.getString(&begin, &end) && begin != end;
    }
    case Json::arrayValue:
    case Json::objectValue: return value.size() != 0;
  }
  return false;
}

std::wstring capReplyText(std::wstring text) {
  // The cut is by UTF-16 units; e.g. a 2000-unit text keeps its first 1023.
  if (text.size() > REPLY_TEXT_MAX_UNITS) text.resize(REPLY_TEXT_MAX_UNITS);
  return text;
}

}  // namespace net
