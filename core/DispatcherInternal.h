#pragma once
// The dispatcher's working context and its inline handlers, shared by the routing table
// (Dispatcher.cpp) and the inline handling (DispatcherInline.cpp).
#include "core/Command.h"
#include "core/Dispatcher.h"

namespace core {

struct Dispatcher {
  CommandQueue& queue;
  AppState& state;
  const WorkerContext* context;  // handed on to the own-thread workers
  const CommandWorkers& workers;
  ShellExecuteFunction shellExecute;
  ThreadStarter startThread;
  ServiceWorkerStarter startServiceWorker;
  bool stopped;
};

// Sends {status, text, flags, value} to the command's reply window (none: nothing).
void replyTo(const Command& command, int32_t status, const wchar_t* text = nullptr,
             int32_t flags = 0, int32_t value = 0);

// Inline handlers; each leaves the command's texts for the loop to free.
void runUpdater(Dispatcher& d, Command& command);
void listAreas(Dispatcher& d, Command& command);
void loadLanguage(Dispatcher& d, Command& command);
void initErrors(Dispatcher& d, Command& command);
void saveLoginField(Dispatcher& d, Command& command);
void loadLoginField(Dispatcher& d, Command& command);

}  // namespace core
