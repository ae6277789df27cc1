/*
 * Keeps the kit's process-wide resource settings in one static and routes skin file access through
 * them. When an archive is open, every lookup goes to the archive with the path converted to
 * UTF-8. Otherwise the path is appended to the resource folder on disk.
 */
#include "windowkit/KitResources.h"

#include "base/Files.h"
#include "base/portable/Utf8.h"
#include "windowkit/SkinArchive.h"

namespace windowkit {

namespace {

struct Resources {
  HINSTANCE instance = nullptr;
  std::wstring resourceFolder;
  SkinArchive archive;
};

// The function-local static is built on first use, so no other static's initialisation order
// matters.
Resources& resources() {
  static Resources r;
  return r;
}

}  // namespace

void setInstance(HINSTANCE inst) { resources().instance = inst; }

HINSTANCE instance() { return resources().instance; }

std::wstring instancePath() { return base::moduleFolder(resources().instance); }

void setResourceFolder(const std::wstring& folder) { resources().resourceFolder = folder; }

std::wstring resourceFolder() { return resources().resourceFolder; }

bool setResourceArchive(const void* data, size_t size) {
  return resources().archive.open(data, size);
}

bool loadSkinFile(const std::wstring& relativePath, std::string& out) {
  out.clear();
  Resources& r = resources();
  // Once an archive is open the disk folder is never consulted, even for files the archive lacks.
  if (r.archive.isOpen()) return r.archive.readFile(base::utf16ToUtf8(relativePath), out);
  // An empty folder or path reads nothing rather than naming the folder or a path relative to the
  // working directory.
  if (r.resourceFolder.empty() || relativePath.empty()) return false;
  // Files above SKIN_FILE_MAX_BYTES, and any read result other than OK, count as missing.
  return base::readWholeFile(r.resourceFolder + relativePath, FILE_SHARE_READ, SKIN_FILE_MAX_BYTES,
                             out) == base::FileRead::OK;
}

bool skinFileExists(const std::wstring& relativePath) {
  Resources& r = resources();
  if (r.archive.isOpen()) return r.archive.hasFile(base::utf16ToUtf8(relativePath));
  // The same empty-folder and empty-path rule as loadSkinFile applies here.
  return !r.resourceFolder.empty() && !relativePath.empty() &&
         base::pathExists(r.resourceFolder + relativePath);
}

}  // namespace windowkit
