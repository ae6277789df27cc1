#pragma once
// The web-page URL of a page code, formed from the store's URL table, session and work
// folder (the pure forming is core/portable/PageUrl.h).
#include <cstdint>
#include <string>

namespace core {

class AppState;

// At most PAGE_URL_MAX_CHARS characters.
std::wstring buildPageUrl(const AppState& state, int32_t pageCode);

}  // namespace core
