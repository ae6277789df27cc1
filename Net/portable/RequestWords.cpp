#include "Net/portable/RequestWords.h"

#include "core/UrlTable.h"

namespace protocol {

namespace {
// The registration and the sign-in of the partner site share one log line.
constexpr RequestWord kWords[] = {
    {code::GET_URLS, "GET_URLS", "COMMUNICATE: GET_URLS", SLOT_GET_URLS},
    {code::LOGIN, "LOGIN", "COMMUNICATE: LOGIN", SLOT_LOGIN},
    {code::TRYOUT, "TRYOUT", "COMMUNICATE: TRYOUT", SLOT_REGISTER},
    {code::HEARTBEAT, "HEARTBEAT", "COMMUNICATE: HEARTBEAT", SLOT_HEARTBEAT},
    {code::USERINFO, "USERINFO", "COMMUNICATE: USERINFO", SLOT_USERINFO},
    {code::VPNLIST, "VPNLIST", "COMMUNICATE: VPNLIST", SLOT_SERVER_LIST},
    {code::VPNLISTZIP, "VPNLISTZIP", "COMMUNICATE: VPNLISTZIP", SLOT_SERVER_ZIP},
    {code::VPNLISTPHPZIP, "VPNLISTPHPZIP", "COMMUNICATE: VPNLISTPHPZIP", SLOT_SERVER_PHP_ZIP},
    {code::LINKINIUPDATE, "LINKINIUPDATE", "COMMUNICATE: LINKINIUPDATE", SLOT_LINKINI},
    {code::GETFREE, "GETFREE", "COMMUNICATE: GETFREE", SLOT_GETFREE},
    {code::ERRCODE, "ERRCODE", "COMMUNICATE: ERRCODE", SLOT_ERRORCODE},
    {code::SOFTUPDATE, "SOFTUPDATE", "COMMUNICATE: SOFTUPDATE", SLOT_CEUPDATE},
    {code::SREGIST, "SREGIST", "COMMUNICATE: SREGIST/TJLOGIN", SLOT_CEZHUCE},
    {code::TJLOGIN, "TJLOGIN", "COMMUNICATE: SREGIST/TJLOGIN", SLOT_CELOGIN},
    {code::CHKPACS, "CHKPACS", "COMMUNICATE: CHKPACS", SLOT_GETPAC},
    {code::CHK_ROUTES, "CHK_ROUTES", "COMMUNICATE: CHK_ROUTES", NO_URL_SLOT},
};
}  // namespace

const RequestWord* findRequestWord(int32_t requestCode) {
  for (const RequestWord& row : kWords) {
    if (row.code == requestCode) return &row;
  }
  return nullptr;
}

}  // namespace protocol
