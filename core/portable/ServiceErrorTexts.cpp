/*
 * Built-in texts for the service's error codes, as one table in ascending code order, plus the
 * built-in text for code 0. The count comes from the array's size, so a new row needs no other
 * change.
 */
#include "core/portable/ServiceErrorTexts.h"

namespace core {

const wchar_t* const NO_ANSWER_DEFAULT_TEXT = L"连接到服务器失败，请重试或联系客服";

const ServiceErrorText SERVICE_ERROR_TEXTS[] = {
    {40001, L"post数据未找到"},
    {40002, L"DES解密失败"},
    {40003, L"无效的JSON数据"},
    {40004, L"JSON数据任何一项为空"},
    {40005, L"base64 解码失败"},
    {40006, L"json值不合法"},
    {50001, L"timestamp超时, 每次请求 10秒内有效"},
    {60001, L"sessionid 失效（用户在其他电脑登陆）"},
    {60002, L"sessionid 失效"},
    {70001, L"用户已被锁定(锁定原因：msg)"},
    {70002, L"用户登陆账号密码不正确"},
    {70003, L"ipsec 系统未提供秘钥，无法连接IPSEC"},
    {70004, L"用户今日已领取了免费1小时"},
    {70005, L"暂无可用服务器列表"},
    {70012, L"手机支付订单通知失败（时间未添加）"},
    {70013, L"手机订单已经存在"},
    {70015, L"用户名已经存在"},
    {70018, L"2次密码输入不一致"},
    {70019, L"请检查用户id，type，website是否正确"},
    {70020, L"服务器暂时没有配置帮助中心"},
    {70031, L"绑定账号已经存在，请更换账号"},
    {70032, L"绑定账号发生异常，请检查机器码与userid 是否匹配"},
    {70101, L"首页显示文字接口。无返回文字 不显示即可"},
    {80001, L"webini暂无更新"},
    {80002, L"linkini暂无更新"},
    {80003, L"软件没有更新信息"},
    {81031, L"绑定账号时发生异常"},
    {90002, L"必填参数 website 版本与服务器不符"},
    {90003, L"必填参数type 编号不符合要求"},
    {99991, L"其他异常（所传参数未找到）"},
    {99999, L"服务器异常"},
};
// The size of the whole array over the size of one row, which is 31 rows here.
const size_t SERVICE_ERROR_TEXT_COUNT = sizeof(SERVICE_ERROR_TEXTS) / sizeof(SERVICE_ERROR_TEXTS[0]);

}  // namespace core
