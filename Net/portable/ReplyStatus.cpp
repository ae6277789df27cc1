#include "Net/portable/ReplyStatus.h"

namespace protocol {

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
      return status->asString() == "success" ? STATUS_OK : STATUS_OTHER_TEXT;
    default:
      return STATUS_NO_REPLY;
  }
}

}  // namespace protocol
