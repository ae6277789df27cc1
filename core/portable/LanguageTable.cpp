/*
 * Defines the fixed table of language keys and the check on a language name. Each row gives the
 * section it is read from, the key, the built-in text, and one or two TextId values; idCount says
 * how many of the ids are used. The *_on rows and btn_get_big store one text under both of their
 * ids. LANGUAGE_KEY_COUNT fixes the array size, so the row count and that constant must change
 * together. A longer brace list does not compile, and a shorter one leaves value-initialised rows
 * whose pointers are null and whose idCount is 0.
 */
#include "core/portable/LanguageTable.h"

namespace core {

// Sections: "LOGIN" tip_un to repair, "WORK" btn_svrlist to sur_timeout, "COMMON" the
// others. Texts keep the kit's markup: <i file> puts an image before the text, <n> breaks
// the line.
const std::array<LanguageKey, LANGUAGE_KEY_COUNT> LANGUAGE_KEYS = {{
    {L"COMMON", L"wnd_title", L"Drelk 网络加速器", {TEXT_WND_TITLE}, 1},
    {L"COMMON", L"invalid_host", L"连接到服务器失败，请重试或联系客服", {TEXT_INVALID_HOST}, 1},
    {L"COMMON", L"cannot_get_urls", L"获取服务器信息，请重试或联系客服", {TEXT_CANNOT_GET_URLS}, 1},
    {L"LOGIN", L"tip_un", L"请输入用户名", {TEXT_TIP_UN}, 1},
    {L"LOGIN", L"tip_pw", L"请输入密码", {TEXT_TIP_PW}, 1},
    {L"LOGIN", L"rempw", L"记住密码", {TEXT_REMPW}, 1},
    {L"LOGIN", L"forgetpw", L"忘记密码", {TEXT_FORGETPW}, 1},
    {L"LOGIN", L"login", L"登录", {TEXT_LOGIN}, 1},
    {L"LOGIN", L"reg", L"免费注册", {TEXT_REG}, 1},
    {L"LOGIN", L"tryout", L"免注册试用", {TEXT_TRYOUT}, 1},
    {L"LOGIN", L"loging", L"您的账号正在登陆中...", {TEXT_LOGING}, 1},
    {L"LOGIN", L"cancel", L"取消登录", {TEXT_CANCEL}, 1},
    {L"LOGIN", L"load_svrlist", L"正在下载服务器列表……", {TEXT_LOAD_SVRLIST}, 1},
    {L"LOGIN", L"load_userinfo", L"正在获取用户信息……", {TEXT_LOAD_USERINFO}, 1},
    {L"LOGIN", L"mb_null_up", L"请输入用户名和密码", {TEXT_MB_NULL_UP}, 1},
    {L"LOGIN", L"repair", L"正在修复", {TEXT_REPAIR}, 1},
    {L"WORK", L"btn_svrlist", L"<i page_i1.png><n>线路列表", {TEXT_BTN_SVRLIST}, 1},
    {L"WORK", L"btn_svrlist_on", L"<i page_i1_on.png><n>线路列表", {TEXT_BTN_SVRLIST_ON, TEXT_BTN_SVRLIST_SELECTED}, 2},
    {L"WORK", L"btn_buy", L"<i page_i2.png><n>套餐购买", {TEXT_BTN_BUY}, 1},
    {L"WORK", L"btn_buy_on", L"<i page_i2_on.png><n>套餐购买", {TEXT_BTN_BUY_ON, TEXT_BTN_BUY_SELECTED}, 2},
    {L"WORK", L"btn_usercenter", L"<i page_i3.png><n>用户中心", {TEXT_BTN_USERCENTER}, 1},
    {L"WORK", L"btn_usercenter_on", L"<i page_i3_on.png><n>用户中心", {TEXT_BTN_USERCENTER_ON, TEXT_BTN_USERCENTER_SELECTED}, 2},
    {L"WORK", L"btn_mobilelines", L"<i page_i4.png><n>手机线路", {TEXT_BTN_MOBILELINES}, 1},
    {L"WORK", L"btn_mobilelines_on", L"<i page_i4_on.png><n>手机线路", {TEXT_BTN_MOBILELINES_ON, TEXT_BTN_MOBILELINES_SELECTED}, 2},
    {L"WORK", L"btn_help", L"<i page_i5.png><n>帮助中心", {TEXT_BTN_HELP}, 1},
    {L"WORK", L"btn_help_on", L"<i page_i5_on.png><n>帮助中心", {TEXT_BTN_HELP_ON, TEXT_BTN_HELP_SELECTED}, 2},
    {L"WORK", L"btn_lianxi", L"<i page_i6.png><n>联系我们", {TEXT_BTN_LIANXI}, 1},
    {L"WORK", L"btn_lianxi_on", L"<i page_i6_on.png><n>联系我们", {TEXT_BTN_LIANXI_ON, TEXT_BTN_LIANXI_SELECTED}, 2},
    {L"WORK", L"btn_service", L"<i page_i7.png><n>QQ客服", {TEXT_BTN_SERVICE}, 1},
    {L"WORK", L"btn_service_on", L"<i page_i7_on.png><n>QQ客服", {TEXT_BTN_SERVICE_ON, TEXT_BTN_SERVICE_SELECTED}, 2},
    {L"WORK", L"btn_navigate", L"<i page_i8.png><n>外站导航", {TEXT_BTN_NAVIGATE}, 1},
    {L"WORK", L"btn_navigate_on", L"<i page_i8_on.png><n>外站导航", {TEXT_BTN_NAVIGATE_ON, TEXT_BTN_NAVIGATE_SELECTED}, 2},
    {L"WORK", L"btn_get_big", L"<i btn_i4.png><n>免费领取", {TEXT_BTN_GET_BIG, TEXT_BTN_GET_BIG_HOT}, 2},
    {L"WORK", L"btn_get_big_disabled", L"<i btn_i4.png><n>今日已领取", {TEXT_BTN_GET_BIG_DISABLED}, 1},
    {L"WORK", L"btn_huanqiu", L"<i page_i10.png><n>环球导航", {TEXT_BTN_HUANQIU}, 1},
    {L"WORK", L"btn_huanqiu_on", L"<i page_i10.png><n>环球导航", {TEXT_BTN_HUANQIU_ON, TEXT_BTN_HUANQIU_SELECTED}, 2},
    {L"WORK", L"btn_usercenter_min", L"用户中心", {TEXT_BTN_USERCENTER_MIN}, 1},
    {L"WORK", L"lab_un", L"账户名称：", {TEXT_LAB_UN}, 1},
    {L"WORK", L"lab_suf", L"剩余时间：", {TEXT_LAB_SUF}, 1},
    {L"WORK", L"btn_binding", L"（绑定账户）", {TEXT_BTN_BINDING}, 1},
    {L"WORK", L"btn_charge", L"<i btn_i3.png>充值续费", {TEXT_BTN_CHARGE}, 1},
    {L"WORK", L"btn_get", L"<i btn_i4.png>免费领取", {TEXT_BTN_GET}, 1},
    {L"WORK", L"btn_get_processing", L"正在领取...", {TEXT_BTN_GET_PROCESSING}, 1},
    {L"WORK", L"btn_get_disabled", L"今日已领取", {TEXT_BTN_GET_DISABLED}, 1},
    {L"WORK", L"lab_cmode", L"连接模式：", {TEXT_LAB_CMODE}, 1},
    {L"WORK", L"opt_ss", L"高速模式", {TEXT_OPT_SS}, 1},
    {L"WORK", L"opt_pptp", L"PPTP", {TEXT_OPT_PPTP}, 1},
    {L"WORK", L"opt_ikev2", L"IKEv2", {TEXT_OPT_IKEV2}, 1},
    {L"WORK", L"lab_amode", L"加速模式：", {TEXT_LAB_AMODE}, 1},
    {L"WORK", L"opt_part", L"仅加速国外", {TEXT_OPT_PART}, 1},
    {L"WORK", L"opt_all", L"全部加速", {TEXT_OPT_ALL}, 1},
    {L"WORK", L"btn_connect", L"<i btn_i1_on.png>连接", {TEXT_BTN_CONNECT}, 1},
    {L"WORK", L"btn_connect_disabled", L"<i btn_i1.png>连接", {TEXT_BTN_CONNECT_DISABLED}, 1},
    {L"WORK", L"btn_cut", L"<i btn_i2_on.png>断开", {TEXT_BTN_CUT}, 1},
    {L"WORK", L"btn_cut_disabled", L"<i btn_i2.png>断开", {TEXT_BTN_CUT_DISABLED}, 1},
    {L"WORK", L"lab_area", L"地区：", {TEXT_LAB_AREA}, 1},
    {L"WORK", L"lh_line", L"线路名称", {TEXT_LH_LINE}, 1},
    {L"WORK", L"lh_desc", L"描述", {TEXT_LH_DESC}, 1},
    {L"WORK", L"lh_delay", L"延时", {TEXT_LH_DELAY}, 1},
    {L"WORK", L"lh_load", L"负载", {TEXT_LH_LOAD}, 1},
    {L"WORK", L"stb_status0", L"状态：未连接", {TEXT_STB_STATUS0}, 1},
    {L"WORK", L"stb_status1", L"状态：正在验证用户名和密码...", {TEXT_STB_STATUS1}, 1},
    {L"WORK", L"stb_status2", L"状态：正在获取连接...", {TEXT_STB_STATUS2}, 1},
    {L"WORK", L"stb_status3", L"状态：正在连接...", {TEXT_STB_STATUS3}, 1},
    {L"WORK", L"stb_status4", L"状态：正在登录服务器...", {TEXT_STB_STATUS4}, 1},
    {L"WORK", L"stb_status5", L"状态：连接不成功，更换服务器...", {TEXT_STB_STATUS5}, 1},
    {L"WORK", L"stb_status6", L"状态：断开连接...", {TEXT_STB_STATUS6}, 1},
    {L"WORK", L"stb_status7", L"状态：已连接", {TEXT_STB_STATUS7}, 1},
    {L"WORK", L"stb_status8", L"状态：切换线路...", {TEXT_STB_STATUS8}, 1},
    {L"WORK", L"stb_curling", L"当前线路：", {TEXT_STB_CURLING}, 1},
    {L"WORK", L"stb_accline", L"加速线路：", {TEXT_STB_ACCLINE}, 1},
    {L"WORK", L"std_acclinenone", L"未加速", {TEXT_STD_ACCLINENONE}, 1},
    {L"WORK", L"ni_title", L"连接信息", {TEXT_NI_TITLE}, 1},
    {L"WORK", L"ni_cutinfo", L"亲，连接已经断开了哦！", {TEXT_NI_CUTINFO}, 1},
    {L"WORK", L"ni_coninfo", L"亲，已经成功连接，有问题再点我哦！", {TEXT_NI_CONINFO}, 1},
    {L"WORK", L"sur_timeout", L"您的会员已经过期，您可以点右上角的免费领取按钮，每天免费1小时！", {TEXT_SUR_TIMEOUT}, 1},
    {L"COMMON", L"mb_err_cap", L"错误", {TEXT_MB_ERR_CAP}, 1},
    {L"COMMON", L"mb_tip_cap", L"提示", {TEXT_MB_TIP_CAP}, 1},
    {L"COMMON", L"mb_war_cap", L"警告", {TEXT_MB_WAR_CAP}, 1},
    {L"COMMON", L"mb_err_lang", L"没有找到相应的语言配置文件", {TEXT_MB_ERR_LANG}, 1},
    {L"COMMON", L"mb_new_version", L"发现新版本，是否升级？", {TEXT_MB_NEW_VERSION}, 1},
    {L"COMMON", L"mb_nonew_version", L"恭喜您使用的软件是最新版本！", {TEXT_MB_NONEW_VERSION}, 1},
    {L"COMMON", L"mb_needqq", L"请安装QQ", {TEXT_MB_NEEDQQ}, 1},
}};

// Accepts a name only when every character is an ASCII letter, digit, '-' or '_'. For example,
// "en_US" and "zh-CN" pass, while an empty name, a 20-character name, "../x" or "a b" fail.
bool isValidLanguageName(const std::wstring& name) {
  // Length is checked before any character is scanned: 19 characters can pass and 20 never do.
  if (name.empty() || name.size() > LANGUAGE_NAME_MAX_CHARS) return false;
  for (wchar_t c : name) {
    // Explicit code-unit ranges do not depend on a locale, so non-ASCII letters and full-width
    // digits, which lie above these ranges, are rejected.
    const bool asciiLetterOrDigit =
        (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
    // A dot, slash, backslash or space fails here, so an accepted name carries no path separator
    // or extension dot.
    if (!asciiLetterOrDigit && c != L'-' && c != L'_') return false;
  }
  return true;
}

}  // namespace core
