#include "updater/portable/ClientFileNames.h"

namespace updater {

std::wstring stagedProgramPath(const UpdaterArgs& args) {
  const std::wstring& target = args.targetPath;
  return target.substr(0, target.find_last_of(L'\\') + 1) + args.programFileName + STAGED_SUFFIX;
}

std::wstring backupProgramPath(const UpdaterArgs& args) { return args.targetPath + BACKUP_SUFFIX; }

}  // namespace updater
