/*
 * Maps each page code to its URL slot and URL form through one table, then builds the page URL
 * from the slot's first URL and the caller's parts. pageRow serves both public functions, so a
 * code missing from PAGES gets slot 17 and the function form in both. When the slot has no URL, a
 * local page in the work folder stands in. The global navigation page is the exception and gets an
 * empty text.
 */
#include "core/portable/PageUrl.h"

#include "core/portable/PathText.h"

namespace core {

namespace {

// Function adds the page code and the enciphered ids, Notice adds the plain ids and the version,
// and Plain uses the slot's URL as it is.
enum class Form { Function, Notice, Plain };

struct PageRow {
  int32_t code;
  int slot;
  Form form;
};

const PageRow PAGES[] = {
    {WEBPAGE_USER_CENTER, 17, Form::Function}, {WEBPAGE_BUY, 17, Form::Function},
    {WEBPAGE_HELP, 17, Form::Function},        {WEBPAGE_CONTACT, 17, Form::Function},
    {WEBPAGE_MOBILE_LINES, 17, Form::Function}, {WEBPAGE_BINDING, 17, Form::Function},
    {WEBPAGE_BUY_OPTION, 17, Form::Function},  {WEBPAGE_GLOBAL_NAV, 21, Form::Function},
    {WEBPAGE_NOTICE, 18, Form::Notice},        {WEBPAGE_REGISTER, 15, Form::Plain},
    {WEBPAGE_FIND_PASSWORD, 16, Form::Plain},  {WEBPAGE_NAVIGATION, 20, Form::Plain},
    {WEBPAGE_DOWNLOAD, 19, Form::Plain},       {WEBPAGE_TITLE_AD, 22, Form::Plain},
};
const PageRow OTHER_PAGE = {0, 17, Form::Function};

// Linear search where the first match wins and any other code falls to OTHER_PAGE.
const PageRow& pageRow(int32_t code) {
  for (const PageRow& row : PAGES)
    if (row.code == code) return row;
  return OTHER_PAGE;
}

}  // namespace

int pageUrlSlot(int32_t pageCode) { return pageRow(pageCode).slot; }

std::wstring formPageUrl(int32_t pageCode, const PageUrlParts& parts) {
  const PageRow& row = pageRow(pageCode);
  std::wstring url;
  if (!parts.firstUrl.empty()) {
    switch (row.form) {
      case Form::Function:
        // For WEBPAGE_HELP and first URL u this gives u?function=10002&sid=…&uid=…; the number
        // sent is the page code, not the slot.
        url = parts.firstUrl + L"?function=" + std::to_wstring(pageCode) + L"&sid=" +
              parts.sessionCipher + L"&uid=" + parts.userCipher;
        break;
      case Form::Notice:
        url = parts.firstUrl + L"?sid=" + parts.sessionId + L"&uid=" + parts.userId +
              L"&ver=" + std::to_wstring(APP_VERSION);
        break;
      case Form::Plain:
        url = parts.firstUrl;
        break;
    }
  } else if (pageCode != WEBPAGE_GLOBAL_NAV) {
    // The title ad falls back to ad0.html, and every other page to error.html.
    url = joinPath(parts.workDir, pageCode == WEBPAGE_TITLE_AD ? L"ad0.html" : L"error.html");
  }
  // A longer URL is cut to its first PAGE_URL_MAX_CHARS characters, not refused.
  if (url.size() > PAGE_URL_MAX_CHARS) url.resize(PAGE_URL_MAX_CHARS);
  return url;
}

}  // namespace core
