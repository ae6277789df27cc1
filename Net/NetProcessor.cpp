#include "Net/NetProcessor.h"

#include <process.h>

#include <memory>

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
  // Until a thread takes the block, it only holds what still belongs to the caller: a
  // failed start frees the block alone, and the caller keeps the token and the texts.
  auto block = std::make_unique<WorkerBlock>(WorkerBlock{command, owner, context});
  const uintptr_t thread =
      _beginthreadex(nullptr, 0, serviceThreadFor(command.code), block.get(), 0, nullptr);
  if (thread == 0) return false;
  block.release();  // the thread ends it with WorkerBlockDeleter
  base::UniqueHandle detached(reinterpret_cast<HANDLE>(thread));  // nobody waits for it
  return true;
}

bool startCommandWorker(char* owner, const core::Command& command) {
  return startCommandWorkerWith(nullptr, owner, command);
}

}  // namespace net
