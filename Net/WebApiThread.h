#pragma once
// The thread of one web-service request: builds the request of the command's code,
// posts it enciphered to the URLs of the code's slot, stores what the reply carries,
// queues follow-up commands and answers the window with one CommandResult.
#include <windows.h>

namespace net {

// Thread entry over a WorkerBlock (ServiceContext.h); returns 0.
DWORD WINAPI WebApiThread(LPVOID block);

}  // namespace net
