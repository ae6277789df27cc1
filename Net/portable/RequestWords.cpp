/*
 * Holds the fixed table of codes that speak the web-service protocol, each with its request word,
 * log line and URL slot, and looks a code up in it. CHK_ROUTES has a row but NO_URL_SLOT, and
 * SREGIST and TJLOGIN share one log line.
 */
#include "Net/portable/RequestWords.h"

#include "core/portable/UrlTable.h"

namespace net {

namespace {
// The registration and the sign-in of the partner site share one log line.
constexpr RequestWord WORDS[] = {
    {core::GET_URLS, "GET_URLS", "COMMUNICATE: GET_URLS", core::SLOT_GET_URLS},
    {core::LOGIN, "LOGIN", "COMMUNICATE: LOGIN", core::SLOT_LOGIN},
    {core::TRYOUT, "TRYOUT", "COMMUNICATE: TRYOUT", core::SLOT_REGISTER},
    {core::HEARTBEAT, "HEARTBEAT", "COMMUNICATE: HEARTBEAT", core::SLOT_HEARTBEAT},
    {core::USERINFO, "USERINFO", "COMMUNICATE: USERINFO", core::SLOT_USERINFO},
    {core::VPNLIST, "VPNLIST", "COMMUNICATE: VPNLIST", core::SLOT_SERVER_LIST},
    {core::VPNLISTZIP, "VPNLISTZIP", "COMMUNICATE: VPNLISTZIP", core::SLOT_SERVER_ZIP},
    {core::VPNLISTPHPZIP, "VPNLISTPHPZIP", "COMMUNICATE: VPNLISTPHPZIP", core::SLOT_SERVER_PHP_ZIP},
    {core::LINKINIUPDATE, "LINKINIUPDATE", "COMMUNICATE: LINKINIUPDATE", core::SLOT_LINKINI},
    {core::GETFREE, "GETFREE", "COMMUNICATE: GETFREE", core::SLOT_GETFREE},
    {core::ERRCODE, "ERRCODE", "COMMUNICATE: ERRCODE", core::SLOT_ERRORCODE},
    {core::SOFTUPDATE, "SOFTUPDATE", "COMMUNICATE: SOFTUPDATE", core::SLOT_CEUPDATE},
    {core::SREGIST, "SREGIST", "COMMUNICATE: SREGIST/TJLOGIN", core::SLOT_CEZHUCE},
    {core::TJLOGIN, "TJLOGIN", "COMMUNICATE: SREGIST/TJLOGIN", core::SLOT_CELOGIN},
    {core::CHKPACS, "CHKPACS", "COMMUNICATE: CHKPACS", core::SLOT_GETPAC},
    {core::CHK_ROUTES, "CHK_ROUTES", "COMMUNICATE: CHK_ROUTES", NO_URL_SLOT},
};
}  // namespace

// A linear scan returns the first matching row; the pointer refers into the static table, so it
// stays valid for the whole program and must not be freed.
const RequestWord* findRequestWord(int32_t requestCode) {
  for (const RequestWord& row : WORDS) {
    if (row.code == requestCode) return &row;
  }
  return nullptr;
}

}  // namespace net
