#pragma once
// The client's log switch: lines are written only when "-log" started the kit.
#include <cstdint>

#include "logkit/LogKit.h"

namespace core {

extern volatile uint8_t g_logEnabled;

#define DRELK_LOG_INFO(...)                                 \
  do {                                                      \
    if (::core::g_logEnabled) LOGKIT_INFO(__VA_ARGS__);     \
  } while (0)

}  // namespace core
