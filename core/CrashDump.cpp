#include "core/CrashDump.h"

#include <dbghelp.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "core/AppState.h"
#include "base/HandleOwner.h"

namespace core {

namespace {

// The exception code the dump records for a C++ exception that no handler took; bit 29
// marks it as the program's own code, not the system's.
constexpr DWORD UNCAUGHT_CPP_EXCEPTION_CODE = 0xE0435050;

std::terminate_handler g_previousTerminate = nullptr;

// Runs on the thread whose exception found no handler, while its frames still stand:
// the dump shows where it was thrown. The previous handler then ends the process.
[[noreturn]] void writeCrashDumpOnTerminate() {
  CONTEXT context = {};
  RtlCaptureContext(&context);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = UNCAUGHT_CPP_EXCEPTION_CODE;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
  EXCEPTION_POINTERS pointers = {&record, &context};
  writeCrashDump(&pointers);
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

}  // namespace

void installCrashDumpHandlers() {
  SetUnhandledExceptionFilter(writeCrashDump);
  const std::terminate_handler previous = std::set_terminate(writeCrashDumpOnTerminate);
  if (previous != writeCrashDumpOnTerminate) g_previousTerminate = previous;
}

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
