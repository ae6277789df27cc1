// The test main's wait for threads still starting: a thread counts as started once the
// loader has attached it, which a thread created suspended is not until it runs. Were the
// callback that records attached threads lost from the image, no thread would ever count
// as started and the last check here fails.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/HandleOwner.h"
#include "tests/support/ThreadStarts.h"

namespace {

// Generous: only a thread that never counts as started misses it.
constexpr DWORD START_DEADLINE_MS = 60000;
// A suspended thread cannot start however long one waits; this only bounds the test.
constexpr DWORD SUSPENDED_LOOK_MS = 200;

DWORD WINAPI waitForRelease(void* release) {
  WaitForSingleObject(static_cast<HANDLE>(release), START_DEADLINE_MS);
  return 0;
}

TEST(ThreadStarts, ASuspendedThreadIsStartingUntilItRunsThroughThreadAttach) {
  base::UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(release.valid());
  ASSERT_TRUE(support::waitForThreadStarts(START_DEADLINE_MS));

  base::UniqueHandle thread(
      CreateThread(nullptr, 0, waitForRelease, release.get(), CREATE_SUSPENDED, nullptr));
  ASSERT_TRUE(thread.valid());
  EXPECT_FALSE(support::waitForThreadStarts(SUSPENDED_LOOK_MS));

  ASSERT_NE(ResumeThread(thread.get()), static_cast<DWORD>(-1));
  EXPECT_TRUE(support::waitForThreadStarts(START_DEADLINE_MS));

  SetEvent(release.get());
  EXPECT_EQ(WaitForSingleObject(thread.get(), START_DEADLINE_MS), WAIT_OBJECT_0);
}

}  // namespace
