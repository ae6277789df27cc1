#include "Net/ServerListWorker.h"

#include <memory>
#include <optional>
#include <string>

#include "Net/AnsiText.h"
#include "Net/HttpRequest.h"
#include "Net/WebApiRun.h"
#include "Net/portable/ListDocumentShape.h"
#include "Net/portable/ListZipReply.h"
#include "Net/portable/ServerListReply.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "base/Lock.h"
#include "core/Logging.h"
#include "core/zip/ZipReader.h"

namespace {

// The digest of the last list that came from a list ZIP and was stored, and the name
// of the last list ZIP whose download began; shared by every list request of the run.
base::CriticalSection g_listMarksLock;
std::string g_lastListMd5;
std::string g_lastListZipName;

// The extraction buffer keeps this many zero bytes after the entry.
constexpr uint32_t LIST_FILE_SLACK_BYTES = 10;

void setMark(std::string& mark, const std::string& value) {
  base::ScopedLock hold(g_listMarksLock);
  mark = value;
}

// The whole of entry `index` (declared size `size`), checked by the reader as it goes.
bool extractWhole(ZipHandle* zip, int32_t index, uint32_t size, std::string& bytes) {
  if (size > ZIP_MEMORY_ENTRY_MAX_BYTES) return false;
  std::string buffer(static_cast<size_t>(size) + LIST_FILE_SLACK_BYTES, '\0');
  uint32_t total = 0;
  for (;;) {
    uint32_t delivered = 0;
    const int32_t result = ZipExtractEntry(zip, index, &buffer[total],
                                           static_cast<uint32_t>(buffer.size()) - total,
                                           ZIP_MODE_MEMORY, &delivered);
    total += delivered;
    if (result == ZIP_OK) break;
    if (result != ZIP_MORE) return false;
  }
  buffer.resize(total);
  bytes.swap(buffer);
  return true;
}

// The document in the archive's first file (folders skipped); nothing when there is no
// such file, it does not extract whole, or it is no list document.
std::optional<Json::Value> readFirstListFile(const char* body, uint32_t length) {
  const ZipHandlePtr zip(ZipOpenArchive(body, length, ZIP_MODE_MEMORY));
  if (!zip) {
    DRELK_LOG_INFO("UNZIP FAIL...");
    return std::nullopt;
  }
  ZipEntryInfo info;
  if (ZipGetEntry(zip.get(), -1, &info) != ZIP_OK) return std::nullopt;
  const int32_t count = info.index;
  for (int32_t i = 0; i < count; ++i) {
    if (ZipGetEntry(zip.get(), i, &info) != ZIP_OK) return std::nullopt;
    if (info.attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string bytes;
    if (!extractWhole(zip.get(), i, info.uncompressedSize, bytes)) return std::nullopt;
    return protocol::readListDocument(bytes);
  }
  return std::nullopt;
}

std::optional<Json::Value> downloadListDocument(const WebApiRun& run,
                                                const protocol::ListZipReply& zipReply) {
  DRELK_LOG_INFO("DOWNLOAD ZIP FROM [%s]", zipReply.url.c_str());
  // The reply's time-out bounds connecting and the whole; without one the download
  // still ends, after the request's own total limit.
  const int32_t totalMs = zipReply.timeoutMs > 0 ? zipReply.timeoutMs : run.env.totalTimeoutMs;
  uint32_t length = 0;
  char* body = nullptr;
  const int32_t status = httpRequest({ansiToWide(zipReply.url)}, nullptr, &length, &body,
                                     zipReply.timeoutMs, false, totalMs);
  const std::unique_ptr<char[]> owned(body);
  DRELK_LOG_INFO("DOWNLOAD ZIP [%s] RESULT: %d", zipReply.url.c_str(), static_cast<int>(status));
  if (!body) return std::nullopt;
  return readFirstListFile(body, length);
}

// Replaces the stored lines by the document's; a document without areas empties the
// store. A value of the wrong kind raises before anything is stored.
void storeDocument(WebApiRun& run, const Json::Value& document) {
  const protocol::ServerListReply list = protocol::readServerList(document);
  AppState& state = run.env.state;
  if (list.hasMessage) state.setListMessage(list.message);
  const int32_t flags = run.command.flags;
  if (flags == 1 || flags == 2) state.clearServers();
  for (const ServerRecord& record : list.records) state.storeServer(record);
  run.send = true;
  run.resultStatus = STATUS_OK;
}

// The next link of the chain: the same command under the next code, texts included.
void fallBack(WebApiRun& run) {
  Command next = run.command;
  next.code = run.command.code == VPNLISTZIP ? VPNLISTPHPZIP : VPNLIST;
  run.command.text = run.command.text2 = nullptr;
  run.env.queue.post(next);
  run.send = false;
  run.answerExceptions = false;
}

}  // namespace

bool isServerListCode(int32_t code) {
  return code == VPNLIST || code == VPNLISTZIP || code == VPNLISTPHPZIP;
}

protocol::ListRequestInputs listRequestInputs() {
  base::ScopedLock hold(g_listMarksLock);
  protocol::ListRequestInputs in;
  in.lastListMd5 = g_lastListMd5;
  in.zipNameEmpty = g_lastListZipName.empty();
  return in;
}

void handleServerListReply(WebApiRun& run) {
  run.send = false;
  const int32_t code = run.command.code;
  if (code == VPNLIST) {
    // A failed list, or one without areas, ends the chain quietly.
    if (run.status == STATUS_OK && protocol::hasAreaList(run.reply)) storeDocument(run, run.reply);
    return;
  }
  if (run.status != STATUS_OK) {
    fallBack(run);
    return;
  }
  const protocol::ListZipReply zipReply = protocol::readListZipReply(run.reply, code == VPNLISTZIP);
  if (code == VPNLISTZIP && !zipReply.isDown) return;  // nothing new to fetch
  setMark(g_lastListZipName, protocol::listZipName(zipReply.url));
  const std::optional<Json::Value> document = downloadListDocument(run, zipReply);
  if (!document) {
    fallBack(run);
    return;
  }
  // The archive's document counts by its shape alone: one without areas clears the list.
  storeDocument(run, *document);
  // Only a list that is stored may tell the service which list the client holds.
  setMark(g_lastListMd5, zipReply.md5);
}

void resetServerListMarks() {
  setMark(g_lastListMd5, std::string());
  setMark(g_lastListZipName, std::string());
}
