#include "Net/ServerListWorker.h"

#include <memory>
#include <optional>
#include <string>

#include "base/CodePage.h"
#include "Net/HttpRequest.h"
#include "Net/WebApiRun.h"
#include "Net/portable/ListZipReply.h"
#include "Net/portable/ServerListReply.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "Net/ListMarks.h"
#include "core/Logging.h"
#include "zip/ZipReader.h"

namespace net {

namespace {

// The extraction buffer keeps this many zero bytes after the entry.
constexpr uint32_t LIST_FILE_SLACK_BYTES = 10;

// The whole of entry `index` (declared size `size`), checked by the reader as it goes.
bool extractWhole(zip::ZipHandle* zip, int32_t index, uint32_t size, std::string& bytes) {
  if (size > zip::ZIP_MEMORY_ENTRY_MAX_BYTES) return false;
  std::string buffer(static_cast<size_t>(size) + LIST_FILE_SLACK_BYTES, '\0');
  uint32_t total = 0;
  for (;;) {
    uint32_t delivered = 0;
    const int32_t result = zip::ZipExtractEntry(zip, index, &buffer[total],
                                           static_cast<uint32_t>(buffer.size()) - total,
                                           zip::ZIP_MODE_MEMORY, &delivered);
    total += delivered;
    if (result == zip::ZIP_OK) break;
    if (result != zip::ZIP_MORE) return false;
  }
  buffer.resize(total);
  bytes.swap(buffer);
  return true;
}

// The document in the archive's first file (folders skipped); nothing when there is no
// such file, it does not extract whole, or it is no list document.
std::optional<Json::Value> readFirstListFile(const char* body, uint32_t length) {
  const zip::ZipHandlePtr zip(zip::ZipOpenArchive(body, length, zip::ZIP_MODE_MEMORY));
  if (!zip) {
    DRELK_LOG_INFO("UNZIP FAIL...");
    return std::nullopt;
  }
  zip::ZipEntryInfo info;
  if (zip::ZipGetEntry(zip.get(), -1, &info) != zip::ZIP_OK) return std::nullopt;
  const int32_t count = info.index;
  for (int32_t i = 0; i < count; ++i) {
    if (zip::ZipGetEntry(zip.get(), i, &info) != zip::ZIP_OK) return std::nullopt;
    if (info.attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string bytes;
    if (!extractWhole(zip.get(), i, info.uncompressedSize, bytes)) return std::nullopt;
    return readListDocument(bytes);
  }
  return std::nullopt;
}

std::optional<Json::Value> downloadListDocument(const WebApiRun& run,
                                                const ListZipReply& zipReply) {
  DRELK_LOG_INFO("DOWNLOAD ZIP FROM [%s]", zipReply.url.c_str());
  // The reply's time-out bounds connecting and the whole; without one the download
  // still ends, after the request's own total limit.
  const int32_t totalMs = zipReply.timeoutMs > 0 ? zipReply.timeoutMs : run.env.totalTimeoutMs;
  uint32_t length = 0;
  char* body = nullptr;
  const HttpResult outcome = httpRequest({base::ansiToUtf16(zipReply.url)}, nullptr, &length,
                                         &body, zipReply.timeoutMs, false, totalMs);
  const std::unique_ptr<char[]> owned(body);
  DRELK_LOG_INFO("DOWNLOAD ZIP [%s] RESULT: %d", zipReply.url.c_str(),
                 static_cast<int>(outcome.lastStatus));
  if (!outcome.replied) return std::nullopt;
  return readFirstListFile(body, length);
}

// Replaces the stored lines by the document's; a document without areas empties the
// store. A value of the wrong kind raises before anything is stored.
void storeDocument(WebApiRun& run, const Json::Value& document) {
  const ServerListReply list = readServerList(document);
  core::AppState& state = run.env.state;
  if (list.hasMessage) state.setListMessage(list.message);
  const int32_t flags = run.command.flags;
  if (flags == 1 || flags == 2) state.clearServers();
  for (const core::ServerRecord& record : list.records) state.storeServer(record);
  run.send = true;
  run.resultStatus = core::STATUS_OK;
}

// The next link of the chain: the same command under the next code, texts included.
void fallBack(WebApiRun& run) {
  core::Command next = run.command;
  next.code = run.command.code == core::VPNLISTZIP ? core::VPNLISTPHPZIP : core::VPNLIST;
  run.command.text = run.command.text2 = nullptr;
  run.env.queue.post(next);
  run.send = false;
  run.answerExceptions = false;
}

}  // namespace

bool isServerListCode(int32_t code) {
  return code == core::VPNLIST || code == core::VPNLISTZIP || code == core::VPNLISTPHPZIP;
}

void handleServerListReply(WebApiRun& run) {
  run.send = false;
  const int32_t code = run.command.code;
  if (code == core::VPNLIST) {
    // A failed list ends the chain quietly; one without areas empties the store.
    if (run.status == core::STATUS_OK) storeDocument(run, run.reply);
    return;
  }
  if (run.status != core::STATUS_OK) {
    fallBack(run);
    return;
  }
  const ListZipReply zipReply = readListZipReply(run.reply, code == core::VPNLISTZIP);
  if (code == core::VPNLISTZIP && !zipReply.isDown) return;  // nothing new to fetch
  run.env.listMarks.setLastListZipName(listZipName(zipReply.url));
  const std::optional<Json::Value> document = downloadListDocument(run, zipReply);
  if (!document) {
    fallBack(run);
    return;
  }
  // The archive's document counts by its shape alone: one without areas clears the list.
  storeDocument(run, *document);
  // Only a list that is stored may tell the service which list the client holds.
  run.env.listMarks.setLastListMd5(zipReply.md5);
}

}  // namespace net
