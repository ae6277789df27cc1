#pragma once
// The version number of the local PAC scripts, sent by the PAC check request.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace net {

// Only the start of the version file is read.
constexpr size_t PAC_VERSION_MAX_BYTES = 20;

// The decimal digits at the start of the file's first PAC_VERSION_MAX_BYTES bytes;
// 0 when it starts with anything else. A missing file counts as 0 at the caller.
int32_t pacVersionNumber(std::string_view fileStart);

}  // namespace net
