/*
 * Copies a built program into a test folder under a chosen name, and starts a copy in a job, with
 * argument zero the quoted program path, followed by the line formatHelperArgs builds for a
 * client.
 */
#include "tests/iphelper/HelperProgramCopy.h"

#include "tests/startup/ProgramPaths.h"

namespace iphelper {

std::wstring copyBuiltProgram(const support::TempFolder& folder, const wchar_t* builtName, const wchar_t* asName) {
  const std::wstring copy = folder / asName;
  // FALSE lets the copy overwrite a file of the same name already in the folder.
  return CopyFileW(programPath(builtName).c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
}

std::wstring helperArguments(const HelperClient& client) {
  std::wstring arguments;
  formatHelperArgs(client.args(DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}, L""), arguments);
  return arguments;
}

bool startProgram(const std::wstring& program, const std::wstring& arguments, support::JobProcess& started) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  // The quoted path is argument zero, so the helper's own arguments follow it.
  return support::startInJob(program.c_str(), L"\"" + program + L"\" " + arguments, false, startup, started);
}

}  // namespace iphelper
