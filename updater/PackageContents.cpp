/*
 * Checks and unpacks the downloaded package in memory. The MD5 of the whole byte string is
 * compared, ignoring case, with the expected hex text. The same bytes are then opened as an
 * archive, which must hold exactly one non-folder entry with a safe name and a declared size
 * within the cap. That entry is extracted into a buffer of exactly its declared size. Each failure
 * leaves a readable reason, with reader results shown in hex and negative open reasons as signed
 * numbers.
 */
#include "updater/PackageContents.h"

#include <cwchar>

#include "base/Md5.h"
#include "base/portable/AsciiCase.h"
#include "zip/portable/ZipEntryName.h"
#include "zip/ZipReader.h"

namespace updater {

namespace {

// The reader's results are bit values; a failed open leaves a negative reason.
std::wstring resultText(int32_t result) {
  // A negative reason prints as a signed decimal, while any other result prints in hex, e.g. 10
  // becomes 0xA.
  if (result < 0) return std::to_wstring(result);
  wchar_t text[16];
  swprintf(text, sizeof text / sizeof text[0], L"0x%X", static_cast<unsigned>(result));
  return text;
}

// Piece by piece into program, which holds the declared size; the reader answers
// ZIP_MORE while bytes come and ZIP_OK once the data ended and its CRC checked out.
bool extractDeclaredSize(zip::ZipHandle* archive, std::string& program, std::wstring& reason) {
  const size_t size = program.size();
  size_t done = 0;
  // Once the buffer is full, this one byte gives the reader room to answer ZIP_OK. Should it
  // deliver data into it instead, done == size below turns that into an error.
  char spare = 0;  // the reader wants room even when nothing is left
  for (;;) {
    void* into = done < size ? &program[done] : &spare;
    const uint32_t room = done < size ? static_cast<uint32_t>(size - done) : 1;
    uint32_t delivered = 0;
    const int32_t result = zip::ZipExtractEntry(archive, 0, into, room, zip::ZIP_MODE_MEMORY, &delivered);
    if (result == zip::ZIP_OK) break;
    // The loop stops on any result but ZIP_MORE, on an empty piece, or on more data after the
    // declared size is filled. The delivered > room test keeps done from passing size.
    if (result != zip::ZIP_MORE || delivered == 0 || delivered > room || done == size) {
      reason = L"extracting the program failed (result " + resultText(result) + L")";
      return false;
    }
    done += delivered;
  }
  // ZIP_OK before the buffer filled means the entry's data was shorter than declared, e.g. 900 of
  // 1000 bytes.
  if (done != size) {
    reason = L"the program's data ended after " + std::to_wstring(done) + L" of " +
             std::to_wstring(size) + L" bytes";
    return false;
  }
  return true;
}

}  // namespace

bool packageMatchesMd5(const std::string& package, const std::wstring& expectedMd5,
                       std::wstring& reason) {
  std::wstring actual;
  if (!base::md5Hex(package.data(), package.size(), actual)) {
    reason = L"the package's MD5 could not be computed";
    return false;
  }
  if (!base::equalsNoCase(actual, expectedMd5)) {
    reason = L"the package's MD5 is " + actual + L", the service gave " + expectedMd5;
    return false;
  }
  return true;
}

bool takeOnlyEntry(const std::string& package, const std::wstring& clientFolder, uint32_t maxBytes,
                   std::string& program, std::wstring& reason) {
  program.clear();
  zip::ZipHandlePtr archive(
      zip::ZipOpenArchive(package.data(), static_cast<uint32_t>(package.size()), zip::ZIP_MODE_MEMORY));
  if (!archive) {
    reason = L"the package is not a ZIP archive (reason " + resultText(zip::ZipLastError.load()) + L")";
    return false;
  }
  zip::ZipEntryInfo info = {};
  // Index -1 asks for the archive as a whole, and the index field then holds its entry count.
  const int32_t counted = zip::ZipGetEntry(archive.get(), -1, &info);
  if (counted != zip::ZIP_OK) {
    reason = L"the package's entries cannot be counted (result " + resultText(counted) + L")";
    return false;
  }
  if (info.index != 1) {
    reason = L"the package holds " + std::to_wstring(info.index) + L" entries instead of one";
    return false;
  }
  const int32_t described = zip::ZipGetEntry(archive.get(), 0, &info);
  if (described != zip::ZIP_OK) {
    reason = L"the package's entry cannot be read (result " + resultText(described) + L")";
    return false;
  }
  const std::wstring name = info.name;
  // The folder's length plus one separator is passed so the name is judged where it would be
  // placed under the folder.
  if (!zip::isSafeEntryName(name, clientFolder.size() + 1)) {
    reason = L"the package's entry has an unsafe name: " + name;
    return false;
  }
  if (info.attributes & FILE_ATTRIBUTE_DIRECTORY) {
    reason = L"the package's entry is a folder: " + name;
    return false;
  }
  // This check comes before the buffer is allocated, so a declared size can never make the process
  // reserve more than maxBytes.
  if (info.uncompressedSize > maxBytes) {
    reason = L"the package's entry holds " + std::to_wstring(info.uncompressedSize) +
             L" bytes, above the cap of " + std::to_wstring(maxBytes);
    return false;
  }
  program.assign(info.uncompressedSize, '\0');
  if (!extractDeclaredSize(archive.get(), program, reason)) {
    // A failed extraction leaves no partial program in the caller's buffer.
    program.clear();
    return false;
  }
  return true;
}

}  // namespace updater
