/*
 * Loads the built client as a data file, without running it, and opens its ZIP resources as
 * archives over the loaded bytes.
 */
#include "tests/startup/ClientResources.h"

#include <string_view>

#include "base/Files.h"
#include "tests/startup/ProgramPaths.h"

namespace startup {

bool ClientResources::load() {
  module_.reset(LoadLibraryExW(programPath(L"DrelkVpn.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  return module_.get() != nullptr;
}

bool ClientResources::openZip(WORD id, windowkit::SkinArchive& archive) const {
  std::string_view bytes;
  // A missing or empty resource fails before the archive is opened.
  return base::resourceBytes(module_.get(), MAKEINTRESOURCEW(id), L"ZIP", bytes) == base::ResourceRead::OK &&
         !bytes.empty() && archive.open(bytes.data(), bytes.size());
}

}  // namespace startup
