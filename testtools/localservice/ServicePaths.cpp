/*
 * Holds the table of every path the service answers, with two lookups over it. The slotted rows
 * come first and each row's index equals its slot, which lets pathOfSlot index the array directly;
 * download rows follow with slot -1. findServicePath scans the whole table, so it finds slotted
 * and download rows alike.
 */
#include "testtools/localservice/ServicePaths.h"

namespace localservice {

const ServicePath SERVICE_PATHS[] = {
    {"/api/geturls", PathKind::Api, 0, "GET_URLS"},
    {"/api/login", PathKind::Api, 1, "LOGIN"},
    {"/api/register", PathKind::Api, 2, "TRYOUT"},
    {"/api/getfree", PathKind::Api, 3, "GETFREE"},
    {"/api/errorcode", PathKind::Api, 4, "ERRCODE"},
    {"/api/getpac", PathKind::Api, 5, "CHKPACS"},
    {"/api/cezhuce", PathKind::Api, 6, "SREGIST"},
    {"/api/celogin", PathKind::Api, 7, "TJLOGIN"},
    {"/api/heartbeat", PathKind::Api, 8, "HEARTBEAT"},
    {"/api/userinfo", PathKind::Api, 9, "USERINFO"},
    {"/api/server3_2", PathKind::Api, 10, "VPNLIST"},
    {"/api/serverzip_2", PathKind::Api, 11, "VPNLISTZIP"},
    {"/api/serverphpzip_2", PathKind::Api, 12, "VPNLISTPHPZIP"},
    {"/api/ceupdate", PathKind::Api, 13, "SOFTUPDATE"},
    {"/api/linkini", PathKind::Api, 14, "LINKINIUPDATE"},
    {"/page/pczhuce", PathKind::Page, 15, "pczhuce"},
    {"/page/pczhaohui", PathKind::Page, 16, "pczhaohui"},
    {"/page/pctiaozhuan", PathKind::Page, 17, "pctiaozhuan"},
    {"/page/pcgonggao", PathKind::Page, 18, "pcgonggao"},
    {"/page/pcxiazai", PathKind::Page, 19, "pcxiazai"},
    {"/page/pcdaohang", PathKind::Page, 20, "pcdaohang"},
    {"/page/pchuanqiu", PathKind::Page, 21, "pchuanqiu"},
    {"/page/titleurl", PathKind::Page, 22, "titleurl"},
    {PATH_LIST_ZIP, PathKind::Download, -1, "server list archive"},
    {PATH_PACKED_INI, PathKind::Download, -1, "packed settings file"},
    {PATH_PAC_ZIP, PathKind::Download, -1, "PAC archive"},
    {PATH_ROUTE_ZIP, PathKind::Download, -1, "route archive"},
    {PATH_UPDATE_ZIP, PathKind::Download, -1, "update package"},
    {PATH_PUBLIC_ADDRESS, PathKind::Download, -1, "public-address page"},
};
// The count follows from the initialiser, so a row added to the table is counted with no other
// change.
const size_t SERVICE_PATH_COUNT = sizeof SERVICE_PATHS / sizeof SERVICE_PATHS[0];

std::string pathOfSlot(int slot) {
  // 22 is the last slotted row; rows from 23 on are downloads, so pathOfSlot(23) gives empty
  // rather than a download path.
  if (slot < 0 || slot > 22) return std::string();
  return SERVICE_PATHS[slot].path;
}

const ServicePath* findServicePath(const std::string& path) {
  for (size_t i = 0; i < SERVICE_PATH_COUNT; ++i) {
    // Exact, case-sensitive match of the whole path, so a path with a query string finds no row.
    if (path == SERVICE_PATHS[i].path) return &SERVICE_PATHS[i];
  }
  return nullptr;
}

}  // namespace localservice
