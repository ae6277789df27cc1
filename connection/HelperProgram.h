#pragma once
// DrelkIP as the client shipped it. DrelkIP runs elevated from the work folder, which every
// program of the user can write. So before the client starts it, it holds the work
// folder's copy open so that nobody can write, rename or delete it, compares it with the
// member of the same name in its own payload, puts the payload's copy in its place when
// the two differ, and starts it while still holding it: the file checked is the file run.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/HandleOwner.h"
#include "connection/HelperStarter.h"
#include "core/WorkerContext.h"

namespace connection {

// DrelkIP is a few hundred KB; a payload member larger than this is not read.
constexpr uint32_t HELPER_PROGRAM_MAX_BYTES = 16 * 1024 * 1024;

// How a held program is started: the shell's start (base/ShellRun.h) unless a test gives
// its own, to look at the file while it starts.
using ProgramStart = std::function<base::UniqueHandle(const wchar_t* verb, const std::wstring& program,
                                                      const std::wstring& arguments)>;

class ShippedHelperStarter : public IHelperStarter {
 public:
  // Null members take the program's own payload resource and the shell's start.
  explicit ShippedHelperStarter(core::PayloadSource payload = nullptr, ProgramStart start = nullptr);

  bool runsAsAdministrator() override;
  // Starts program only when its file holds the payload's member of the same name, after
  // writing that member in its place when it did not; otherwise logs why and starts nothing.
  base::UniqueHandle start(const wchar_t* verb, const std::wstring& program, const std::wstring& arguments) override;

 private:
  core::PayloadSource payload_;
  ProgramStart start_;
};

}  // namespace connection
