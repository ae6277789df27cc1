#pragma once
// The plain GET of the side workers: no body, no reply check.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Command.h"

namespace net {

// Tries the URLs in order; true with the body when one answered with status 200. Each
// try ends after totalTimeoutMs at the latest.
bool fetchBody(const std::vector<std::wstring>& urls, int32_t totalTimeoutMs, std::string& body);

// fetchBody of the one URL in Command.text; false without a text.
bool fetchCommandUrl(const core::Command& command, int32_t totalTimeoutMs, std::string& body);

}  // namespace net
