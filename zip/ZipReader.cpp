/*
 * Wraps a ZipArchive behind a heap-allocated ZipHandle that reports numeric results. Each call
 * that takes a handle first checks its kind, then forwards to the archive and passes the result
 * through finish, so ZipLastError holds the latest outcome. ZipReadEntry is built from ZipGetEntry
 * and repeated memory extraction. ZipCloseArchive is the one call here that deletes a handle, so
 * the handle must not be used after it.
 */
#include "zip/ZipReader.h"

#include "zip/ZipArchive.h"

namespace zip {

std::atomic<int32_t> ZipLastError{ZIP_OK};

ZipHandle::ZipHandle() = default;
ZipHandle::~ZipHandle() = default;

namespace {

int32_t finish(int32_t result) {
  ZipLastError.store(result, std::memory_order_relaxed);
  return result;
}

// A handle of another kind, or one with no archive, answers ZIP_ERR_MODE rather than ZIP_ERR_ARGS.
int32_t checkHandle(const ZipHandle* handle) {
  if (handle == nullptr) return ZIP_ERR_ARGS;
  if (handle->kind != ZIP_HANDLE_KIND_ARCHIVE || !handle->archive) return ZIP_ERR_MODE;
  return ZIP_OK;
}

void toEntryInfo(const ZipEntryRecord& record, ZipEntryInfo* info) {
  info->index = record.index;
  zipNameToWide(record.name, info->name);
  info->attributes = record.attributes;
  info->accessTime = zipFileTime(record.accessTime);
  info->creationTime = zipFileTime(record.creationTime);
  info->writeTime = zipFileTime(record.writeTime);
  info->compressedSize = record.compressedSize;
  info->uncompressedSize = record.uncompressedSize;
  info->crc32 = record.crc32;
}

}  // namespace

// The archive is opened before any handle exists, so a failed open leaves nothing to free: the
// caller gets null, with the reason in ZipLastError.
ZipHandle* ZipOpenArchive(const void* source, uint32_t length, int32_t mode) {
  auto archive = std::make_unique<ZipArchive>();
  const int32_t result = archive->Open(source, length, mode);
  finish(result);
  if (result != ZIP_OK) return nullptr;
  auto* handle = new ZipHandle();
  handle->kind = ZIP_HANDLE_KIND_ARCHIVE;
  handle->archive = std::move(archive);
  return handle;
}

int32_t ZipGetEntry(ZipHandle* handle, int32_t index, ZipEntryInfo* info) {
  int32_t result = checkHandle(handle);
  if (result != ZIP_OK) return finish(result);
  if (info == nullptr) return finish(ZIP_ERR_ARGS);
  ZipEntryRecord record;
  result = handle->archive->GetEntry(index, &record);
  if (result == ZIP_OK) toEntryInfo(record, info);
  return finish(result);
}

int32_t ZipFindEntry(ZipHandle* handle, const wchar_t* name, bool ignoreCase, int32_t* index,
                     ZipEntryInfo* info) {
  int32_t result = checkHandle(handle);
  if (result != ZIP_OK) return finish(result);
  if (name == nullptr) return finish(ZIP_ERR_ARGS);
  ZipEntryRecord record;
  int32_t found = -1;
  result = handle->archive->Find(name, ignoreCase, &found, &record);
  // Written even on failure, with whatever Find left in found, or -1 when Find set nothing.
  if (index != nullptr) *index = found;
  if (result == ZIP_OK && info != nullptr) toEntryInfo(record, info);
  return finish(result);
}

int32_t ZipExtractEntry(ZipHandle* handle, int32_t index, void* target, uint32_t length, int32_t mode,
                        uint32_t* delivered) {
  const int32_t result = checkHandle(handle);
  if (result != ZIP_OK) return finish(result);
  return finish(handle->archive->Extract(index, target, length, mode, delivered));
}

int32_t ZipReadEntry(ZipHandle* handle, int32_t index, uint32_t maxBytes, std::string& bytes) {
  bytes.clear();
  ZipEntryInfo info;
  int32_t result = ZipGetEntry(handle, index, &info);
  if (result != ZIP_OK) return result;
  // The declared size is checked before the buffer is allocated, so a large declared size cannot
  // force a large allocation.
  if (info.uncompressedSize > maxBytes) return finish(ZIP_ERR_ARGS);
  std::string read(info.uncompressedSize, '\0');
  size_t done = 0;
  // When the buffer is full, this byte gives the final call room to answer; any byte delivered
  // into it means the data runs past the declared size.
  char spare = 0;  // the reader wants room even when nothing is left
  for (;;) {
    void* into = done < read.size() ? &read[done] : &spare;
    const uint32_t room = done < read.size() ? static_cast<uint32_t>(read.size() - done) : 1;
    uint32_t delivered = 0;
    result = ZipExtractEntry(handle, index, into, room, ZIP_MODE_MEMORY, &delivered);
    // ZIP_OK ends the loop without adding delivered, so the entry's bytes must arrive with
    // ZIP_MORE and the ending call must bring none. For a 10-byte entry delivered as 6 and then 4,
    // done goes 0, 6, 10, and the third call gets the spare byte and must answer ZIP_OK.
    if (result == ZIP_OK) break;
    if (result != ZIP_MORE) return result;
    // Zero bytes would otherwise spin forever, and more bytes than the room asked for would
    // overrun the buffer.
    if (delivered == 0 || delivered > room || done == read.size()) return finish(ZIP_ERR_INFLATE);
    done += delivered;
  }
  // Reached when ZIP_OK came before the buffer filled, which means the data is shorter than
  // declared.
  if (done != read.size()) return finish(ZIP_ERR_INFLATE);
  // bytes changes only here; every early return leaves it empty from the clear at the start.
  bytes.swap(read);
  return ZIP_OK;
}

int32_t ZipCloseArchive(ZipHandle* handle) {
  const int32_t result = checkHandle(handle);
  if (result != ZIP_OK) return finish(result);
  handle->archive->Close();
  // After this the caller's pointer dangles; ZipHandlePtr frees handles only through this call.
  delete handle;
  return finish(ZIP_OK);
}

}  // namespace zip
