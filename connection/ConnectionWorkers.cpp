#include "connection/ConnectionWorkers.h"

#include "connection/ConnectManager.h"
#include "connection/EngineThread.h"
#include "connection/IpHelperThread.h"
#include "connection/RasDial.h"

namespace connection {

core::CommandWorkers clientCommandWorkers(const ConnectionContext& context) {
  core::CommandWorkers all = core::builtInCommandWorkers();
  all.rasDial = RasDialThread;
  all.engine = EngineThread;
  all.ipHelper = IpHelperThread;
  all.ensureConnectionManager = [&context] { CConnectManager::getInstance(context); };
  all.disconnect = [&context] { CConnectManager::getInstance(context).requestStop(); };
  // A run that never connected makes the manager here (its PAC server starts) and frees it at once.
  all.shutdownConnection = [&context] {
    CConnectManager::getInstance(context);
    CConnectManager::shutdown();
  };
  all.connectionStopRequests = [&context] { return CConnectManager::getInstance(context).stopRequests(); };
  return all;
}

}  // namespace connection
