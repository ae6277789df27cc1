// The rename of the new program over the client's file: a hold by another program (a
// scanner) is outlasted within the tries, and a hold that stays ends the tries with the
// system's error, both files as they were.
#include <gtest/gtest.h>

#include <thread>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "tests/support/TestFiles.h"
#include "updater/ClientFiles.h"

namespace {

const std::string OLD_PROGRAM = "MZ the old program";
const std::string NEW_PROGRAM = "MZ the new program";

class RenameIntoPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::writeBytes(target(), OLD_PROGRAM));
    ASSERT_TRUE(support::writeBytes(staged(), NEW_PROGRAM));
  }

  std::wstring target() const { return folder / L"DrelkVpn.exe"; }
  std::wstring staged() const { return folder / L"DrelkVpn.exe.new"; }

  // Open for reading the way a scanner looks at a file: the file cannot be replaced.
  base::UniqueHandle holdTarget() const {
    return base::UniqueHandle(CreateFileW(target().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  support::TempFolder folder;
};

TEST_F(RenameIntoPlaceTest, HoldThatStaysEndsTheTriesWithTheErrorAfterTheirPauses) {
  base::UniqueHandle hold = holdTarget();
  ASSERT_TRUE(hold);
  updater::UpdateLimits limits;
  limits.renameTries = 3;
  limits.retryPauseMs = 200;
  const DWORD start = GetTickCount();
  EXPECT_NE(updater::renameIntoPlace(staged(), target(), limits), static_cast<DWORD>(ERROR_SUCCESS));
  // Two pauses between three tries: never a busy loop.
  EXPECT_GE(GetTickCount() - start, 2 * limits.retryPauseMs);
  hold.reset();
  EXPECT_EQ(support::readBytes(target()), OLD_PROGRAM);
  EXPECT_EQ(support::readBytes(staged()), NEW_PROGRAM);
}

TEST_F(RenameIntoPlaceTest, HoldReleasedBetweenTriesLetsTheNewProgramIn) {
  base::UniqueHandle hold = holdTarget();
  ASSERT_TRUE(hold);
  updater::UpdateLimits limits;
  limits.renameTries = 100;  // 10 s of tries for a hold of a moment
  limits.retryPauseMs = 100;
  std::thread scanner([&hold] {
    Sleep(300);
    hold.reset();
  });
  const DWORD error = updater::renameIntoPlace(staged(), target(), limits);
  scanner.join();
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(support::readBytes(target()), NEW_PROGRAM);
  EXPECT_FALSE(base::pathExists(staged()));
}

}  // namespace
