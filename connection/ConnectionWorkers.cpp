#include "connection/ConnectionWorkers.h"

#include "connection/ConnectManager.h"
#include "connection/EngineThread.h"
#include "connection/IpHelperThread.h"
#include "connection/RasDial.h"

namespace connection {

const core::CommandWorkers& clientCommandWorkers() {
  static const core::CommandWorkers workers = [] {
    core::CommandWorkers all = core::builtInCommandWorkers();
    all.rasDial = RasDialThread;
    all.engine = EngineThread;
    all.ipHelper = IpHelperThread;
    all.ensureConnectionManager = ensureConnectionManager;
    all.disconnect = disconnectRunningConnection;
    all.shutdownConnection = shutdownConnectionManager;
    all.connectionStopRequests = connectionStopRequests;
    return all;
  }();
  return workers;
}

}  // namespace connection
