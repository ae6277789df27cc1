#pragma once
// Built programs copied into a folder of the test, beside which a test puts what must
// never reach DrelkIP (a DLL, a journal), and DrelkIP's copy started there with the
// command line the client builds, in a kill-on-close job.
#include <windows.h>

#include <string>

#include "tests/iphelper/HelperClient.h"
#include "tests/support/JobProcess.h"
#include "tests/support/TestFiles.h"

namespace iphelper {

constexpr DWORD HELPER_PROGRAM_END_WAIT_MS = 60000;

// Copies the built program `builtName` into the folder as `asName`; its path, or empty.
std::wstring copyBuiltProgram(const support::TempFolder& folder, const wchar_t* builtName, const wchar_t* asName);

// The arguments that name the client's objects, with the DHCP setting and no route list.
std::wstring helperArguments(const HelperClient& client);

// Starts `program` with the arguments, in a kill-on-close job of its own.
bool startProgram(const std::wstring& program, const std::wstring& arguments, support::JobProcess& started);

}  // namespace iphelper
