/*
 * Starts a program hidden via ShellExecuteExW with a chosen verb and hands back its process
 * handle; also reports administrator rights.
 */
#include "base/ShellRun.h"

#include <shellapi.h>
#include <shlobj.h>

namespace base {

bool runsAsAdministrator() { return IsUserAnAdmin() != FALSE; }

UniqueHandle startHiddenThroughShell(const wchar_t* verb, const std::wstring& program,
                                     const std::wstring& arguments) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // NOCLOSEPROCESS makes the shell fill hProcess, which is returned below.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = verb;
  info.lpFile = program.c_str();
  info.lpParameters = arguments.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExW(&info)) return UniqueHandle();
  return UniqueHandle(info.hProcess);
}

}  // namespace base
