#pragma once
// LIST_SERVERS: sends the window the lines of one area, one result per line.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "core/HandOverMark.h"

namespace core {

// The running listing: its go-on mark and its thread; both empty when none runs.
extern std::atomic<uint8_t> g_listingActive;
extern MarkedThread g_listingThread;

// Takes over from a running listing (waiting for its end), then replies LIST_BEGIN and a
// LIST_ROW per line of the area Command.text that offers a protocol of the mask
// Command.flags (from the context's store), stopping at once when a newer listing takes
// over. Takes a WorkerJob.
DWORD WINAPI ListServersThread(LPVOID job);

}  // namespace core
