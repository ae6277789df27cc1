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
      /* rasDial */ nullptr,         // the connection engine's (connection/ConnectionWorkers.h)
      /* engine */ nullptr,          // the connection engine's (connection/ConnectionWorkers.h)
      /* ipHelper */ nullptr,        // the connection engine's
      // The connection manager's entries: the connection engine's.
      /* ensureConnectionManager */ {},
      /* disconnect */ {},
      /* shutdownConnection */ {},
      /* connectionStopRequests */ {},
  };
  return workers;
}

}  // namespace core
