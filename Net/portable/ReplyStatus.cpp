#include "Net/portable/ReplyStatus.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace protocol {

namespace {
constexpr int32_t kStatusSuccess = 200;
}

bool parseJsonText(const std::string& text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // The reader throws for a text nested deeper than its limit, where it would run out of
  // stack: outside text must not end a thread, so that is one more text that does not
  // parse.
  try {
    // A text that breaks off half-way leaves no partial value behind.
    if (reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) return true;
  } catch (const std::exception&) {
  }
  root = Json::Value();
  return false;
}

int32_t replyStatus(const Json::Value& root) {
  if (!root.isObject()) return STATUS_NO_REPLY;
  const Json::Value* status = root.find("status", "status" + 6);
  if (!status) return STATUS_NO_REPLY;
  switch (status->type()) {
    case Json::intValue:
    case Json::uintValue:
      // An integer outside the int32 range is no status the window knows.
      return status->isInt() ? status->asInt() : STATUS_NO_REPLY;
    case Json::stringValue:
      return status->asString() == "success" ? kStatusSuccess : STATUS_OTHER_TEXT;
    default:
      return STATUS_NO_REPLY;
  }
}

}  // namespace protocol
