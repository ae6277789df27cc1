#pragma once
// The program's file helpers: existence, whole-file reads that tell a missing file from
// an unreadable one, replacement by writing beside and renaming, folder removal, the
// module's folder and the bytes of a resource.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace base {

// True when a file or folder of that name is there; a folder; a file that is no folder.
bool pathExists(const std::wstring& path);
bool folderExists(const std::wstring& path);
bool fileExists(const std::wstring& path);

enum class FileRead {
  OK,
  ABSENT,      // no such file (or folder on its path)
  UNREADABLE,  // there, but it could not be opened or read, or it is over the cap
};

// Reads the whole file, opened with shareMode, into bytes when it holds at most maxBytes.
FileRead readWholeFile(const std::wstring& path, DWORD shareMode, size_t maxBytes,
                       std::string& bytes);

// Creates path, or empties it, and writes bytes to it. False on any failure, with the
// error of the step that failed left for GetLastError().
bool writeWholeFile(const std::wstring& path, const std::string& bytes);

// writeWholeFile whose bytes have reached the disk when it returns (FlushFileBuffers): for
// a file that is then renamed over another, so a crash after the rename cannot leave the
// name on data that was never written.
bool writeWholeFileFlushed(const std::wstring& path, const std::string& bytes);

// Writes bytes to a new file beside path, flushed to the disk, and renames it over path,
// so a reader sees the old file or the new one whole. False (path untouched) on any failure, with the error of
// the step that failed left for GetLastError().
// A reader that has path open keeps its name, even when it shares delete, so the rename
// fails while it reads; inUseWaitMs bounds how long the rename is tried again.
bool replaceWholeFile(const std::wstring& path, const std::string& bytes, DWORD inUseWaitMs = 0);
// For a file that other processes read now and then: longer than any read of a small file.
constexpr DWORD IN_USE_WAIT_MS = 2000;

// Folders deeper than this below the one removed are left in place: the program's own
// trees are a few levels deep, and the bound keeps a hostile tree from exhausting the stack.
constexpr int REMOVE_FOLDER_MAX_DEPTH = 32;

// Deletes the folder and everything in it, read-only files included; true when it is
// gone. A junction or symbolic link inside is removed as a link: what it points at is
// never entered.
bool removeFolderTree(const std::wstring& folder);

// What folder removal asks of the file system. The system's calls serve the program; a
// test gives its own to check the rules about links where the system cannot make a
// junction or a symbolic link (Wine 8 makes neither).
class IFolderCalls {
 public:
  struct Entry {
    std::wstring name;
    DWORD attributes;
  };
  // INVALID_FILE_ATTRIBUTES when nothing of that name is there.
  virtual DWORD attributes(const std::wstring& path) = 0;
  // The folder's entries without "." and "..".
  virtual std::vector<Entry> entries(const std::wstring& folder) = 0;
  virtual void setAttributes(const std::wstring& path, DWORD attributes) = 0;
  virtual void deleteFile(const std::wstring& path) = 0;
  virtual void removeFolder(const std::wstring& path) = 0;

 protected:
  ~IFolderCalls() = default;
};

// removeFolderTree over the given calls.
bool removeFolderTree(const std::wstring& folder, IFolderCalls& calls);

// Deletes everything in the folder as removeFolderTree does, keeping the folder; true
// when it is empty afterwards. False for an empty path, a folder that cannot be listed,
// or an entry that stayed (a file in use).
bool removeFolderContents(const std::wstring& folder);

// The path of the module's file (null: the program), long paths included; empty when
// it cannot be told.
std::wstring modulePath(HMODULE module);
// The folder of the module's file, ending in a backslash; empty when it cannot be told.
std::wstring moduleFolder(HMODULE module);

// The short (8.3) form of an existing path as the system gives it; a volume without 8.3
// names gives the long names back. Empty when the path cannot be found.
std::wstring shortPathOf(const std::wstring& path);

enum class ResourceRead {
  OK,
  ABSENT,      // the module has no such resource
  UNLOADABLE,  // it is there but could not be loaded
};

// Points bytes at the module's resource (possibly empty), valid while the module stays
// loaded; on any other outcome than OK bytes is empty.
ResourceRead resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type,
                           std::string_view& bytes);

// The full path of a program of the system's folder (system32), so a system tool never
// runs from a folder that outside files can reach; empty when the folder cannot be told.
std::wstring systemProgramPath(const wchar_t* name);

}  // namespace base
