#pragma once
// The client's data version: part of the work folder's name, sent as "appVersion" with
// every request and as "ver" in the page URLs.
#include <cstdint>

namespace core {

constexpr int32_t APP_VERSION = 30;

}  // namespace core
