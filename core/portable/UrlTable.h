#pragma once
// The service URL slots: each slot lists the URLs tried in order for one request or page.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct UrlEntry {
  std::vector<std::wstring> urls;  // an item may carry "|host" for the Host header
  int32_t timespanMs = 0;          // timer period; below 1 counts as 60000
  int32_t timeoutMs = 0;           // connection time-out; -1 means none
  int32_t isOpen = 0;
  std::wstring msg;
  bool notUsed = false;
};

constexpr int URL_SLOT_COUNT = 24;
using UrlTable = std::array<UrlEntry, URL_SLOT_COUNT>;

enum UrlSlot : int {
  SLOT_GET_URLS = 0,
  SLOT_LOGIN = 1,
  SLOT_REGISTER = 2,
  SLOT_GETFREE = 3,
  SLOT_ERRORCODE = 4,
  SLOT_GETPAC = 5,
  SLOT_CEZHUCE = 6,
  SLOT_CELOGIN = 7,
  SLOT_HEARTBEAT = 8,
  SLOT_USERINFO = 9,
  SLOT_SERVER_LIST = 10,
  SLOT_SERVER_ZIP = 11,
  SLOT_SERVER_PHP_ZIP = 12,
  SLOT_CEUPDATE = 13,
  SLOT_LINKINI = 14,
  SLOT_PC_REGISTER = 15,
  SLOT_PC_FIND_PASSWORD = 16,
  SLOT_PC_FUNCTION = 17,
  SLOT_PC_NOTICE = 18,
  SLOT_PC_DOWNLOAD = 19,
  SLOT_PC_NAVIGATION = 20,
  SLOT_PC_GLOBAL_NAV = 21,
  SLOT_TITLE_URL = 22,
  SLOT_IP_LOOKUP = 23,
};

constexpr int32_t DEFAULT_URL_INTERVAL_MS = 60000;

}  // namespace core
