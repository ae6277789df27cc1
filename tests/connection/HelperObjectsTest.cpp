// The event, section and mutex the client shares with DrelkIP open only for programs of
// the client's logon session and for the administrators: a program of the same user in
// another session (its token without this session's SID, its administrators' group only
// for denying) can neither command the elevated DrelkIP nor hold its mutex. Wine keeps
// and checks the access lists of named objects, so this is the system's own answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "connection/ConnectManager.h"
#include "connection/IpHelperThread.h"
#include "core/AppState.h"
#include "core/Command.h"
#include "core/WorkerContext.h"
#include "tests/support/TestFiles.h"

namespace connection {
namespace {

// DrelkIP's start as the tests see it: a handle that stays unsignalled, as a running program's.
class RunningHelper : public IHelperStarter {
 public:
  bool runsAsAdministrator() override { return false; }
  base::UniqueHandle start(const wchar_t*, const std::wstring&, const std::wstring&) override {
    return base::UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  }
};

// A group of the token, by the attribute that marks it.
bool findGroupSid(HANDLE token, DWORD attribute, std::unique_ptr<char[]>& buffer, PSID& sid) {
  DWORD bytes = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &bytes);
  buffer.reset(new char[bytes]);
  if (!GetTokenInformation(token, TokenGroups, buffer.get(), bytes, &bytes)) return false;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.get());
  for (DWORD i = 0; i < groups->GroupCount; ++i)
    if ((groups->Groups[i].Attributes & attribute) == attribute) {
      sid = groups->Groups[i].Sid;
      return true;
    }
  return false;
}

// This user's token as a program of another logon session has it, for impersonation.
base::UniqueHandle otherSessionToken() {
  base::UniqueHandle own;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, own.out())) return base::UniqueHandle();
  std::unique_ptr<char[]> groups;
  PSID logon = nullptr;
  if (!findGroupSid(own.get(), SE_GROUP_LOGON_ID, groups, logon)) return base::UniqueHandle();
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(administrators);
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return base::UniqueHandle();
  SID_AND_ATTRIBUTES denyOnly[2] = {{logon, 0}, {administrators, 0}};
  base::UniqueHandle restricted;
  if (!CreateRestrictedToken(own.get(), 0, 2, denyOnly, 0, nullptr, 0, nullptr, restricted.out()))
    return base::UniqueHandle();
  base::UniqueHandle impersonation;
  if (!DuplicateToken(restricted.get(), SecurityImpersonation, impersonation.out())) return base::UniqueHandle();
  return impersonation;
}

class HelperObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    state.setWorkDir(folder.path());
    ConnectionContext context;
    context.state = &state;
    context.helperStarter = &helper;
    const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
    context.helperNames.event = names.event = L"DrelkObjectsEvent_" + suffix;
    context.helperNames.section = names.section = L"DrelkObjectsSection_" + suffix;
    context.helperNames.clientMutex = names.clientMutex = L"DrelkObjectsClient_" + suffix;
    CConnectManager::getInstance(context);
    // The first SET_ROUTING of the run makes the objects and starts DrelkIP.
    core::Command command = {};
    command.code = core::SET_ROUTING;
    command.flags = 0x10001;
    IpHelperThread(core::makeWorkerJob(command, nullptr).release());
  }
  void TearDown() override { CConnectManager::shutdown(); }

  // Which of the three objects open for the thread's present token. Wine grants SYNCHRONIZE
  // whatever the access list says (Windows does not): each is asked for more.
  std::string openable() {
    const base::UniqueHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, names.event.c_str()));
    const base::UniqueHandle section(OpenFileMappingW(FILE_MAP_WRITE, FALSE, names.section.c_str()));
    const base::UniqueHandle mutex(OpenMutexW(MUTEX_MODIFY_STATE, FALSE, names.clientMutex.c_str()));
    return std::string(event ? "event " : "") + (section ? "section " : "") + (mutex ? "mutex" : "");
  }

  support::TempFolder folder;
  core::AppState state;
  RunningHelper helper;
  HelperNames names;
};

TEST_F(HelperObjects, OpenForThisLogonSessionOnly) {
  EXPECT_EQ(openable(), "event section mutex");
  const base::UniqueHandle other = otherSessionToken();
  ASSERT_TRUE(other);
  ASSERT_TRUE(SetThreadToken(nullptr, other.get()));
  const std::string openedByOther = openable();
  RevertToSelf();
  EXPECT_EQ(openedByOther, "");
}

}  // namespace
}  // namespace connection
