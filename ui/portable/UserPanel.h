#pragma once
// The account panel of the workspace (refreshUserPanel): the claim buttons, the panel
// variant that the skin's "ui_config" option word picks, the try-out account's name and
// binding button, and the remaining time or the expired notice.
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

constexpr int32_t TRYOUT_USER_TYPE = 1;              // AppState.userType of a try-out account
constexpr wchar_t EXPIRED_SURPLUS_TEXT[] = L"已过期";  // the service's AppState.surplus when expired

struct UserPanelInput {
  bool freeHourLeft = false;           // AppState.freeHourLeft
  bool configPresent = false;          // the skin has ui_config
  uint32_t configWord = 0;             // its option word
  int32_t userType = 0;                // AppState.userType
  std::wstring surplus;                // AppState.surplus
  bool expiredLabelPresent = false;    // the skin has lab_day_timeout
  bool dayIconPresent = false;         // the skin has ico_tmico
  int32_t dayIconTag = 0;              // its tag
  int32_t dayCaptionTag = 0;           // the tag of lbl_day: low 16 bits x with the icon, high without
};

struct UserPanelPlan {
  // Btn_lingqu and Btn_lingqu_big enabled; else disabled with their disabled texts.
  bool claimEnabled = false;
  // Bit 0 of the option word: the panel with the try-out name label, the head image by
  // account kind, the expired notice and the recharge button.
  bool variant = false;
  // A try-out account: Btn_binding shown (hidden otherwise); in the variant
  // lab_name_tryout instead of lbl_name and lab_name, and lbl_head's disabled image
  // from its own userdata (its background image otherwise).
  bool tryoutAccount = false;
  // In the variant with lab_day_timeout: that label and Btn_chongzhi instead of lab_day.
  // Otherwise lab_day shows AppState.surplus (and the variant hides Btn_chongzhi).
  bool expired = false;
  // In the variant with ico_tmico tagged: the icon shows unless expired, and lbl_day
  // moves to this x.
  std::optional<int32_t> dayCaptionX;
};

UserPanelPlan planUserPanel(const UserPanelInput& input);

}  // namespace ui
