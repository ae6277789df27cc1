#include "core/portable/LanguageTable.h"

namespace core {

// Sections: "LOGIN" ids 3 to 15, "WORK" ids 16 to 157, "COMMON" the others. Texts keep
// the kit's markup: <i file> puts an image before the text, <n> breaks the line.
const std::array<LanguageKey, LANGUAGE_KEY_COUNT> LANGUAGE_KEYS = {{
    {L"COMMON", L"wnd_title", L"Drelk 网络加速器", {0}, 1},
    {L"COMMON", L"invalid_host", L"连接到服务器失败，请重试或联系客服", {1}, 1},
    {L"COMMON", L"cannot_get_urls", L"获取服务器信息，请重试或联系客服", {2}, 1},
    {L"LOGIN", L"tip_un", L"请输入用户名", {3}, 1},
    {L"LOGIN", L"tip_pw", L"请输入密码", {4}, 1},
    {L"LOGIN", L"rempw", L"记住密码", {5}, 1},
    {L"LOGIN", L"forgetpw", L"忘记密码", {6}, 1},
    {L"LOGIN", L"login", L"登录", {7}, 1},
    {L"LOGIN", L"reg", L"免费注册", {8}, 1},
    {L"LOGIN", L"tryout", L"免注册试用", {9}, 1},
    {L"LOGIN", L"loging", L"您的账号正在登陆中...", {10}, 1},
    {L"LOGIN", L"cancel", L"取消登录", {11}, 1},
    {L"LOGIN", L"load_svrlist", L"正在下载服务器列表……", {12}, 1},
    {L"LOGIN", L"load_userinfo", L"正在获取用户信息……", {13}, 1},
    {L"LOGIN", L"mb_null_up", L"请输入用户名和密码", {14}, 1},
    {L"LOGIN", L"repair", L"正在修复", {15}, 1},
    {L"WORK", L"btn_svrlist", L"<i page_i1.png><n>线路列表", {16}, 1},
    {L"WORK", L"btn_svrlist_on", L"<i page_i1_on.png><n>线路列表", {17, 19}, 2},
    {L"WORK", L"btn_buy", L"<i page_i2.png><n>套餐购买", {23}, 1},
    {L"WORK", L"btn_buy_on", L"<i page_i2_on.png><n>套餐购买", {24, 26}, 2},
    {L"WORK", L"btn_usercenter", L"<i page_i3.png><n>用户中心", {30}, 1},
    {L"WORK", L"btn_usercenter_on", L"<i page_i3_on.png><n>用户中心", {31, 33}, 2},
    {L"WORK", L"btn_mobilelines", L"<i page_i4.png><n>手机线路", {37}, 1},
    {L"WORK", L"btn_mobilelines_on", L"<i page_i4_on.png><n>手机线路", {38, 40}, 2},
    {L"WORK", L"btn_help", L"<i page_i5.png><n>帮助中心", {44}, 1},
    {L"WORK", L"btn_help_on", L"<i page_i5_on.png><n>帮助中心", {45, 47}, 2},
    {L"WORK", L"btn_lianxi", L"<i page_i6.png><n>联系我们", {51}, 1},
    {L"WORK", L"btn_lianxi_on", L"<i page_i6_on.png><n>联系我们", {52, 54}, 2},
    {L"WORK", L"btn_service", L"<i page_i7.png><n>QQ客服", {58}, 1},
    {L"WORK", L"btn_service_on", L"<i page_i7_on.png><n>QQ客服", {59, 61}, 2},
    {L"WORK", L"btn_navigate", L"<i page_i8.png><n>外站导航", {65}, 1},
    {L"WORK", L"btn_navigate_on", L"<i page_i8_on.png><n>外站导航", {66, 68}, 2},
    {L"WORK", L"btn_get_big", L"<i btn_i4.png><n>免费领取", {72, 73}, 2},
    {L"WORK", L"btn_get_big_disabled", L"<i btn_i4.png><n>今日已领取", {78}, 1},
    {L"WORK", L"btn_huanqiu", L"<i page_i10.png><n>环球导航", {79}, 1},
    {L"WORK", L"btn_huanqiu_on", L"<i page_i10.png><n>环球导航", {80, 82}, 2},
    {L"WORK", L"btn_usercenter_min", L"用户中心", {86}, 1},
    {L"WORK", L"lab_un", L"账户名称：", {93}, 1},
    {L"WORK", L"lab_suf", L"剩余时间：", {94}, 1},
    {L"WORK", L"btn_binding", L"（绑定账户）", {95}, 1},
    {L"WORK", L"btn_charge", L"<i btn_i3.png>充值续费", {102}, 1},
    {L"WORK", L"btn_get", L"<i btn_i4.png>免费领取", {109}, 1},
    {L"WORK", L"btn_get_processing", L"正在领取...", {114}, 1},
    {L"WORK", L"btn_get_disabled", L"今日已领取", {115}, 1},
    {L"WORK", L"lab_cmode", L"连接模式：", {116}, 1},
    {L"WORK", L"opt_ss", L"高速模式", {117}, 1},
    {L"WORK", L"opt_pptp", L"PPTP", {118}, 1},
    {L"WORK", L"opt_ikev2", L"IKEv2", {119}, 1},
    {L"WORK", L"lab_amode", L"加速模式：", {120}, 1},
    {L"WORK", L"opt_part", L"仅加速国外", {121}, 1},
    {L"WORK", L"opt_all", L"全部加速", {122}, 1},
    {L"WORK", L"btn_connect", L"<i btn_i1_on.png>连接", {123}, 1},
    {L"WORK", L"btn_connect_disabled", L"<i btn_i1.png>连接", {129}, 1},
    {L"WORK", L"btn_cut", L"<i btn_i2_on.png>断开", {130}, 1},
    {L"WORK", L"btn_cut_disabled", L"<i btn_i2.png>断开", {136}, 1},
    {L"WORK", L"lab_area", L"地区：", {137}, 1},
    {L"WORK", L"lh_line", L"线路名称", {138}, 1},
    {L"WORK", L"lh_desc", L"描述", {139}, 1},
    {L"WORK", L"lh_delay", L"延时", {140}, 1},
    {L"WORK", L"lh_load", L"负载", {141}, 1},
    {L"WORK", L"stb_status0", L"状态：未连接", {142}, 1},
    {L"WORK", L"stb_status1", L"状态：正在验证用户名和密码...", {143}, 1},
    {L"WORK", L"stb_status2", L"状态：正在获取连接...", {144}, 1},
    {L"WORK", L"stb_status3", L"状态：正在连接...", {145}, 1},
    {L"WORK", L"stb_status4", L"状态：正在登录服务器...", {146}, 1},
    {L"WORK", L"stb_status5", L"状态：连接不成功，更换服务器...", {147}, 1},
    {L"WORK", L"stb_status6", L"状态：断开连接...", {148}, 1},
    {L"WORK", L"stb_status7", L"状态：已连接", {149}, 1},
    {L"WORK", L"stb_status8", L"状态：切换线路...", {150}, 1},
    {L"WORK", L"stb_curling", L"当前线路：", {151}, 1},
    {L"WORK", L"stb_accline", L"加速线路：", {152}, 1},
    {L"WORK", L"std_acclinenone", L"未加速", {153}, 1},
    {L"WORK", L"ni_title", L"连接信息", {154}, 1},
    {L"WORK", L"ni_cutinfo", L"亲，连接已经断开了哦！", {155}, 1},
    {L"WORK", L"ni_coninfo", L"亲，已经成功连接，有问题再点我哦！", {156}, 1},
    {L"WORK", L"sur_timeout", L"您的会员已经过期，您可以点右上角的免费领取按钮，每天免费1小时！", {157}, 1},
    {L"COMMON", L"mb_err_cap", L"错误", {158}, 1},
    {L"COMMON", L"mb_tip_cap", L"提示", {159}, 1},
    {L"COMMON", L"mb_war_cap", L"警告", {160}, 1},
    {L"COMMON", L"mb_err_lang", L"没有找到相应的语言配置文件", {161}, 1},
    {L"COMMON", L"mb_new_version", L"发现新版本，是否升级？", {162}, 1},
    {L"COMMON", L"mb_nonew_version", L"恭喜您使用的软件是最新版本！", {163}, 1},
    {L"COMMON", L"mb_needqq", L"请安装QQ", {164}, 1},
}};

bool isValidLanguageName(const std::wstring& name) {
  if (name.empty() || name.size() > LANGUAGE_NAME_MAX_CHARS) return false;
  for (wchar_t c : name) {
    const bool asciiLetterOrDigit =
        (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
    if (!asciiLetterOrDigit && c != L'-' && c != L'_') return false;
  }
  return true;
}

}  // namespace core
