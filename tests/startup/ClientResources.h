#pragma once
// The built client's resources, read without running it: its "ZIP" resources opened as
// archives.
#include <windows.h>

#include "base/HandleOwner.h"
#include "core/portable/ResourceIds.h"
#include "windowkit/SkinArchive.h"

namespace startup {

class ClientResources {
 public:
  // Loads DrelkVpn.exe as a data file; false when it cannot.
  bool load();
  HMODULE module() const { return module_.get(); }
  // Opens the resource of type "ZIP" with the id as an archive; the archive reads the
  // loaded image, so it must be closed before this object goes.
  bool openZip(WORD id, windowkit::SkinArchive& archive) const;

 private:
  base::UniqueModule module_;
};

}  // namespace startup
