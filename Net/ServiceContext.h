#pragma once
// What the service client's threads work with: the store, the queue for follow-up
// commands, the shipped settings and the shell, gathered so tests can give their own,
// and the block each thread is started with.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <memory>

#include "core/Command.h"

namespace core {
class AppState;
class CommandQueue;
struct Settings;
}  // namespace core

namespace net {

class ListMarks;

// A web-service request that gets no answer ends after this long (per URL tried), so a
// service that takes the connection and then stalls still lets the window hear of it.
// Side downloads that set no limit of their own use it too.
constexpr int32_t WEB_REQUEST_TOTAL_TIMEOUT_MS = 60000;

// The shell's ShellExecuteW and ShellExecuteExW, or stand-ins of their form.
using ShellOpenFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR verb, LPCWSTR file,
                                             LPCWSTR parameters, LPCWSTR folder, INT show);
using ShellOpenExFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW* info);

// A null member takes the process's own (AppState::getInstance, CommandQueue::getInstance,
// Settings::get, processListMarks, the shell's functions); a total time-out of 0 or
// below takes WEB_REQUEST_TOTAL_TIMEOUT_MS.
struct ServiceContext {
  core::AppState* state = nullptr;
  core::CommandQueue* queue = nullptr;
  const core::Settings* settings = nullptr;
  ListMarks* listMarks = nullptr;
  ShellOpenFunction shellOpen = nullptr;
  ShellOpenExFunction shellOpenEx = nullptr;
  int32_t totalTimeoutMs = 0;
};

// The context with every member filled in.
struct ServiceEnv {
  core::AppState& state;
  core::CommandQueue& queue;
  const core::Settings& settings;
  ListMarks& listMarks;
  ShellOpenFunction shellOpen;
  ShellOpenExFunction shellOpenEx;
  int32_t totalTimeoutMs;
};
ServiceEnv resolveContext(const ServiceContext* context);

// The block a service thread is started with; the thread owns it and the command's texts.
struct WorkerBlock {
  core::Command command;
  const ServiceContext* context;  // null: the process's own; outlives the thread
};

// Frees the block and the command's texts that are still there: how the thread ends its
// block, whatever happens on its way.
struct WorkerBlockDeleter {
  void operator()(WorkerBlock* block) const;
};
using WorkerBlockPtr = std::unique_ptr<WorkerBlock, WorkerBlockDeleter>;

// The thread that runs a command code, started with a WorkerBlock: a side worker for the
// codes that have one, WebApiThread for every other.
LPTHREAD_START_ROUTINE serviceThreadFor(int32_t code);

// startCommandWorker over the given context (null: the process's own).
bool startCommandWorkerWith(const ServiceContext* context, const core::Command& command);

}  // namespace net
