#include "tests/startup/ClientResources.h"

#include "tests/startup/ProgramPaths.h"

namespace startup {

bool ClientResources::load() {
  module_.reset(LoadLibraryExW(programPath(L"DrelkVpn.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  return module_.get() != nullptr;
}

bool ClientResources::openZip(WORD id, dui::SkinArchive& archive) const {
  HRSRC found = FindResourceW(module_.get(), MAKEINTRESOURCEW(id), L"ZIP");
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module_.get(), found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  DWORD size = SizeofResource(module_.get(), found);
  return bytes && size && archive.open(bytes, size);
}

}  // namespace startup
