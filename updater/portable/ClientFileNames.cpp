/*
 * Builds the staged and backup paths from the parsed arguments; the staged file takes the target's
 * folder, so it always lands beside the client.
 */
#include "updater/portable/ClientFileNames.h"

namespace updater {

std::size_t clientFolderChars(std::wstring_view programPath) {
  const std::size_t separator = programPath.find_last_of(L"\\/");
  // "a.exe" gives 0; "C:\x\a.exe" gives 5, the folder "C:\x\".
  return separator == std::wstring_view::npos ? 0 : separator + 1;
}

std::wstring stagedProgramPath(const UpdaterArgs& args) {
  return args.targetPath.substr(0, clientFolderChars(args.targetPath)) + args.programFileName + STAGED_SUFFIX;
}

std::wstring backupProgramPath(const UpdaterArgs& args) { return args.targetPath + BACKUP_SUFFIX; }

}  // namespace updater
