#pragma once
// The service's error-text reply: the entries that refill the error-text table.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net {

struct ErrorTextEntry {
  int32_t code;
  std::wstring text;
};

// The elements of the array "data" in order, each its "code" (integer) and "msg"
// (text). Nothing when "data" is missing or not an array: such a reply is refused and
// the table kept. A value of the wrong kind throws (ReplyValueError, or the JSON
// library's error for an element that is not an object) before anything is changed.
std::optional<std::vector<ErrorTextEntry>> readErrorTexts(const Json::Value& reply);

}  // namespace net
