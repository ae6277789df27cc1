#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "tests/core/HeapMarks.h"
#include "tests/support/ReplyWindow.h"
#include "tests/support/TestFiles.h"

using namespace core;

namespace {

// A command without a reply window that carries the given heap text.
Command command(int32_t code, int32_t flags, wchar_t* text = nullptr) {
  Command c = support::makeCommand(nullptr, code, flags);
  c.text = text;
  return c;
}

class CommandQueueTest : public testing::Test {
 protected:
  support::TempFolder folder;
  CommandQueue queue{folder / L"rtconfig"};
};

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

TEST(CommandQueueInstance, SettingsFileLiesInTheBaseFolder) {
  const support::TempFolder root;
  AppState::getInstance().setWorkDir(root / L"Drelk_vpn\\V30");
  EXPECT_EQ(CommandQueue::getInstance().getRtconfigPath(), root / L"Drelk_vpn\\rtconfig");
}

}  // namespace
