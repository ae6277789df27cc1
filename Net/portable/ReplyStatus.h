#pragma once
// The status a parsed reply stands for.
#include <json/value.h>

#include <cstdint>

#include "core/portable/CommandCodes.h"

namespace net {

// The outcome of a parsed reply: 0 when it is not an object or has no "status"; an
// integer status as it stands; the text "success" 200 and any other text 99991;
// a status of any other kind 0.
int32_t replyStatus(const Json::Value& root);

}  // namespace net
