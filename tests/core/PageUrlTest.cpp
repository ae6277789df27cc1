/*
 * Checks how a page URL is formed from a page code. pageUrlSlot picks which stored URL slot a code
 * reads, formPageUrl builds the address from PageUrlParts, and buildPageUrl fills those parts from
 * AppState. Slot 17 and global-navigation codes get a function query carrying the enciphered ids,
 * the notice slot gets the plain ids and a version, and other slots return their URL unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AppState.h"
#include "core/PageIdCipher.h"
#include "core/PageUrl.h"
#include "core/portable/PageUrl.h"
#include "tests/support/AsciiText.h"
#include "tests/support/TestFiles.h"

using namespace core;

namespace {

PageUrlParts partsWith(const std::wstring& firstUrl) {
  PageUrlParts p;
  p.firstUrl = firstUrl;
  p.sessionId = L"s1";
  p.userId = L"u1";
  p.sessionCipher = L"U0lE+/=";
  p.userCipher = L"VUlE";
  // This folder is the fallback when the slot URL is empty.
  p.workDir = L"C:\\data\\Drelk_vpn\\V30";
  return p;
}

TEST(PageUrl, FormsEachPageCodeFromItsSlot) {
  const std::wstring base = L"http://127.0.0.1/p";
  struct Case {
    int32_t code;
    int slot;
    std::wstring url;
  };
  const Case cases[] = {
      {WEBPAGE_USER_CENTER, 17, base + L"?function=10000&sid=U0lE+/=&uid=VUlE"},
      {WEBPAGE_BUY_OPTION, 17, base + L"?function=10006&sid=U0lE+/=&uid=VUlE"},
      {WEBPAGE_GLOBAL_NAV, 21, base + L"?function=10007&sid=U0lE+/=&uid=VUlE"},
      {WEBPAGE_NOTICE, 18, base + L"?sid=s1&uid=u1&ver=30"},
      {WEBPAGE_REGISTER, 15, base},
      {WEBPAGE_FIND_PASSWORD, 16, base},
      {WEBPAGE_NAVIGATION, 20, base},
      {WEBPAGE_DOWNLOAD, 19, base},
      {WEBPAGE_TITLE_AD, 22, base},
      {12345, 17, base + L"?function=12345&sid=U0lE+/=&uid=VUlE"},
      {-1, 17, base + L"?function=-1&sid=U0lE+/=&uid=VUlE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Codes with no named page, such as 12345 and -1, fall to slot 17 and pass their own value as
    // the function.
    EXPECT_EQ(pageUrlSlot(c.code), c.slot);
    EXPECT_EQ(formPageUrl(c.code, partsWith(base)), c.url);
  }
}

TEST(PageUrl, EmptySlotGivesAWorkFolderPageExceptForGlobalNavigation) {
  const std::wstring work = L"C:\\data\\Drelk_vpn\\V30";
  // An empty slot falls back to ad0.html for the title ad and to error.html for other pages, while
  // global navigation gets an empty URL.
  EXPECT_EQ(formPageUrl(WEBPAGE_TITLE_AD, partsWith(L"")), work + L"\\ad0.html");
  EXPECT_EQ(formPageUrl(WEBPAGE_NOTICE, partsWith(L"")), work + L"\\error.html");
  EXPECT_EQ(formPageUrl(WEBPAGE_BUY, partsWith(L"")), work + L"\\error.html");
  EXPECT_EQ(formPageUrl(WEBPAGE_GLOBAL_NAV, partsWith(L"")), L"");
}

TEST(PageUrl, UrlIsCutAtTheBrowserLimit) {
  std::wstring longUrl = L"http://127.0.0.1/" + std::wstring(3000, L'x');
  // 3000 extra characters exceed the limit, so both the plain form and the function form are cut
  // to exactly PAGE_URL_MAX_CHARS.
  EXPECT_EQ(formPageUrl(WEBPAGE_REGISTER, partsWith(longUrl)).size(), PAGE_URL_MAX_CHARS);
  EXPECT_EQ(formPageUrl(WEBPAGE_HELP, partsWith(longUrl)).size(), PAGE_URL_MAX_CHARS);
}

TEST(PageUrl, AppStateTakesTheSlotsSessionAndWorkFolder) {
  const support::TempFolder folder;
  const std::wstring work = folder / L"pageurl";
  AppState state;
  state.setWorkDir(work);
  RemoveDirectoryW(work.c_str());
  state.setSessionId(L"session-1");
  state.setUserId(L"user-1");
  UrlEntry notice;
  notice.urls = {L"http://127.0.0.1/notice", L"http://127.0.0.2/notice"};
  // Only the first of a slot's URLs appears in the result.
  state.setUrlEntry(18, notice);
  UrlEntry function;
  function.urls = {L"http://127.0.0.1/fn"};
  state.setUrlEntry(17, function);

  EXPECT_EQ(buildPageUrl(state, WEBPAGE_NOTICE), L"http://127.0.0.1/notice?sid=session-1&uid=user-1&ver=30");
  // Slot 22 holds no URL here, so the work-folder page is used.
  EXPECT_EQ(buildPageUrl(state, WEBPAGE_TITLE_AD), work + L"\\ad0.html");
  EXPECT_EQ(buildPageUrl(state, WEBPAGE_GLOBAL_NAV), L"");
  // The function form carries both ids enciphered with the service cipher (9 bytes give
  // 32 characters, 6 bytes 16), as they stand.
  const std::string sid = encipherPageId("session-1");
  const std::string uid = encipherPageId("user-1");
  ASSERT_EQ(sid.size(), 32u);
  ASSERT_EQ(uid.size(), 16u);
  // The help page reads slot 17, so it uses that slot's URL with function 10002.
  EXPECT_EQ(buildPageUrl(state, WEBPAGE_HELP),
            L"http://127.0.0.1/fn?function=10002&sid=" + support::wide(sid) + L"&uid=" + support::wide(uid));
}

}  // namespace
