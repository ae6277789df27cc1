#pragma once
// Unpacks the payload archive carried in the program's resources (the helper programs,
// language files, PAC scripts, route lists and settings) into the work folder.
#include <windows.h>

#include <cstdint>
#include <string>

namespace core {

// The payload archive: resource of type "ZIP" with this id in the program's module.
constexpr WORD IDR_PAYLOAD_ZIP = 103;

// Fills `bytes` with a copy of the payload archive. Returns PAYLOAD_OK, or the status of
// the first step that failed (no resource, not loadable, empty, no memory for the copy).
using PayloadSource = int32_t (*)(std::string& bytes);

// The archive of resource IDR_PAYLOAD_ZIP in `module`.
int32_t loadPayloadResource(HMODULE module, std::string& bytes);

// Where ExtractPayloadThread takes the archive from; null restores the program's own
// resource. Tests give other archives.
void setPayloadSource(PayloadSource source);

// Writes `archive` to "Drelk.zip" in `workDir`, unpacks it there and deletes the file
// again. Every entry is written, except on an ordinary start (flags exactly 1) in a work
// folder unpacked before ("libeay32.dll" present): then a present file is kept when it
// matches its entry (same size and CRC-32) and rewritten otherwise. Returns PAYLOAD_OK
// when every entry was written or kept, PAYLOAD_PARTIAL when any was not, or
// PAYLOAD_BAD_ARCHIVE when the written archive does not open.
int32_t unpackPayload(const std::wstring& workDir, int32_t flags, const std::string& archive);

// UNPACK_PAYLOAD: unpacks into AppState's work folder and replies with the payload status
// and the command's flags. Takes a heap command copy (newCommandCopy) and frees it.
DWORD WINAPI ExtractPayloadThread(LPVOID command);

}  // namespace core
