#pragma once
// What every window of the kit shares: the module its windows and resources belong to,
// the program's folder, the resource folder and the skin archive held from memory.
// Set once on the UI thread at start-up, before the first window is made.
#include <windows.h>

#include <cstddef>
#include <string>

namespace windowkit {

void setInstance(HINSTANCE instance);
HINSTANCE instance();

// The folder of the instance's module file, ending in a backslash.
std::wstring instancePath();

void setResourceFolder(const std::wstring& folder);
std::wstring resourceFolder();

// Skins are read from this block from now on; it must stay valid while the kit runs
// (the start-up code hands over a heap copy it never frees). False when the block is
// not a ZIP archive.
bool setResourceArchive(const void* data, size_t size);

// The bytes of a skin file from the resource archive, found without regard to case
// ("/" or "\\" between folders); without an archive, from the resource folder on disk.
// False when the skin lacks the file.
bool loadSkinFile(const std::wstring& relativePath, std::string& out);
// Whether the skin holds the file, without reading it.
bool skinFileExists(const std::wstring& relativePath);

}  // namespace windowkit
