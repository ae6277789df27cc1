// DrelkIP is started only as the client shipped it: the work folder's DrelkIP.exe, which
// every program of the user can replace, is held while it is compared with the payload's
// copy and while it starts, and a copy that differs is never run. The program here is a
// stand-in that notes beside itself that it ran, and the size of its file.
#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "base/ShellRun.h"
#include "connection/HelperProgram.h"
#include "core/Command.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ZipWriter.h"

namespace connection {
namespace {

using support::TempFolder;

constexpr DWORD STAND_IN_END_WAIT_MS = 60000;

// The payload the starter reads: an archive whose "DrelkIP.exe" is the stand-in.
std::string g_payload;
int32_t testPayload(std::string& bytes) {
  bytes = g_payload;
  return core::PAYLOAD_OK;
}

std::string standInBytes() { return support::readBytes(programPath(L"DrelkProgramStandIn.exe")); }

class HelperProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped = standInBytes();
    ASSERT_FALSE(shipped.empty());
    g_payload = support::buildZip({{"DrelkIP.exe", shipped}, {"DrelkMonitor.exe", "MZ watchdog"}});
    program = folder / L"DrelkIP.exe";
  }

  // What the stand-in noted when it ran: the size of the file that ran; empty when none ran.
  std::string ranAs() const { return support::readBytes(program + L".ran"); }
  bool startedAndEnded(base::UniqueHandle& process) {
    return process && WaitForSingleObject(process.get(), STAND_IN_END_WAIT_MS) == WAIT_OBJECT_0;
  }

  TempFolder folder;
  std::string shipped;
  std::wstring program;
};

TEST_F(HelperProgramStart, NobodyCanChangeTheProgramWhileItStarts) {
  ASSERT_TRUE(support::writeBytes(program, shipped));
  bool writable = true, renamable = true, deletable = true;
  ShippedHelperStarter starter(testPayload, [&](const wchar_t* verb, const std::wstring& path,
                                                const std::wstring& arguments) {
    const base::UniqueHandle write(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                               FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    writable = write.valid();
    renamable = MoveFileW(path.c_str(), (path + L".moved").c_str()) != FALSE;
    deletable = DeleteFileW(path.c_str()) != FALSE;
    return base::startHiddenThroughShell(verb, path, arguments);
  });
  base::UniqueHandle process = starter.start(L"open", program, L"");
  EXPECT_FALSE(writable);
  EXPECT_FALSE(renamable);
  EXPECT_FALSE(deletable);
  ASSERT_TRUE(startedAndEnded(process));
  EXPECT_EQ(ranAs(), std::to_string(shipped.size()));
}

// What the work folder held before the start; the shipped copy runs in every case.
struct FoundCase {
  const char* name;
  bool present;
  std::string (*contents)(const std::string& shipped);
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

class HelperProgramFound : public HelperProgramStart, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(HelperProgramFound, OnlyTheShippedProgramEverRuns) {
  const FoundCase& c = GetParam();
  if (c.present) {
    ASSERT_TRUE(support::writeBytes(program, c.contents(shipped)));
  }
  ShippedHelperStarter starter(testPayload);
  base::UniqueHandle process = starter.start(L"open", program, L"");
  ASSERT_TRUE(startedAndEnded(process));
  EXPECT_EQ(ranAs(), std::to_string(shipped.size()));
  EXPECT_EQ(support::readBytes(program), shipped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelperProgramFound,
    ::testing::Values(
        FoundCase{"the_shipped_one", true, [](const std::string& s) { return s; }},
        // Another program that still runs: the stand-in with bytes appended.
        FoundCase{"another_program", true, [](const std::string& s) { return s + std::string(4096, 'x'); }},
        // The same size, one byte changed.
        FoundCase{"one_byte_changed", true,
                  [](const std::string& s) {
                    std::string changed = s;
                    changed[changed.size() - 1] ^= 0x5A;
                    return changed;
                  }},
        FoundCase{"cut_short", true, [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        FoundCase{"missing", false, nullptr}),
    [](const ::testing::TestParamInfo<FoundCase>& info) { return info.param.name; });

TEST_F(HelperProgramStart, AnotherProgramThatCannotBeReplacedIsNeverStarted) {
  const std::string other = shipped + std::string(4096, 'x');
  ASSERT_TRUE(support::writeBytes(program, other));
  // Whoever put it there keeps it open: it can be read, not replaced.
  const base::UniqueHandle kept(
      CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(kept);
  int starts = 0;
  ShippedHelperStarter starter(testPayload, [&](const wchar_t* verb, const std::wstring& path,
                                                const std::wstring& arguments) {
    ++starts;
    return base::startHiddenThroughShell(verb, path, arguments);
  });
  EXPECT_FALSE(starter.start(L"open", program, L""));
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(support::readBytes(program), other);
  EXPECT_EQ(ranAs(), "");
}

TEST_F(HelperProgramStart, APayloadWithoutTheProgramStartsNothing) {
  ASSERT_TRUE(support::writeBytes(program, shipped));
  g_payload = support::buildZip({{"DrelkMonitor.exe", "MZ watchdog"}});
  ShippedHelperStarter starter(testPayload);
  EXPECT_FALSE(starter.start(L"open", program, L""));
  EXPECT_EQ(ranAs(), "");
}

}  // namespace
}  // namespace connection
