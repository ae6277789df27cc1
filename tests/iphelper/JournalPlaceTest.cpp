// DrelkIP's journal lives where only the administrators write: a folder DrelkIP makes under
// the common application data folder. A journal anywhere else (beside the program in the
// work folder too) is never read, one not owned by the administrators is refused, and
// without such a folder DrelkIP journals nothing, so changes nothing. Wine keeps no owners
// of files (every file reads as the user's): the scripted system says whose they are, and
// the real calls are shown to refuse what the user made.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "base/Files.h"
#include "iphelper/AdminOnlyFiles.h"
#include "iphelper/HelperJournal.h"
#include "iphelper/HelperLoop.h"
#include "iphelper/portable/IpHelperCommand.h"
#include "tests/iphelper/FakeHelperSystem.h"
#include "tests/iphelper/HelperProgramCopy.h"

namespace iphelper {
namespace {

using support::TempFolder;

const DnsSetting SAVED_DHCP{true, NO_DNS_SERVER, NO_DNS_SERVER};
// 127.0.0.8/29 through the LAN's gateway, as a crashed run journals a route it made.
const char JOURNALED_ROUTE[] = "drelk-iphelper-journal 1\nroute 127.0.0.8 255.255.255.248 192.168.1.1 12 4 3 25\n";

std::wstring commonDataFolder() {
  wchar_t common[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common);
  return common;
}

struct LoopBlock {
  HelperArgs args;
  HelperContext context;
};

DWORD WINAPI loopThread(LPVOID block) {
  auto* b = static_cast<LoopBlock*>(block);
  runHelper(b->args, b->context);
  return 0;
}

// DrelkIP's loop on a thread of the test over the scripted system.
class JournalPlace : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(support::writeBytes(listPath, "127.0.0.8/29\r\n127.0.0.16/29\r\n")); }
  void TearDown() override {
    if (thread) quit();
  }

  void start(const std::wstring& journalPath) {
    block.args = client.args(SAVED_DHCP, listPath);
    block.context.system = &system;
    block.context.journalPath = journalPath;
    block.context.majorVersion = 6;
    thread.reset(CreateThread(nullptr, 0, loopThread, &block, 0, nullptr));
    ASSERT_TRUE(thread);
  }
  bool quit() {
    client.send(IPHELPER_QUIT, ROUTE_MODE_PART);
    const bool ended = WaitForSingleObject(thread.get(), HELPER_PROGRAM_END_WAIT_MS) == WAIT_OBJECT_0;
    thread.reset();
    return ended;
  }
  size_t created() {
    base::ScopedLock held(system.lock);
    return system.createCalls.size();
  }

  TempFolder folder;
  std::wstring listPath = folder / L"zhongguo.txt";
  FakeHelperSystem system;
  HelperClient client;
  LoopBlock block;
  base::UniqueHandle thread;
};

TEST_F(JournalPlace, TheJournalIsWrittenInDrelkIPsFolderOfTheCommonDataFolder) {
  const std::wstring expected = commonDataFolder() + L"\\DrelkIP\\DrelkIP.journal";
  ASSERT_EQ(defaultJournalPath(), expected);
  start(L"");
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  ASSERT_TRUE(waitUntil([&] { return created() == 2; }));
  EXPECT_TRUE(base::fileExists(expected));
  {
    base::ScopedLock held(system.lock);
    EXPECT_EQ(system.preparedFolders, std::vector<std::wstring>{commonDataFolder() + L"\\DrelkIP"});
  }
  ASSERT_TRUE(quit());
  EXPECT_FALSE(base::fileExists(expected));
}

TEST_F(JournalPlace, AJournalNotOwnedByTheAdministratorsIsRefused) {
  system.addRow(routeRow(0x7F000008u, 0xFFFFFFF8u, LAN_GATEWAY, LAN_INTERFACE, 25));
  const std::wstring journal = folder / L"DrelkIP.journal";
  ASSERT_TRUE(support::writeBytes(journal, JOURNALED_ROUTE));
  system.journalIsAdministrators = false;
  start(journal);
  ASSERT_TRUE(client.waitUntilServed());
  ASSERT_TRUE(quit());
  EXPECT_TRUE(system.deleteCalls.empty());
  EXPECT_EQ(support::readBytes(journal), JOURNALED_ROUTE);
}

TEST_F(JournalPlace, WithoutTheAdministratorsFolderNothingIsJournaledOrChanged) {
  system.journalFolderIsAdministrators = false;
  start(folder / L"DrelkIP.journal");
  client.send(IPHELPER_APPLY, ROUTE_MODE_PART);
  // The routes' metric is read before anything is journaled: the command is being served.
  ASSERT_TRUE(waitUntil([&] {
    base::ScopedLock held(system.lock);
    return system.metricReads > 0;
  }));
  ASSERT_TRUE(quit());
  EXPECT_EQ(created(), 0u);
  EXPECT_TRUE(system.netshRuns.empty());
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
}

// DrelkIP.exe itself, started from a work folder that holds a journal naming a route.
TEST(JournalBesideTheProgram, IsNeverRead) {
  TempFolder folder;
  HelperClient client;
  const std::wstring program = copyBuiltProgram(folder, L"DrelkIP.exe", L"DrelkIP.exe");
  ASSERT_FALSE(program.empty());
  ASSERT_TRUE(support::writeBytes(folder / L"DrelkIP.journal", JOURNALED_ROUTE));
  support::JobProcess helper;
  ASSERT_TRUE(startProgram(program, helperArguments(client), helper));
  ASSERT_TRUE(client.waitUntilServed());
  client.send(IPHELPER_QUIT, ROUTE_MODE_PART);
  ASSERT_EQ(WaitForSingleObject(helper.process.get(), HELPER_PROGRAM_END_WAIT_MS), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(support::readBytes(folder / L"DrelkIP.journal"), JOURNALED_ROUTE);
}

// The real calls: what the user made is never taken for the administrators', on Windows
// as under Wine (where it is all that can be seen).
TEST(AdminOnlyFiles, WhatTheUserMadeIsNotTheAdministrators) {
  TempFolder folder;
  ASSERT_TRUE(support::writeBytes(folder / L"DrelkIP.journal", JOURNALED_ROUTE));
  EXPECT_FALSE(ownedByAdministrators(folder / L"DrelkIP.journal"));
  // A folder another user made first, where DrelkIP would make its own.
  ASSERT_TRUE(CreateDirectoryW((folder / L"DrelkIP").c_str(), nullptr));
  EXPECT_FALSE(makeAdminOnlyFolder(folder / L"DrelkIP"));
  EXPECT_FALSE(ownedByAdministrators(folder / L"missing"));
}

}  // namespace
}  // namespace iphelper
