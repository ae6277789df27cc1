/*
 * Tests CommandQueue, which holds commands posted from any thread until a taker removes them. post
 * returns the new queue length. A queued command with the same code and flags is replaced by the
 * newer one, which goes to the end of the queue, and the replaced command's text is freed. take
 * waits on a wake event, up to a timeout, and returns a zero command when nothing is queued. Heap
 * marks count the live command texts to check who frees them. The singleton's settings path
 * follows AppState's work folder.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "tests/core/HeapMarks.h"
#include "tests/support/ReplyWindow.h"
#include "tests/support/TestFiles.h"

using namespace core;

namespace {

// A command without a reply window that carries the given heap text.
Command command(int32_t code, int32_t flags, wchar_t* text = nullptr) {
  // From here the text belongs to the command: the queue frees it when the command is dropped, and
  // the taker frees it with freeCommandTexts.
  Command c = support::makeCommand(nullptr, code, flags);
  c.text = text;
  return c;
}

// Each test gets a fresh queue whose rtconfig file lies in its own temporary folder.
class CommandQueueTest : public testing::Test {
 protected:
  support::TempFolder folder;
  CommandQueue queue{folder / L"rtconfig"};
};

// Traced: a (LOGIN,0), b (LOGIN,1) and c (TRYOUT,0) give lengths 1, 2 and 3. Then d (LOGIN,0)
// removes a and frees its text, so the length stays 3 and the order becomes b, c, d.
TEST_F(CommandQueueTest, DropsQueuedDuplicatesOfCodeAndFlagsFreeingTheirTexts) {
  ASSERT_EQ(liveMarkedTexts(), 0u) << "the heap walk must see no marked text yet";
  EXPECT_EQ(queue.post(command(LOGIN, 0, markedText(L'a'))), 1u);
  EXPECT_EQ(queue.post(command(LOGIN, 1, markedText(L'b'))), 2u);
  EXPECT_EQ(queue.post(command(TRYOUT, 0, markedText(L'c'))), 3u);
  EXPECT_EQ(liveMarkedTexts(), 3u);
  EXPECT_EQ(queue.post(command(LOGIN, 0, markedText(L'd'))), 3u);
  EXPECT_EQ(liveMarkedTexts(), 3u) << "the dropped command's text is freed";

  const struct {
    int32_t code, flags;
    wchar_t letter;
  } expected[] = {{LOGIN, 1, L'b'}, {TRYOUT, 0, L'c'}, {LOGIN, 0, L'd'}};
  for (const auto& e : expected) {
    Command taken = queue.take(0);
    EXPECT_EQ(taken.code, e.code);
    EXPECT_EQ(taken.flags, e.flags);
    ASSERT_NE(taken.text, nullptr);
    EXPECT_EQ(taken.text[0], e.letter);
    freeCommandTexts(taken);
  }
  EXPECT_EQ(liveMarkedTexts(), 0u);
}

// take() with no argument is expected to return at once here, because all three commands are
// already queued.
TEST_F(CommandQueueTest, KeepsPostingOrderAndGivesTheZeroCommandAfterADrainedWake) {
  for (int32_t code : {USERINFO, HEARTBEAT, LOGIN}) queue.post(command(code, 0));
  for (int32_t code : {USERINFO, HEARTBEAT, LOGIN}) EXPECT_EQ(queue.take().code, code);
  // The wake event, set by each post, stays set once: the next take returns at once.
  DWORD start = GetTickCount();
  Command zero = queue.take(5000);
  EXPECT_LT(GetTickCount() - start, 2500u);
  EXPECT_EQ(zero.code, NO_COMMAND);
  EXPECT_EQ(zero.replyWindow, nullptr);
  EXPECT_EQ(zero.text, nullptr);
  EXPECT_EQ(queue.take(20).code, NO_COMMAND);
  EXPECT_EQ(queue.size(), 0u);
}

struct Waiter {
  CommandQueue* queue;
  Command taken;
};

DWORD WINAPI takeOnce(LPVOID arg) {
  auto* w = static_cast<Waiter*>(arg);
  w->taken = w->queue->take(10000);
  return 0;
}

// The sleep lets the thread block in take before the post arrives, so the post is what wakes it.
TEST_F(CommandQueueTest, PostWakesAWaitingTake) {
  Waiter waiter = {&queue, {}};
  HANDLE thread = CreateThread(nullptr, 0, takeOnce, &waiter, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  Sleep(100);
  queue.post(command(GETFREE, 7, _wcsdup(L"text")));
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(waiter.taken.code, GETFREE);
  EXPECT_EQ(waiter.taken.flags, 7);
  ASSERT_NE(waiter.taken.text, nullptr);
  EXPECT_STREQ(waiter.taken.text, L"text");
  freeCommandTexts(waiter.taken);
}

// Posters and the taker share the queue only through its lock: every command posted from
// several threads at once is taken exactly once.
struct Poster {
  CommandQueue* queue;
  int32_t firstFlags;
};

// 4 posters × 2000 posts give flags 0 to 7999, in disjoint ranges, so no two commands share code
// and flags and none is dropped as a duplicate.
constexpr int32_t POSTER_COUNT = 4;
constexpr int32_t POSTS_PER_POSTER = 2000;

DWORD WINAPI postDistinctCommands(LPVOID arg) {
  const auto* poster = static_cast<const Poster*>(arg);
  for (int32_t i = 0; i < POSTS_PER_POSTER; ++i)
    poster->queue->post(command(HEARTBEAT, poster->firstFlags + i));
  return 0;
}

TEST(CommandQueueThreads, EveryCommandPostedFromSeveralThreadsIsTakenOnce) {
  // A queue that hangs leaves its threads running past the test's end: they keep what
  // they use, so it is never freed.
  const support::TempFolder folder;
  auto* queue = new CommandQueue(folder / L"rtconfig");
  Poster posters[POSTER_COUNT];
  base::UniqueHandle threads[POSTER_COUNT];
  for (int32_t p = 0; p < POSTER_COUNT; ++p) {
    posters[p] = {queue, p * POSTS_PER_POSTER};
    threads[p].reset(CreateThread(nullptr, 0, postDistinctCommands, &posters[p], 0, nullptr));
    ASSERT_TRUE(threads[p]);
  }
  constexpr int32_t total = POSTER_COUNT * POSTS_PER_POSTER;
  std::vector<int> taken(total, 0);
  int32_t takenCount = 0;
  const DWORD deadline = GetTickCount() + 60000;
  // The deadline is compared as a signed difference, so a GetTickCount wraparound still ends the
  // loop after 60 s.
  while (takenCount < total && static_cast<int32_t>(deadline - GetTickCount()) > 0) {
    const Command c = queue->take(100);
    if (c.code == NO_COMMAND) continue;
    ASSERT_EQ(c.code, HEARTBEAT);
    ASSERT_GE(c.flags, 0);
    ASSERT_LT(c.flags, total);
    // Counting per flags value shows both lost commands (0) and commands taken twice (2).
    ++taken[c.flags];
    ++takenCount;
  }
  ASSERT_EQ(takenCount, total) << "the queue lost commands or hung";
  HANDLE ended[POSTER_COUNT];
  for (int32_t p = 0; p < POSTER_COUNT; ++p) ended[p] = threads[p].get();
  // Waiting for the posters to finish makes sure no late post arrives before the final size check.
  ASSERT_EQ(WaitForMultipleObjects(POSTER_COUNT, ended, TRUE, 60000), WAIT_OBJECT_0);
  for (int32_t flags = 0; flags < total; ++flags) ASSERT_EQ(taken[flags], 1) << flags;
  EXPECT_EQ(queue->size(), 0u);
  delete queue;
}

// This changes the shared AppState instance: rtconfig lies in the parent of V30, not in the work
// folder itself.
TEST(CommandQueueInstance, SettingsFileLiesInTheBaseFolder) {
  const support::TempFolder root;
  AppState::getInstance().setWorkDir(root / L"Drelk_vpn\\V30");
  EXPECT_EQ(CommandQueue::getInstance().getRtconfigPath(), root / L"Drelk_vpn\\rtconfig");
}

}  // namespace
