// The URL chain of the login page: the packed settings file fills slot 0, the service's
// URL table the others and "config\urls", from which the next run loads it without
// asking the service; STOP ends each run's dispatcher.
#include "core/Encrypt.h"
#include "Net/portable/ReplyStatus.h"
#include "tests/road/RoadFixture.h"
#include "testtools/localservice/ServicePaths.h"
#include "core/portable/JsonText.h"

using namespace core;
using namespace support;

namespace {

using localservice::pathOfSlot;

class UrlRoadTest : public RoadFixture {
 protected:
  // Slots 1 to 22 each name this service's path of the slot, with its time-out.
  void expectServiceTable() {
    const int32_t timeoutMs = service.data().urlTimeoutSeconds * 1000;
    for (int slot = SLOT_LOGIN; slot <= SLOT_TITLE_URL; ++slot) {
      UrlEntry entry;
      ASSERT_TRUE(state().getUrlEntry(slot, entry)) << slot;
      EXPECT_EQ(entry.urls, std::vector<std::wstring>{serviceUrl(pathOfSlot(slot))}) << slot;
      EXPECT_EQ(entry.timeoutMs, timeoutMs) << slot;
      EXPECT_FALSE(entry.notUsed) << slot;
    }
    EXPECT_EQ(state().getUrlsVersion(), service.data().urlsVersion);
  }

  // "config\urls" as the client reads it: the enciphered reply of the service.
  Json::Value storedTable() {
    std::string bytes = readBytes(workPath(L"config\\urls"));
    const size_t cipherLength = bytes.size();
    bytes.resize(cipherLength + 1, '\0');
    uint32_t plainLength = 0;
    Json::Value table;
    if (decryptText(&bytes[0], static_cast<uint32_t>(bytes.size()),
                    static_cast<int32_t>(cipherLength), plainLength)) {
      parseJsonText(bytes.substr(0, plainLength), table);
    }
    return table;
  }
};

TEST_F(UrlRoadTest, ServiceTableIsTakenStoredAndLoadedByTheNextRunWithoutTheService) {
  const std::string geturls = pathOfSlot(SLOT_GET_URLS);

  // The login page: the packed settings file names the service for slot 0.
  const std::optional<Reply> ini = exchange(LOAD_PACKED_INI);
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->status, 0);
  UrlEntry slot0;
  ASSERT_TRUE(state().getUrlEntry(SLOT_GET_URLS, slot0));
  EXPECT_EQ(slot0.urls, std::vector<std::wstring>{serviceUrl(geturls)});
  EXPECT_EQ(slot0.timeoutMs, START_INI_TIMEOUT_MS);
  EXPECT_EQ(state().getIniVersion(), START_INI_VERSION);

  // First run: nothing stored yet, then the service's table.
  const std::optional<Reply> stored = exchange(GET_URLS, 1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 0) << "no stored table on the first run";
  EXPECT_EQ(stored->flags, 1);
  const std::optional<Reply> fetched = exchange(GET_URLS, 2);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->status, STATUS_OK);
  EXPECT_EQ(fetched->flags, 2) << "GET_URLS echoes its flags";
  expectServiceTable();

  const std::vector<Json::Value> asked = sentTo(geturls);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["url_version"], 0);
  EXPECT_EQ(asked[0]["mac"], "ROAD-MACHINE-7");
  EXPECT_EQ(asked[0]["website"], "drelk");
  EXPECT_EQ(asked[0]["language"], "zh-cn");
  const Json::Value table = storedTable();
  EXPECT_EQ(table["version"], service.data().urlsVersion);
  EXPECT_EQ(net::replyStatus(table), STATUS_OK);

  // STOP ends the dispatcher; what is queued behind it is never handled.
  post(STOP);
  post(INIT_ERRORS);
  awaitDispatcherEnd();
  EXPECT_TRUE(repliesTo(INIT_ERRORS).empty());
  EXPECT_EQ(queue->size(), 1u);

  // Second run: a fresh store loads the stored table; the service is not asked again.
  beginRun();
  ASSERT_TRUE(exchange(LOAD_PACKED_INI));
  const std::optional<Reply> reloaded = exchange(GET_URLS, 1);
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->status, STATUS_OK);
  EXPECT_EQ(reloaded->flags, 1);
  expectServiceTable();
  EXPECT_EQ(service.hits(geturls), 1u);
}

}  // namespace
