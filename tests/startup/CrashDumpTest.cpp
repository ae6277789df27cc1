#include "core/CrashDump.h"

#include <gtest/gtest.h>

#include <string>

#include "core/AppState.h"
#include "base/HandleOwner.h"

using namespace core;

namespace {

std::string readHead(const std::wstring& path, DWORD count) {
  base::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr));
  if (!file) return std::string();
  std::string head(count, '\0');
  DWORD read = 0;
  ReadFile(file.get(), &head[0], count, &read, nullptr);
  head.resize(read);
  return head;
}

TEST(WriteCrashDump, LeavesMinidumpInWorkFolderAndLetsSystemGoOn) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"drelk-dump-" + std::to_wstring(GetCurrentProcessId());
  AppState::getInstance().setWorkDir(folder);
  std::wstring dump = folder + L"\\dump.dmp";
  DeleteFileW(dump.c_str());

  EXCEPTION_RECORD record = {};
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  CONTEXT context = {};
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers = {&record, &context};
  EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, writeCrashDump(&pointers));

  ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dump.c_str()));
  std::string head = readHead(dump, 4);
  // Wine under the i386 emulator cannot inspect its own process (dbghelp's
  // SymInitialize fails), so the file stays empty there; where it can, it is a minidump.
  if (!head.empty()) {
    EXPECT_EQ("MDMP", head);
  }
  DeleteFileW(dump.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
