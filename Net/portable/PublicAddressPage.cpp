/*
 * Cuts the address text out of the lookup page's first centred block.
 */
#include "Net/portable/PublicAddressPage.h"

namespace net {

std::optional<std::wstring> cutPublicAddress(std::wstring_view page) {
  constexpr std::wstring_view OPEN_TAG = L"<center>";
  constexpr std::wstring_view CLOSE_TAG = L"</center>";
  const size_t open = page.find(OPEN_TAG);
  if (open == std::wstring_view::npos) return std::nullopt;
  const size_t close = page.find(CLOSE_TAG, open + OPEN_TAG.size());
  if (close == std::wstring_view::npos) return std::nullopt;
  // The block runs from the opening tag up to the closing tag, without including it.
  const std::wstring_view block = page.substr(open, close - open);
  size_t colon = block.rfind(L'\xFF1A');
  if (colon == std::wstring_view::npos) colon = block.rfind(L':');
  if (colon == std::wstring_view::npos) return std::nullopt;
  // Example: "<center>x：y:z</center>" gives "y:z", untrimmed, because the full-width colon is
  // tried first.
  return std::wstring(block.substr(colon + 1));
}

}  // namespace net
