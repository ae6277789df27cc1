#pragma once
// Unpacks the payload archive carried in the program's resources (the helper programs,
// language files, PAC scripts, route lists and settings) into the work folder.
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/portable/ResourceIds.h"

namespace core {

// The archive of resource IDR_PAYLOAD_ZIP in `module` (the form of PayloadSource,
// core/WorkerContext.h, with the module given).
int32_t loadPayloadResource(HMODULE module, std::string& bytes);
// The archive of the program's own module: the PayloadSource workers use unless given theirs.
int32_t ownPayloadResource(std::string& bytes);

// Writes `archive` to "Drelk.zip" in `workDir`, unpacks it there and deletes the file
// again. Every entry is written, except on an ordinary start (flags exactly 1) in a work
// folder unpacked before ("libeay32.dll" present): then a present file is kept when it
// matches its entry (same size and CRC-32) and rewritten otherwise. Returns PAYLOAD_OK
// when every entry was written or kept, PAYLOAD_PARTIAL when any was not, or
// PAYLOAD_BAD_ARCHIVE when the written archive does not open.
int32_t unpackPayload(const std::wstring& workDir, int32_t flags, const std::string& archive);

// UNPACK_PAYLOAD: unpacks the context's payload archive into the work folder of its store
// and replies with the payload status and the command's flags. Takes a WorkerJob.
DWORD WINAPI ExtractPayloadThread(LPVOID job);

}  // namespace core
