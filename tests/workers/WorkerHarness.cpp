#include "tests/workers/WorkerHarness.h"

#include <cwchar>

#include "tests/core/DispatcherHarness.h"
#include "tests/support/ReplyWindowSupport.h"
#include "base/portable/FixedText.h"

using namespace core;

namespace {

const wchar_t WINDOW_CLASS[] = L"DrelkWorkerTestResults";

}  // namespace

ResultWindow::ResultWindow() {
  hwnd_ = createMessageWindow(WINDOW_CLASS, procedure, this);
}

ResultWindow::~ResultWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK ResultWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ResultWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message != MSG_COMMAND_RESULT || !self) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto* result = reinterpret_cast<const CommandResult*>(lParam);
  const auto* record = static_cast<const ServerRecord*>(result->data);
  Result r = {static_cast<int32_t>(wParam), result->status, result->flags, record != nullptr, L"", L"", 0,
              harnessClockMs()};
  if (record) {
    r.id = record->id;
    r.sskey = record->sskey;
    r.latency = record->latency;
  }
  self->results.push_back(r);
  if (self->onResult) self->onResult(r);
  return 0;
}

AppState& testStore() {
  static AppState* store = new AppState();
  return *store;
}

const WorkerContext& storeContext() {
  static const WorkerContext context{&testStore()};
  return context;
}

double harnessClockMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

Command workerCommand(const ResultWindow& window, int32_t code, int32_t flags, const wchar_t* text) {
  Command command = {};
  command.code = code;
  command.replyWindow = window.handle();
  command.replyMessage = MSG_COMMAND_RESULT;
  command.flags = flags;
  command.text = text ? _wcsdup(text) : nullptr;
  return command;
}

base::UniqueHandle startWorker(LPTHREAD_START_ROUTINE worker, Command command,
                               const WorkerContext& context) {
  WorkerJobPtr job = makeWorkerJob(command, &context);
  base::UniqueHandle thread(CreateThread(nullptr, 0, worker, job.get(), 0, nullptr));
  if (thread) job.release();  // the worker owns it now
  return thread;
}

bool pumpUntilEnded(HANDLE thread, DWORD timeoutMs) {
  return pumpUntil([thread] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, timeoutMs);
}

ServerRecord makeLine(const wchar_t* area, const wchar_t* id, const wchar_t* host, int32_t protocols,
                      int32_t latency, int32_t presetDelay) {
  ServerRecord line = {};
  base::copyToField(line.area, area);
  base::copyToField(line.id, id);
  base::copyToField(line.name, id);
  base::copyToField(line.sskey, L"key");
  ServerEntry entry = {};
  base::copyToField(entry.host, host);
  entry.port = 1723;
  line.entries.push_back(entry);
  line.protocols = protocols;
  line.latency = latency;
  line.presetDelay = presetDelay;
  return line;
}
