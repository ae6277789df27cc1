#include "core/CommandWorkers.h"

#include "core/ExtractPayloadThread.h"
#include "core/ListServersThread.h"
#include "core/LoadUrlsThread.h"
#include "core/PingThreads.h"

namespace core {

const CommandWorkers& builtInCommandWorkers() {
  static const CommandWorkers workers = {
      /* extractPayload */ ExtractPayloadThread,
      /* loadUrls */ LoadUrlsThread,
      /* pingAll */ PingAllThread,
      /* listServers */ ListServersThread,
      /* rasDial */ nullptr,         // RasDialThread
      /* engine */ nullptr,          // EngineThread
      /* ipHelper */ nullptr,        // IpHelperThread
      /* ensureConnectionManager */ nullptr,  // makes the CConnectManager
      /* disconnect */ nullptr,               // quit to the engine or the stop event
      /* shutdownConnection */ nullptr,       // CConnectManager::shutdown
  };
  return workers;
}

}  // namespace core
