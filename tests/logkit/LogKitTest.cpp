// The log of a program's last run: emptied when the program starts it, one line per
// call with its level and source place, nothing once it is stopped.
#include <gtest/gtest.h>

#include <string>

#include "logkit/LogKit.h"
#include "tests/support/TestFiles.h"

namespace {

using support::readBytes;

TEST(LogKit, AStartedFileHoldsThisRunsLinesOnly) {
  support::TempFolder folder;
  const std::wstring path = folder / L"program.log";
  ASSERT_TRUE(support::writeBytes(path, "the last run's line\r\n"));
  logkit::LogManager& log = logkit::LogManager::instance();
  ASSERT_TRUE(log.startFile(path));
  EXPECT_EQ(log.filePath(), path);
  EXPECT_EQ(readBytes(path), "");

  LOGKIT_INFO("step %d of %s", 1, "this run");
  const std::string written = readBytes(path);
  EXPECT_NE(written.find(" INFO ["), std::string::npos) << written;
  EXPECT_NE(written.find("] step 1 of this run (LogKitTest.cpp:"), std::string::npos) << written;

  log.stop();
  LOGKIT_INFO("after the stop");
  EXPECT_EQ(readBytes(path), written);
}

}  // namespace
