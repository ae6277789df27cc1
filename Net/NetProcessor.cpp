#include "Net/NetProcessor.h"

#include <memory>

#include "Net/ServiceContext.h"
#include "Net/SideWorkers.h"
#include "Net/WebApiThread.h"
#include "base/ThreadHandle.h"

namespace net {

LPTHREAD_START_ROUTINE serviceThreadFor(int32_t code) {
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

bool startCommandWorkerWith(const ServiceContext* context, const core::Command& command) {
  // Until a thread takes the block, it only holds what still belongs to the caller: a
  // failed start frees the block alone, and the caller keeps the texts.
  auto block = std::make_unique<WorkerBlock>(WorkerBlock{command, context});
  if (!base::startDetachedThread(serviceThreadFor(command.code), block.get())) return false;
  block.release();  // the thread ends it with WorkerBlockDeleter
  return true;
}

bool startCommandWorker(const core::Command& command) { return startCommandWorkerWith(nullptr, command); }

}  // namespace net
