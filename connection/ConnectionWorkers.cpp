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
  const ConnectionContext* const c = &context;
  all.ensureConnectionManager = [c] { CConnectManager::getInstance(*c); };
  all.disconnect = [c] { CConnectManager::getInstance(*c).requestStop(); };
  // A run that never connected makes the manager here (its PAC server starts) and frees it at once.
  all.shutdownConnection = [c] {
    CConnectManager::getInstance(*c);
    CConnectManager::shutdown();
  };
  all.connectionStopRequests = [c] { return CConnectManager::getInstance(*c).stopRequests(); };
  return all;
}

}  // namespace connection
