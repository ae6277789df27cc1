#pragma once
// How the client starts DrelkIP and names the objects it shares with it, apart so tests
// can run DrelkIP's loop in their own process under names of their own.
#include <windows.h>

#include <string>

#include "base/HandleOwner.h"
#include "connection/RasEntry.h"
#include "iphelper/portable/IpHelperCommand.h"

namespace connection {

constexpr wchar_t HELPER_PROGRAM_NAME[] = L"DrelkIP.exe";

class IHelperStarter {
 public:
  virtual ~IHelperStarter() = default;
  virtual bool runsAsAdministrator() = 0;
  // Starts the program hidden with the verb ("open" or "runas") and its arguments; the
  // process handle, or an empty one when it could not be started (also when the user
  // declined to elevate it).
  virtual base::UniqueHandle start(const wchar_t* verb, const std::wstring& program,
                                   const std::wstring& arguments) = 0;
};

// Through the shell, only as the client shipped it (connection/HelperProgram.h).
IHelperStarter& systemHelperStarter();

// The event and section that carry the client's commands, and the client's liveness
// mutex, which has the name of the phonebook entry DrelkIP hangs up when the client is gone.
struct HelperNames {
  std::wstring event = iphelper::IPHELPER_EVENT_NAME;
  std::wstring section = iphelper::IPHELPER_SECTION_NAME;
  std::wstring clientMutex = VPN_ENTRY_NAME;
};

}  // namespace connection
