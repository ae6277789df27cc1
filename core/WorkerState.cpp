/*
 * Holds an atomic override of the workers' AppState: threads read it without a lock, and null
 * falls back to the process's own.
 */
#include "core/WorkerState.h"

#include <atomic>

#include "core/AppState.h"

namespace core {

namespace {
std::atomic<AppState*> g_workerState{nullptr};
}

AppState& workerState() {
  AppState* state = g_workerState.load();
  return state ? *state : AppState::getInstance();
}

void setWorkerState(AppState* state) { g_workerState.store(state); }

}  // namespace core
