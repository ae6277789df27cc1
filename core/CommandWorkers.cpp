#include "core/CommandWorkers.h"

#include "connection/ConnectManager.h"
#include "connection/EngineThread.h"
#include "connection/IpHelperThread.h"
#include "connection/RasDial.h"
#include "core/ExtractPayloadThread.h"
#include "core/ListServersThread.h"
#include "core/LoadUrlsThread.h"
#include "core/PingThreads.h"

const CommandWorkers& builtInCommandWorkers() {
  static const CommandWorkers workers = {
      /* extractPayload */ ExtractPayloadThread,
      /* loadUrls */ LoadUrlsThread,
      /* pingAll */ PingAllThread,
      /* listServers */ ListServersThread,
      /* rasDial */ connection::RasDialThread,
      /* engine */ connection::EngineThread,
      /* ipHelper */ connection::IpHelperThread,
      /* ensureConnectionManager */ connection::ensureConnectionManager,
      /* disconnect */ connection::disconnectRunningConnection,
      /* shutdownConnection */ connection::shutdownConnectionManager,
  };
  return workers;
}
