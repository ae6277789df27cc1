#pragma once
// What a SOFTUPDATE reply leads to. An offered version runs the updater after the user
// said yes, a forced one at once; either only with a download address on the web and the
// package's digest, which the updater checks before it replaces the client.
#include <cstdint>
#include <string_view>

#include "core/portable/TextIds.h"

namespace ui {

constexpr int32_t UPDATE_OFFER_STATUS = 200;       // a newer version
constexpr int32_t UPDATE_FORCED_STATUS = -1;      // a version the service requires
constexpr int32_t UPDATE_NONE_STATUS = 80003;     // no newer version

enum class UpdateStep {
  NOTHING,
  ASK_THEN_RUN,  // yes/no box; on yes post RUN_UPDATER with AppState.updateUrl and updateMd5
  RUN,           // post RUN_UPDATER at once, without a box
  TELL,          // information box only
};

struct UpdatePlan {
  UpdateStep step = UpdateStep::NOTHING;
  // A box shows the reply's text when it has one, else language textId; caption mb_tip_cap.
  int32_t textId = 0;
};

// status: the reply's status; updateUrl and updateMd5: AppState's, as the reply set them.
UpdatePlan planUpdateReply(int32_t status, std::wstring_view updateUrl, std::wstring_view updateMd5);

}  // namespace ui
