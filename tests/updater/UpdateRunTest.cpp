// A whole update in-process, against the local service and with real clients started
// in a job: the good road to the new version, and a table of failures that each leave
// the old client in place, started again, with the reason in the log.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/Files.h"
#include "tests/updater/UpdateFixture.h"
#include "tests/support/ZipWriter.h"
#include "logkit/LogKit.h"
#include "updater/UpdateRun.h"
#include "updater/portable/ClientFileNames.h"

namespace {

using updater::UpdateResult;

struct Start {
  std::wstring program;
  std::wstring parameters;
};

class UpdateRunTest : public UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(logkit::LogManager::instance().startFile(logPath()));
    context.limits.clientReleaseWaitMs = 5000;
    context.limits.renameTries = 3;
    context.limits.retryPauseMs = 100;
    context.startProgram = [this](const std::wstring& program, const std::wstring& parameters) {
      starts.push_back({program, parameters});
      DWORD error = ERROR_SUCCESS;
      programs.start(program, parameters, &error);
      return error;
    };
  }

  void TearDown() override {
    logkit::LogManager::instance().stop();  // the log's folder goes with the test
    UpdateFixture::TearDown();
  }

  updater::UpdateOutcome run(const updater::UpdaterArgs& args) { return updater::runUpdate(args, context); }

  // The old client is back: in place, byte for byte, started once without "update".
  void expectOldClientBack(const updater::UpdateOutcome& outcome) {
    EXPECT_TRUE(outcome.clientStarted);
    EXPECT_TRUE(oldClientIntact());
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back().program, target());
    EXPECT_EQ(starts.back().parameters, L"");
    EXPECT_TRUE(clientRunsWithVersion(DRELK_CLIENT_VERSION_TEXT));
    EXPECT_NE(logText().find("the old client was started again"), std::string::npos) << logText();
  }

  updater::UpdateContext context;
  std::vector<Start> starts;
  base::UniqueHandle targetLock;  // another program's hold on the client's file
};

TEST_F(UpdateRunTest, OfferedPackageReplacesTheClientWhenItHasGoneAndStartsTheNewVersion) {
  ASSERT_TRUE(startService(true));
  // The old client runs, as it does when the user says yes; it closes once the updater
  // has started.
  HANDLE oldClient = programs.start(target(), L"");
  ASSERT_NE(oldClient, nullptr);
  HWND oldWindow = waitForClientWindow(GetProcessId(oldClient), CLIENT_START_BOUND_MS);
  ASSERT_NE(oldWindow, nullptr);

  std::vector<updater::ProgressPercents> shown;
  context.progress = [&shown](updater::ProgressPercents p) { shown.push_back(p); };
  context.limits.clientReleaseWaitMs = updater::CLIENT_RELEASE_WAIT_MS;
  const updater::UpdaterArgs args = offeredUpdate();
  updater::UpdateOutcome outcome;
  std::atomic<bool> ended{false};
  std::thread update([&] {
    outcome = run(args);
    ended = true;
  });

  // Written beside the client, the new program waits until the old client lets go.
  const std::wstring staged = updater::stagedProgramPath(args);
  const DWORD start = GetTickCount();
  while (!base::pathExists(staged) && !ended && GetTickCount() - start < UPDATE_END_BOUND_MS) Sleep(50);
  EXPECT_TRUE(base::pathExists(staged));
  EXPECT_FALSE(ended);
  EXPECT_EQ(versionTextOf(target()), DRELK_CLIENT_VERSION_TEXT);
  PostMessageW(oldWindow, WM_CLOSE, 0, 0);
  update.join();

  EXPECT_EQ(outcome.result, UpdateResult::UPDATED) << outcome.reason;
  EXPECT_TRUE(outcome.clientStarted);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, target());
  EXPECT_EQ(starts[0].parameters, L"update");
  EXPECT_TRUE(clientRunsWithVersion(DRELK_UPDATE_DEMO_VERSION_TEXT));
  EXPECT_TRUE(support::readBytes(target()) == demoClientBytes());
  EXPECT_FALSE(base::pathExists(staged));
  EXPECT_FALSE(base::pathExists(updater::backupProgramPath(args)));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().total, 100);
  EXPECT_NE(logText().find("updated: the new client started"), std::string::npos) << logText();
}

// A small stand-in for a program: the failures below never start it.
const std::string FAKE_PROGRAM = "MZ a program that never runs";

std::string packageOf(const std::string& name, const std::string& program) {
  return support::makeZip({{name, program}});
}

class UpdateRunFailure;

struct FailureCase {
  const char* label;
  // Sets the case up and returns the updater's fields.
  updater::UpdaterArgs (*arrange)(UpdateRunFailure&);
  UpdateResult result;
  const char* logPart;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class UpdateRunFailure : public UpdateRunTest, public ::testing::WithParamInterface<FailureCase> {
 public:
  using UpdateFixture::argsFor;
  using UpdateFixture::serve;
  using UpdateFixture::service;
  using UpdateFixture::target;
  using UpdateRunTest::context;
  using UpdateRunTest::targetLock;
};

TEST_P(UpdateRunFailure, OldClientStaysAndStartsAgainWithTheReasonInTheLog) {
  ASSERT_TRUE(startService(false));
  const updater::UpdaterArgs args = GetParam().arrange(*this);
  const updater::UpdateOutcome outcome = run(args);
  EXPECT_EQ(outcome.result, GetParam().result) << outcome.reason;
  EXPECT_NE(logText().find(GetParam().logPart), std::string::npos) << logText();
  expectOldClientBack(outcome);
}

updater::UpdaterArgs serviceDown(UpdateRunFailure& t) {
  const std::string url = t.service->url(PACKAGE_PATH);
  t.service->stop();
  return t.argsFor(url, md5Of(FAKE_PROGRAM));
}

updater::UpdaterArgs notFound(UpdateRunFailure& t) {
  return t.argsFor(t.service->url("/files/missing.zip"), md5Of(FAKE_PROGRAM));
}

updater::UpdaterArgs truncated(UpdateRunFailure& t) {
  const std::string package = packageOf("DrelkVpn.exe", FAKE_PROGRAM);
  t.service->setOutcome(PACKAGE_PATH,
                        httpserver::Outcome::raw("HTTP/1.1 200 OK\r\nContent-Length: " +
                                                   std::to_string(package.size()) + "\r\n\r\n" +
                                                   package.substr(0, package.size() / 2)));
  return t.argsFor(t.service->url(PACKAGE_PATH), md5Of(package));
}

updater::UpdaterArgs wrongMd5(UpdateRunFailure& t) {
  updater::UpdaterArgs args = t.serve(packageOf("DrelkVpn.exe", FAKE_PROGRAM));
  args.expectedMd5 = md5Of("another package");
  return args;
}

updater::UpdaterArgs climbingEntry(UpdateRunFailure& t) {
  return t.serve(support::buildZip({{"..\\x", FAKE_PROGRAM}}));
}

// Held by another program (a scanner, say) for longer than the updater waits; reading
// it, and so starting it, stays possible.
updater::UpdaterArgs lockedTarget(UpdateRunFailure& t) {
  t.targetLock.reset(CreateFileW(t.target().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(t.targetLock);
  return t.serve(packageOf("DrelkVpn.exe", FAKE_PROGRAM));
}

updater::UpdaterArgs diskFull(UpdateRunFailure& t) {
  // Half the program reaches the disk, then the volume is full.
  t.context.writeFile = [](const std::wstring& path, std::string_view bytes) -> DWORD {
    base::writeWholeFile(path, std::string(bytes.substr(0, bytes.size() / 2)));
    return ERROR_DISK_FULL;
  };
  return t.serve(packageOf("DrelkVpn.exe", FAKE_PROGRAM));
}

updater::UpdaterArgs emptyEntry(UpdateRunFailure& t) {
  return t.serve(packageOf("DrelkVpn.exe", std::string()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateRunFailure,
    ::testing::Values(
        FailureCase{"ServiceDown", serviceDown, UpdateResult::NETWORK,
                    "update failed: the package URL could not be opened"},
        FailureCase{"NotFound", notFound, UpdateResult::NETWORK, "HTTP status 404"},
        FailureCase{"TruncatedPackage", truncated, UpdateResult::NETWORK, "the transfer ended after"},
        FailureCase{"WrongMd5", wrongMd5, UpdateResult::CHECKSUM, "the package's MD5 is"},
        FailureCase{"ClimbingEntryName", climbingEntry, UpdateResult::ARCHIVE, "unsafe name: ..\\x"},
        FailureCase{"LockedTarget", lockedTarget, UpdateResult::FILES,
                    "the client's program file stayed in use"},
        FailureCase{"DiskFull", diskFull, UpdateResult::FILES, "writing the new program to"},
        // An empty program is put in place, fails to start, and the old one goes back.
        FailureCase{"EmptyProgram", emptyEntry, UpdateResult::FILES,
                    "the old program is back in place"}));

TEST_F(UpdateRunTest, CancelDuringTheDownloadStartsTheOldClientAgain) {
  ASSERT_TRUE(startService(false));
  service->setOutcome(PACKAGE_PATH, httpserver::Outcome::stall());
  std::atomic<bool> cancel{false};
  context.cancel = &cancel;
  std::thread user([&cancel] {
    Sleep(500);
    cancel = true;
  });
  const updater::UpdateOutcome outcome = run(argsFor(service->url(PACKAGE_PATH), md5Of(FAKE_PROGRAM)));
  user.join();
  EXPECT_EQ(outcome.result, UpdateResult::CANCELLED);
  EXPECT_NE(logText().find("cancelled by the user"), std::string::npos) << logText();
  expectOldClientBack(outcome);
}

// The old client may still be closing when the user cancels: it is started again only
// once it has let go of its file, since a second instance would find it and end.
TEST_F(UpdateRunTest, CancelWhileTheOldClientStillClosesStartsItOnceItHasGone) {
  ASSERT_TRUE(startService(false));
  service->setOutcome(PACKAGE_PATH, httpserver::Outcome::stall());
  targetLock.reset(CreateFileW(target().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(targetLock);
  std::atomic<bool> cancel{false};
  std::atomic<bool> clientGone{false};
  bool goneBeforeStart = false;
  context.cancel = &cancel;
  const updater::StartProgramCall startClient = context.startProgram;
  context.startProgram = [&](const std::wstring& program, const std::wstring& parameters) {
    goneBeforeStart = clientGone;
    return startClient(program, parameters);
  };
  std::thread user([&] {
    Sleep(500);
    cancel = true;
    Sleep(1000);
    clientGone = true;
    targetLock.reset();
  });
  const updater::UpdateOutcome outcome = run(argsFor(service->url(PACKAGE_PATH), md5Of(FAKE_PROGRAM)));
  user.join();
  EXPECT_EQ(outcome.result, UpdateResult::CANCELLED);
  EXPECT_TRUE(goneBeforeStart);
  expectOldClientBack(outcome);
}

TEST_F(UpdateRunTest, MissingClientFileStartsNothing) {
  ASSERT_TRUE(startService(false));
  const updater::UpdaterArgs args = serve(packageOf("DrelkVpn.exe", FAKE_PROGRAM));
  ASSERT_TRUE(DeleteFileW(target().c_str()));
  const updater::UpdateOutcome outcome = run(args);
  EXPECT_EQ(outcome.result, UpdateResult::FILES);
  EXPECT_FALSE(outcome.clientStarted);
  EXPECT_TRUE(starts.empty());
  EXPECT_FALSE(base::pathExists(target()));
}

}  // namespace
