#pragma once
// The files the updater writes beside the client's program file: the new program first
// goes to a staged file in the same folder, and the old one is kept as a backup until
// the new one has started. Both stay in the client's folder whatever the package holds.
#include <cstddef>
#include <string>
#include <string_view>

#include "updater/portable/UpdaterArgs.h"

namespace updater {

constexpr wchar_t STAGED_SUFFIX[] = L".new";
constexpr wchar_t BACKUP_SUFFIX[] = L".old";

// How many characters of a program path name its folder, the last separator included;
// Windows takes '/' for a separator as well as '\'.
std::size_t clientFolderChars(std::wstring_view programPath);

// The client's folder + programFileName + STAGED_SUFFIX.
std::wstring stagedProgramPath(const UpdaterArgs& args);
// targetPath + BACKUP_SUFFIX.
std::wstring backupProgramPath(const UpdaterArgs& args);

}  // namespace updater
