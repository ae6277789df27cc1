#include "core/CommandWorkers.h"

const CommandWorkers& builtInCommandWorkers() {
  static const CommandWorkers workers = {
      /* extractPayload */ nullptr,  // ExtractPayloadThread
      /* loadUrls */ nullptr,        // LoadUrlsThread
      /* pingAll */ nullptr,         // PingAllThread
      /* listServers */ nullptr,     // ListServersThread
      /* rasDial */ nullptr,         // RasDialThread
      /* engine */ nullptr,          // EngineThread
      /* ipHelper */ nullptr,        // IpHelperThread
      /* ensureConnectionManager */ nullptr,  // makes the CConnectManager
      /* disconnect */ nullptr,               // quit to the engine or the stop event
      /* shutdownConnection */ nullptr,       // CConnectManager::shutdown
  };
  return workers;
}
