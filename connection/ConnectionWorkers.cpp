#include "connection/ConnectionWorkers.h"

#include "connection/ConnectManager.h"
#include "connection/EngineThread.h"

namespace connection {

const core::CommandWorkers& clientCommandWorkers() {
  static const core::CommandWorkers workers = [] {
    core::CommandWorkers all = core::builtInCommandWorkers();
    all.engine = EngineThread;
    all.ensureConnectionManager = ensureConnectionManager;
    all.disconnect = disconnectRunningConnection;
    all.shutdownConnection = shutdownConnectionManager;
    return all;
  }();
  return workers;
}

}  // namespace connection
