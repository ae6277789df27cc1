#pragma once
// The language texts' ids: each is named after the language file's key stored under it
// (core/portable/LanguageTable.cpp). A key may be stored under a second id, named after
// the button state that shows it; two ids have no key at all. The window kit draws a
// text through its token (langToken), a box or a balloon takes the text itself.
#include <cstdint>

namespace core {

enum TextId : int32_t {
  TEXT_WND_TITLE = 0,
  TEXT_INVALID_HOST = 1,
  TEXT_CANNOT_GET_URLS = 2,
  TEXT_TIP_UN = 3,
  TEXT_TIP_PW = 4,
  TEXT_REMPW = 5,
  TEXT_FORGETPW = 6,
  TEXT_LOGIN = 7,
  TEXT_REG = 8,
  TEXT_TRYOUT = 9,
  TEXT_LOGING = 10,
  TEXT_CANCEL = 11,
  TEXT_LOAD_SVRLIST = 12,
  TEXT_LOAD_USERINFO = 13,
  TEXT_MB_NULL_UP = 14,
  TEXT_REPAIR = 15,
  TEXT_BTN_SVRLIST = 16,
  TEXT_BTN_SVRLIST_ON = 17,
  TEXT_BTN_SVRLIST_SELECTED = 19,       // btn_svrlist_on again
  TEXT_BTN_BUY = 23,
  TEXT_BTN_BUY_ON = 24,
  TEXT_BTN_BUY_SELECTED = 26,           // btn_buy_on again
  TEXT_BTN_USERCENTER = 30,
  TEXT_BTN_USERCENTER_ON = 31,
  TEXT_BTN_USERCENTER_SELECTED = 33,    // btn_usercenter_on again
  TEXT_BTN_MOBILELINES = 37,
  TEXT_BTN_MOBILELINES_ON = 38,
  TEXT_BTN_MOBILELINES_SELECTED = 40,   // btn_mobilelines_on again
  TEXT_BTN_HELP = 44,
  TEXT_BTN_HELP_ON = 45,
  TEXT_BTN_HELP_SELECTED = 47,          // btn_help_on again
  TEXT_BTN_LIANXI = 51,
  TEXT_BTN_LIANXI_ON = 52,
  TEXT_BTN_LIANXI_SELECTED = 54,        // btn_lianxi_on again
  TEXT_BTN_SERVICE = 58,
  TEXT_BTN_SERVICE_ON = 59,
  TEXT_BTN_SERVICE_SELECTED = 61,       // btn_service_on again
  TEXT_BTN_NAVIGATE = 65,
  TEXT_BTN_NAVIGATE_ON = 66,
  TEXT_BTN_NAVIGATE_SELECTED = 68,      // btn_navigate_on again
  TEXT_BTN_GET_BIG = 72,
  TEXT_BTN_GET_BIG_HOT = 73,            // btn_get_big again
  TEXT_BTN_GET_BIG_SELECTED = 75,       // no key
  TEXT_BTN_GET_BIG_DISABLED = 78,
  TEXT_BTN_HUANQIU = 79,
  TEXT_BTN_HUANQIU_ON = 80,
  TEXT_BTN_HUANQIU_SELECTED = 82,       // btn_huanqiu_on again
  TEXT_BTN_HUANQIU_DISABLED = 85,       // no key
  TEXT_BTN_USERCENTER_MIN = 86,
  TEXT_LAB_UN = 93,
  TEXT_LAB_SUF = 94,
  TEXT_BTN_BINDING = 95,
  TEXT_BTN_CHARGE = 102,
  TEXT_BTN_GET = 109,
  TEXT_BTN_GET_PROCESSING = 114,
  TEXT_BTN_GET_DISABLED = 115,
  TEXT_LAB_CMODE = 116,
  TEXT_OPT_SS = 117,
  TEXT_OPT_PPTP = 118,
  TEXT_OPT_IKEV2 = 119,
  TEXT_LAB_AMODE = 120,
  TEXT_OPT_PART = 121,
  TEXT_OPT_ALL = 122,
  TEXT_BTN_CONNECT = 123,
  TEXT_BTN_CONNECT_DISABLED = 129,
  TEXT_BTN_CUT = 130,
  TEXT_BTN_CUT_DISABLED = 136,
  TEXT_LAB_AREA = 137,
  TEXT_LH_LINE = 138,
  TEXT_LH_DESC = 139,
  TEXT_LH_DELAY = 140,
  TEXT_LH_LOAD = 141,
  TEXT_STB_STATUS0 = 142,
  TEXT_STB_STATUS1 = 143,
  TEXT_STB_STATUS2 = 144,
  TEXT_STB_STATUS3 = 145,
  TEXT_STB_STATUS4 = 146,
  TEXT_STB_STATUS5 = 147,
  TEXT_STB_STATUS6 = 148,
  TEXT_STB_STATUS7 = 149,
  TEXT_STB_STATUS8 = 150,
  TEXT_STB_CURLING = 151,
  TEXT_STB_ACCLINE = 152,
  TEXT_STD_ACCLINENONE = 153,
  TEXT_NI_TITLE = 154,
  TEXT_NI_CUTINFO = 155,
  TEXT_NI_CONINFO = 156,
  TEXT_SUR_TIMEOUT = 157,
  TEXT_MB_ERR_CAP = 158,
  TEXT_MB_TIP_CAP = 159,
  TEXT_MB_WAR_CAP = 160,
  TEXT_MB_ERR_LANG = 161,
  TEXT_MB_NEW_VERSION = 162,
  TEXT_MB_NONEW_VERSION = 163,
  TEXT_MB_NEEDQQ = 164,
};
// One past the highest id.
constexpr int32_t TEXT_ID_END = TEXT_MB_NEEDQQ + 1;

}  // namespace core
