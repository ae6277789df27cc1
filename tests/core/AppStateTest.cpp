/*
 * Tests AppState's plain settings. Text setters ignore an empty string, except setListMessage. The
 * password has a default, URL slots have bounds and a default interval, and the error-text table
 * is filled from built-in texts or from languageTexts. setWorkDir creates the folder before it
 * notifies the observer. A table of setter and getter member pointers lets one loop check the
 * twelve text fields alike.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/AppState.h"
#include "tests/support/TestFiles.h"
#include "core/LanguageTexts.h"

using namespace core;

namespace {

// Pairs a setter with its getter as member pointers, so one loop can exercise every field through
// (state.*set) and (state.*get).
struct TextField {
  const char* name;
  void (AppState::*set)(const std::wstring&);
  std::wstring (AppState::*get)() const;
};

// Each setter here ignores an empty string; setListMessage is left out because an empty string
// clears it.
const TextField KEPT_WHEN_EMPTY[] = {
    {"userName", &AppState::setUserName, &AppState::getUserName},
    {"trueName", &AppState::setTrueName, &AppState::getTrueName},
    {"password", &AppState::setPassword, &AppState::getPassword},
    {"sessionId", &AppState::setSessionId, &AppState::getSessionId},
    {"userId", &AppState::setUserId, &AppState::getUserId},
    {"connectUserName", &AppState::setConnectUserName, &AppState::getConnectUserName},
    {"connectPassword", &AppState::setConnectPassword, &AppState::getConnectPassword},
    {"surplus", &AppState::setSurplus, &AppState::getSurplus},
    {"updateUrl", &AppState::setUpdateUrl, &AppState::getUpdateUrl},
    {"updateMd5", &AppState::setUpdateMd5, &AppState::getUpdateMd5},
    {"ispText", &AppState::setIspText, &AppState::getIspText},
    {"accLineText", &AppState::setAccLineText, &AppState::getAccLineText},
};

TEST(AppStateTexts, EmptyTextKeepsTheValueButClearsTheListMessage) {
  AppState state;
  for (const TextField& f : KEPT_WHEN_EMPTY) {
    SCOPED_TRACE(f.name);
    (state.*f.set)(L"one");
    (state.*f.set)(L"");
    EXPECT_EQ((state.*f.get)(), L"one");
    (state.*f.set)(L"two");
    EXPECT_EQ((state.*f.get)(), L"two");
  }
  state.setListMessage(L"line closed");
  EXPECT_EQ(state.getListMessage(), L"line closed");
  state.setListMessage(L"");
  EXPECT_EQ(state.getListMessage(), L"");
}

// Until setPassword is given a value, getPassword returns a default rather than an empty string.
TEST(AppStateTexts, PasswordFallsBackToTheDefaultPasswordSetting) {
  AppState state;
  EXPECT_EQ(state.getPassword(), L"580");
  state.setPassword(L"secret");
  EXPECT_EQ(state.getPassword(), L"secret");
}

// Slots from 0 up to URL_SLOT_COUNT - 1 are valid: setting -1 or URL_SLOT_COUNT is ignored, and
// reading an invalid slot returns false and leaves the caller's entry untouched.
TEST(AppStateUrls, SlotBoundsAndIntervalDefault) {
  AppState state;
  UrlEntry entry;
  entry.urls = {L"http://127.0.0.1/a", L"http://127.0.0.2/b|host.test"};
  entry.timespanMs = 1500;
  entry.msg = L"closed";
  state.setUrlEntry(SLOT_IP_LOOKUP, entry);  // the last slot
  state.setUrlEntry(URL_SLOT_COUNT, entry);
  state.setUrlEntry(-1, entry);

  for (int slot : {-1, URL_SLOT_COUNT, 1000}) {
    UrlEntry out;
    out.msg = L"untouched";
    EXPECT_FALSE(state.getUrlEntry(slot, out)) << slot;
    EXPECT_EQ(out.msg, L"untouched");
  }
  UrlEntry out;
  ASSERT_TRUE(state.getUrlEntry(SLOT_IP_LOOKUP, out));
  EXPECT_EQ(out.urls, entry.urls);
  EXPECT_EQ(out.msg, L"closed");
  // A valid slot that was never set still reads as true, with an empty URL list.
  ASSERT_TRUE(state.getUrlEntry(SLOT_GET_URLS, out));
  EXPECT_TRUE(out.urls.empty());
  EXPECT_EQ(state.getUrls(SLOT_IP_LOOKUP), entry.urls);

  struct Case {
    int32_t timespan, expected;
  };
  // A timespan of zero or less falls back to 60000 ms; any positive value is used as given, even
  // 1.
  for (Case c : {Case{0, 60000}, Case{-5, 60000}, Case{1, 1}, Case{1500, 1500}}) {
    entry.timespanMs = c.timespan;
    state.setUrlEntry(SLOT_HEARTBEAT, entry);
    EXPECT_EQ(state.getUrlInterval(SLOT_HEARTBEAT), c.expected) << c.timespan;
  }
}

// languageTexts is cleared first so that code 0 takes its built-in text. loadErrorTable adds
// entries without dropping 12345, while resetErrorTable empties the table and fills only code 0,
// taken from language text 1.
TEST(AppStateErrors, TableHoldsTheBuiltInTextsAndLanguageTextOne) {
  languageTexts().clear();
  AppState state;
  state.setErrorText(12345, L"from the service");
  state.loadErrorTable();
  EXPECT_EQ(state.getErrorText(70002), L"用户登陆账号密码不正确");
  EXPECT_EQ(state.getErrorText(50001), L"timestamp超时, 每次请求 10秒内有效");
  EXPECT_EQ(state.getErrorText(99999), L"服务器异常");
  EXPECT_EQ(state.getErrorText(0), L"连接到服务器失败，请重试或联系客服");
  EXPECT_EQ(state.getErrorText(12345), L"from the service") << "other entries stay";
  EXPECT_EQ(state.getErrorText(70006), L"");

  languageTexts().setText(1, L"Failed to connect");
  state.resetErrorTable();
  EXPECT_EQ(state.getErrorText(0), L"Failed to connect");
  EXPECT_EQ(state.getErrorText(70002), L"");
  EXPECT_EQ(state.getErrorText(12345), L"");
}

// Every code in this list must have a non-empty text after loadErrorTable.
TEST(AppStateErrors, LoadsAllThirtyTwoCodes) {
  const int32_t codes[] = {0,     40001, 40002, 40003, 40004, 40005, 40006, 50001,
                           60001, 60002, 70001, 70002, 70003, 70004, 70005, 70012,
                           70013, 70015, 70018, 70019, 70020, 70031, 70032, 70101,
                           80001, 80002, 80003, 81031, 90002, 90003, 99991, 99999};
  AppState state;
  state.loadErrorTable();
  for (int32_t code : codes) EXPECT_FALSE(state.getErrorText(code).empty()) << code;
}

// Records each notification code and whether the work folder existed at that moment, which shows
// whether the folder was created before the notification.
class RecordingObserver : public IDataChangeNotify {
 public:
  explicit RecordingObserver(const AppState& state) : state_(state) {}
  void onDataChanged(int code) override {
    codes.push_back(code);
    folderExisted = GetFileAttributesW(state_.getWorkDir().c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  std::vector<int> codes;
  bool folderExisted = false;

 private:
  const AppState& state_;
};

// Expects exactly one notification with code 1, and the base folder is the work folder's parent.
TEST(AppStateFolders, WorkDirCreatesTheFolderAndNotifiesAfterwards) {
  const support::TempFolder folder;
  const std::wstring root = folder.path();
  const std::wstring work = root + L"\\Drelk_vpn\\V30";
  AppState state;
  RecordingObserver observer(state);
  state.setObserver(&observer);
  state.setWorkDir(work);
  EXPECT_EQ(state.getWorkDir(), work);
  EXPECT_EQ(state.getBaseDir(), root + L"\\Drelk_vpn");
  EXPECT_EQ(observer.codes, std::vector<int>{1});
  EXPECT_TRUE(observer.folderExisted);
}

}  // namespace
