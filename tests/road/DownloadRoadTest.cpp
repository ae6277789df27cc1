// The start-up requests that the service table sets off, posted in a row as the window
// posts them: the PAC check fetches the PAC scripts, the settings check a newer packed
// settings file, which the next LOAD_PACKED_INI reads.
#include "base/portable/Utf8.h"
#include "tests/road/RoadFixture.h"
#include "testtools/localservice/ServiceFiles.h"
#include "testtools/localservice/ServicePaths.h"

using namespace core;
using namespace support;

namespace {

using localservice::pathOfSlot;

bool isReadOnly(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

class DownloadRoadTest : public RoadFixture {};

TEST_F(DownloadRoadTest, PacCheckAndSettingsCheckFetchTheirFilesThroughTheFollowUps) {
  ASSERT_TRUE(exchange(LOAD_PACKED_INI));
  const std::optional<Reply> urls = exchange(GET_URLS, 2);
  ASSERT_TRUE(urls);
  ASSERT_EQ(urls->status, STATUS_OK);

  post(LINKINIUPDATE, 1);
  post(ERRCODE);
  post(CHKPACS);
  for (int32_t code : {LINKINIUPDATE, ERRCODE, CHKPACS, DOWNLOAD_INI, DOWNLOAD_PAC})
    ASSERT_TRUE(awaitReplies(code)) << "no reply to " << code;
  for (int32_t code : {LINKINIUPDATE, ERRCODE, CHKPACS, DOWNLOAD_INI}) {
    const std::vector<Reply> got = repliesTo(code);
    ASSERT_EQ(got.size(), 1u) << code;
    EXPECT_EQ(got[0].status, STATUS_OK) << code;
  }
  const std::vector<Reply> pac = repliesTo(DOWNLOAD_PAC);
  ASSERT_EQ(pac.size(), 1u);
  EXPECT_EQ(pac[0].status, 0) << "the PAC download answers with the check's flags";

  // PAC: both scripts of the checked archive in the "pac" folder.
  EXPECT_EQ(sentTo(pathOfSlot(SLOT_GETPAC)).at(0)["pac_version"], 0);
  EXPECT_EQ(readBytes(workPath(L"pac\\all.pac")), localservice::pacScript(false));
  EXPECT_EQ(readBytes(workPath(L"pac\\part.pac")), localservice::pacScript(true));
  EXPECT_EQ(service.hits(localservice::PATH_PAC_ZIP), 1u);

  // Settings: the start file's version 0 is older, so the served file replaced it.
  EXPECT_EQ(sentTo(pathOfSlot(SLOT_LINKINI)).at(0)["ini_version"], START_INI_VERSION);
  EXPECT_EQ(readBytes(workPath(L"Drelk.ini")), service.files().packedIni);
  EXPECT_TRUE(isReadOnly(workPath(L"Drelk.ini")));

  // The next login page reads the served file: its version and time-out, the same URL.
  ASSERT_TRUE(exchange(LOAD_PACKED_INI));
  EXPECT_EQ(state().getIniVersion(), service.data().iniVersion);
  UrlEntry slot0;
  ASSERT_TRUE(state().getUrlEntry(SLOT_GET_URLS, slot0));
  EXPECT_EQ(slot0.timeoutMs, service.data().iniTimeoutMs);
  EXPECT_EQ(slot0.urls, std::vector<std::wstring>{serviceUrl(pathOfSlot(SLOT_GET_URLS))});

  // Now up to date: the service refuses with its code and text, the flags echoed.
  const std::optional<Reply> again = exchange(LINKINIUPDATE, 1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, localservice::status::NO_INI_UPDATE);
  EXPECT_EQ(again->flags, 1);
  EXPECT_EQ(again->text,
            base::utf8ToUtf16(localservice::errorTextOf(service.data(), localservice::status::NO_INI_UPDATE)));
  EXPECT_EQ(sentTo(pathOfSlot(SLOT_LINKINI)).at(1)["ini_version"], service.data().iniVersion);
}

}  // namespace
