/*
 * Works out the account panel's flags from AppState values and from which skin items exist.
 */
#include "ui/portable/UserPanel.h"

namespace ui {

UserPanelPlan planUserPanel(const UserPanelInput& input) {
  UserPanelPlan plan;
  plan.claimEnabled = input.freeHourLeft;
  plan.variant = input.configPresent && (input.configWord & 1u) != 0;
  plan.tryoutAccount = input.userType == TRYOUT_USER_TYPE;
  // Without the variant, expired and dayCaptionX keep their defaults.
  if (!plan.variant) return plan;
  plan.expired = input.expiredLabelPresent && input.surplus == EXPIRED_SURPLUS_TEXT;
  if (input.dayIconPresent && input.dayIconTag != 0) {
    const uint32_t tag = static_cast<uint32_t>(input.dayCaptionTag);
    // lbl_day's tag packs two x positions. Tag 0x00500020 gives 80 when expired and 32 otherwise;
    // reading it as unsigned keeps the shift free of the sign.
    plan.dayCaptionX = static_cast<int32_t>(plan.expired ? tag >> 16 : tag & 0xFFFFu);
  }
  return plan;
}

}  // namespace ui
