#pragma once
// What the client's command line turns on: "-log" only as the first argument, written
// exactly so; "update" or "unzip_only" in any position and any mix of case. Anything
// else is ignored.
#include <string>
#include <vector>

namespace core {

struct StartupOptions {
  bool logEnabled = false;
  bool forceUnpack = false;
};

StartupOptions parseStartupArgs(const std::vector<std::wstring>& args);

// The work folder: parent, the folder "Drelk_vpn", then "V" and the data version.
// parent may or may not end in a backslash.
std::wstring formWorkFolder(const std::wstring& parent, int dataVersion);

}  // namespace core
