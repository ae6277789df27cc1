#include "base/MessageWait.h"

#include <gtest/gtest.h>

#include "base/HandleOwner.h"

namespace {

constexpr UINT MSG_FROM_WORKER = WM_APP + 9;
// Far beyond what the worker needs: reaching it means the wait deadlocked.
constexpr DWORD DEADLOCK_BOUND_MS = 20000;

int g_handled = 0;

LRESULT CALLBACK countingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_FROM_WORKER) {
    ++g_handled;
    return 7;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct Worker {
  HWND target;
  LRESULT reply;
};

DWORD WINAPI sendingWorker(LPVOID arg) {
  auto* worker = static_cast<Worker*>(arg);
  // A reply sent synchronously to a window of the waiting thread, as workers do.
  worker->reply = SendMessageW(worker->target, MSG_FROM_WORKER, 0, 0);
  return 0;
}

TEST(WaitHandlingSentMessages, WorkerSendingToWaitingThreadCanFinish) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = countingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MessageWaitProbe";
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
  ASSERT_NE(nullptr, hwnd);
  // A posted message must stay queued for a loop that never comes.
  PostMessageW(hwnd, MSG_FROM_WORKER, 0, 0);

  Worker worker = {hwnd, 0};
  base::UniqueHandle thread(CreateThread(nullptr, 0, sendingWorker, &worker, 0, nullptr));
  ASSERT_TRUE(thread);
  EXPECT_EQ(WAIT_OBJECT_0, base::waitHandlingSentMessages(thread.get(), DEADLOCK_BOUND_MS));
  EXPECT_EQ(7, worker.reply);
  EXPECT_EQ(1, g_handled);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, hwnd, MSG_FROM_WORKER, MSG_FROM_WORKER, PM_REMOVE));
  DestroyWindow(hwnd);
}

TEST(WaitHandlingSentMessages, GivesUpAtItsBound) {
  base::UniqueHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), base::waitHandlingSentMessages(never.get(), 50));
  base::UniqueHandle set(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  EXPECT_EQ(WAIT_OBJECT_0, base::waitHandlingSentMessages(set.get(), 0));
}

}  // namespace
