#pragma once
// The program's file helpers: existence, whole-file reads that tell a missing file from
// an unreadable one, replacement by writing beside and renaming, folder removal, the
// module's folder and the bytes of a resource.
#include <windows.h>

#include <string>
#include <string_view>

namespace base {

// True when a file or folder of that name is there.
bool pathExists(const std::wstring& path);
bool folderExists(const std::wstring& path);

enum class FileRead {
  OK,
  ABSENT,      // no such file (or folder on its path)
  UNREADABLE,  // there, but it could not be opened or read, or it is over the cap
};

// Reads the whole file, opened with shareMode, into bytes when it holds at most maxBytes.
FileRead readWholeFile(const std::wstring& path, DWORD shareMode, size_t maxBytes,
                       std::string& bytes);

// Writes bytes to a new file beside path and renames it over path, so a reader sees the
// old file or the new one whole. False (path untouched) on any failure.
bool replaceWholeFile(const std::wstring& path, const std::string& bytes);

// Folders deeper than this below the one removed are left in place: the program's own
// trees are a few levels deep, and the bound keeps a hostile tree from exhausting the stack.
constexpr int REMOVE_FOLDER_MAX_DEPTH = 32;

// Deletes the folder and everything in it, read-only files included; true when it is
// gone. A junction or symbolic link inside is removed as a link: what it points at is
// never entered.
bool removeFolderTree(const std::wstring& folder);

// Deletes everything in the folder as removeFolderTree does, keeping the folder; true
// when it is empty afterwards. False for an empty path, a folder that cannot be listed,
// or an entry that stayed (a file in use).
bool removeFolderContents(const std::wstring& folder);

// The folder of the module's file (null: the program), ending in a backslash; empty
// when it cannot be told.
std::wstring moduleFolder(HMODULE module);

// The full path of a program of the system's folder (system32), so a system tool never
// runs from a folder that outside files can reach; empty when the folder cannot be told.
std::wstring systemProgramPath(const wchar_t* name);

// The bytes of the module's resource, valid while the module stays loaded; empty when it
// is missing or cannot be loaded.
std::string_view resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type);

}  // namespace base
