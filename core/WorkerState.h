#pragma once
// The store the core worker threads (payload, stored URLs, listings, pings) work on: the
// process's own AppState unless a test gives its own, which spares the machine probe.

namespace core {

class AppState;

AppState& workerState();
// Null restores the process's own store.
void setWorkerState(AppState* state);

}  // namespace core
