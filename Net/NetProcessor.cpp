#include "Net/NetProcessor.h"

#include <process.h>

#include "Net/ServiceContext.h"
#include "Net/SideWorkers.h"
#include "Net/WebApiThread.h"
#include "base/HandleOwner.h"

namespace net {

ServiceThreadProc serviceThreadFor(int32_t code) {
  switch (code) {
    case core::LOAD_PACKED_INI: return PackedIniThread;
    case core::DOWNLOAD_INI: return IniDownloadThread;
    case core::PUBLIC_IP: return PublicIpThread;
    case core::OPEN_URL:
    case core::OPEN_CHAT: return OpenUrlThread;
    case core::DOWNLOAD_PAC:
    case core::DOWNLOAD_ROUTES: return ZipDownloadThread;
    default: return WebApiThread;
  }
}

bool startCommandWorkerWith(const ServiceContext* context, char* owner, const core::Command& command) {
  WorkerBlock* block = newWorkerBlock(command, owner, context);
  const uintptr_t thread =
      _beginthreadex(nullptr, 0, serviceThreadFor(command.code), block, 0, nullptr);
  if (thread == 0) {
    // Nothing was taken over: the caller keeps the token and the texts and replies.
    const DWORD error = GetLastError();
    delete block;
    SetLastError(error);
    return false;
  }
  base::UniqueHandle detached(reinterpret_cast<HANDLE>(thread));  // nobody waits for it
  return true;
}

bool startCommandWorker(char* owner, const core::Command& command) {
  return startCommandWorkerWith(nullptr, owner, command);
}

}  // namespace net
