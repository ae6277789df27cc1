#include "Net/portable/ReplyStatus.h"

namespace net {

int32_t replyStatus(const Json::Value& root) {
  if (!root.isObject()) return core::STATUS_NO_REPLY;
  const Json::Value* status = root.find("status", "status" + 6);
  if (!status) return core::STATUS_NO_REPLY;
  switch (status->type()) {
    case Json::intValue:
    case Json::uintValue:
      // An integer outside the int32 range is no status the window knows.
      return status->isInt() ? status->asInt() : core::STATUS_NO_REPLY;
    case Json::stringValue:
      return status->asString() == "success" ? core::STATUS_OK : core::STATUS_OTHER_TEXT;
    default:
      return core::STATUS_NO_REPLY;
  }
}

}  // namespace net
