#include "core/CrashDump.h"

#include <dbghelp.h>

#include <string>

#include "core/AppState.h"
#include "base/HandleOwner.h"

namespace core {

LONG WINAPI writeCrashDump(EXCEPTION_POINTERS* exceptionPointers) {
  std::wstring folder = AppState::getInstance().getWorkDir();
  std::wstring path = folder.empty() ? L"dump.dmp" : folder + L"\\dump.dmp";
  base::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) {
    MINIDUMP_EXCEPTION_INFORMATION info = {};
    info.ThreadId = GetCurrentThreadId();
    info.ExceptionPointers = exceptionPointers;
    info.ClientPointers = FALSE;  // the pointers belong to this process
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file.get(), MiniDumpNormal,
                      &info, nullptr, nullptr);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace core
