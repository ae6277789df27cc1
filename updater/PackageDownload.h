#pragma once
// The download of the update package into memory through WinINet, with the proxy settings
// the user configured for the system: a status of 200 with an announced length that fits
// the cap, every announced byte, within the connection and total time-outs, stopped at
// once by the user's cancel. The URL is HTTP or HTTPS (the command line's rules), and
// WinINet follows no redirect to another scheme.
#include <string>

#include "updater/UpdateContext.h"

namespace updater {

enum class DownloadResult { OK, FAILED, CANCELLED };

// package receives exactly the announced bytes on OK; reason says what failed.
DownloadResult downloadPackage(const std::wstring& url, const UpdateContext& context,
                               std::string& package, std::wstring& reason);

}  // namespace updater
