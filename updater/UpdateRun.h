#pragma once
// One update from start to end: download the package, check it, take the new program
// out of it, write it beside the client's program file, wait until the old client has
// let go of that file, keep the old program as a backup, rename the new one into place
// and start it with "update". Any failure removes what was written, leaves the old
// client in place and starts it again; the outcome never says updated unless the new
// client is in place and started.
#include <string>

#include "updater/UpdateContext.h"
#include "updater/portable/UpdaterArgs.h"

namespace updater {

enum class UpdateResult {
  UPDATED,
  NETWORK,    // the package did not arrive whole
  CHECKSUM,   // its MD5 differs from the service's
  ARCHIVE,    // it is not an archive of one safe file entry
  FILES,      // the new program could not be written, put in place or started
  CANCELLED,  // the user closed the window
};

struct UpdateOutcome {
  UpdateResult result = UpdateResult::FILES;
  std::wstring reason;         // empty after an update
  bool clientStarted = false;  // the new client after an update, else the old one again
};

// The program's parameter when the new client is started: it rewrites its payload.
constexpr wchar_t NEW_CLIENT_PARAMETER[] = L"update";

UpdateOutcome runUpdate(const UpdaterArgs& args, const UpdateContext& context);

// The updater's log: "update.log" beside the program, emptied by every run, one line per
// step, so a failed update tells why.
constexpr wchar_t LOG_FILE_NAME[] = L"update.log";
// One step into the log, when the log was started.
void logStep(const std::wstring& line);

// update.exe's exit codes.
constexpr int EXIT_UPDATED = 0;
constexpr int EXIT_BAD_COMMAND_LINE = 1;
constexpr int EXIT_FAILED = 2;
constexpr int EXIT_CANCELLED = 3;

int exitCodeOf(UpdateResult result);

// The text of the failure box (caption FAILURE_CAPTION); null when there is none to show.
const wchar_t* failureMessageOf(UpdateResult result);
constexpr wchar_t FAILURE_CAPTION[] = L"升级失败";

}  // namespace updater
