#pragma once
// LIST_SERVERS: sends the window the lines of one area, one result per line.
#include <windows.h>

namespace core {

// Takes over from the running listing of the context's marks (waiting for its end), then
// replies LIST_BEGIN and a LIST_ROW per line of the area Command.text that offers a
// protocol of the mask Command.flags (from the context's store), stopping at once when a
// newer listing takes over. Takes a WorkerJob.
DWORD WINAPI ListServersThread(LPVOID job);

}  // namespace core
