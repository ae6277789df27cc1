#pragma once
// Reading one value of a service reply as text, integer or boolean. The service relies
// on these exact conversions, so each kind is checked here rather than left to the
// JSON library (whose text conversion would quietly turn numbers into text).
#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace net {

// Reply texts land in fields of 1024 UTF-16 units, the last one the terminator.
constexpr size_t REPLY_TEXT_MAX_UNITS = 1023;

// A reply value of a kind that cannot be read the way the protocol asks.
class ReplyValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text as the reply holds it (UTF-8 or ANSI bytes, uncut): a string; null reads empty;
// true/false read "true"/"false"; a number, array or object throws ReplyValueError.
std::string readRawText(const Json::Value& value);

// readRawText converted from UTF-8 and cut to REPLY_TEXT_MAX_UNITS units.
std::wstring readText(const Json::Value& value);

// An integer in the int32 range; null 0; false/true 0/1; a real in range cut to its
// whole part. Text, array, object and out-of-range numbers throw ReplyValueError.
int32_t readInt(const Json::Value& value);

// Never fails: null false, a number when not 0, a text, array or object when not empty.
bool readBool(const Json::Value& value);

// Cuts a wide text to REPLY_TEXT_MAX_UNITS units (for texts the caller converts itself).
std::wstring capReplyText(std::wstring text);

}  // namespace net
