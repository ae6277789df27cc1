#include "core/WorkerState.h"

#include <atomic>

#include "core/AppState.h"

namespace {
std::atomic<AppState*> g_workerState{nullptr};
}

AppState& workerState() {
  AppState* state = g_workerState.load();
  return state ? *state : AppState::getInstance();
}

void setWorkerState(AppState* state) { g_workerState.store(state); }
