/*
 * Maps a SOFTUPDATE reply's status and the stored update address and digest to one step: tell that
 * there is no new version, do nothing, only inform, ask and then run, or run at once.
 */
#include "ui/portable/UpdatePrompt.h"

#include "Net/portable/ShellUrl.h"

namespace ui {

namespace {

constexpr size_t MD5_HEX_CHARS = 32;

// Accepts exactly 32 hexadecimal characters, in either case.
bool isMd5Hex(std::wstring_view digest) {
  if (digest.size() != MD5_HEX_CHARS) return false;
  for (wchar_t c : digest) {
    const bool hex = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace

UpdatePlan planUpdateReply(int32_t status, std::wstring_view updateUrl, std::wstring_view updateMd5) {
  if (status == UPDATE_NONE_STATUS) return UpdatePlan{UpdateStep::TELL, core::TEXT_MB_NONEW_VERSION};
  // Any other status gives NOTHING with textId 0.
  if (status != UPDATE_OFFER_STATUS && status != UPDATE_FORCED_STATUS) return UpdatePlan{};
  // An update without a package to fetch and check is only shown, forced or not.
  const bool runnable = net::isWebUrl(updateUrl) && isMd5Hex(updateMd5);
  if (!runnable) return UpdatePlan{UpdateStep::TELL, core::TEXT_MB_NEW_VERSION};
  // A forced run shows no box, so it carries no text.
  if (status == UPDATE_FORCED_STATUS) return UpdatePlan{UpdateStep::RUN, 0};
  return UpdatePlan{UpdateStep::ASK_THEN_RUN, core::TEXT_MB_NEW_VERSION};
}

}  // namespace ui
