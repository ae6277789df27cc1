#pragma once
// The web pages the client opens and how their URLs are formed from the slot's first
// URL, the session and the work folder. Pure text work: no Windows header.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/portable/Version.h"

namespace core {

constexpr size_t PAGE_URL_MAX_CHARS = 2083;

enum PageCode : int32_t {
  WEBPAGE_USER_CENTER = 10000,
  WEBPAGE_BUY = 10001,
  WEBPAGE_HELP = 10002,
  WEBPAGE_CONTACT = 10003,
  WEBPAGE_MOBILE_LINES = 10004,
  WEBPAGE_BINDING = 10005,
  WEBPAGE_BUY_OPTION = 10006,
  WEBPAGE_GLOBAL_NAV = 10007,
  WEBPAGE_NOTICE = 20001,
  WEBPAGE_REGISTER = 20002,
  WEBPAGE_FIND_PASSWORD = 20003,
  WEBPAGE_NAVIGATION = 20004,
  WEBPAGE_DOWNLOAD = 20005,
  WEBPAGE_TITLE_AD = 20006,
};

// The URL slot that serves a page code (any unknown code: the function slot 17).
int pageUrlSlot(int32_t pageCode);

struct PageUrlParts {
  std::wstring firstUrl;       // the slot's first URL, empty when the slot has none
  std::wstring sessionId;      // plain, for the notice page
  std::wstring userId;         // plain, for the notice page
  std::wstring sessionCipher;  // enciphered ids of the function form
  std::wstring userCipher;
  std::wstring workDir;        // holds the local fall-back pages
};

// The page URL, at most PAGE_URL_MAX_CHARS characters; a page of the work folder when
// the slot has no URL (none for the global navigation page).
std::wstring formPageUrl(int32_t pageCode, const PageUrlParts& parts);

}  // namespace core
