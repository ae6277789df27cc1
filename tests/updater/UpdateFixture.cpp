/*
 * Sets up and checks the client folder of each updater test. SetUp copies the built client into
 * the test's temporary folder and makes the work folder; startService must run before
 * offeredUpdate or serve, which read the service. The expected client bytes are read once and
 * shared by all tests. oldClientIntact and clientRunsWithVersion turn the state of the folder and
 * of the running client into gtest assertion results that carry a reason.
 */
#include "tests/updater/UpdateFixture.h"

#include "base/Files.h"
#include "base/Md5.h"
#include "testtools/localservice/ServicePaths.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/support/AsciiText.h"
#include "updater/portable/ClientFileNames.h"

namespace {

using support::readBytes;
using support::wide;

// The built clients are a few MiB; a larger file is not one.
constexpr size_t CLIENT_MAX_BYTES = 64u * 1024 * 1024;

}  // namespace

// The hex MD5 of bytes, in the form the updater's fields take it.
std::wstring md5Of(const std::string& bytes) {
  std::wstring md5;
  base::md5Hex(bytes.data(), bytes.size(), md5);
  return md5;
}

void UpdateFixture::SetUp() {
  ASSERT_FALSE(oldClientBytes().empty());
  // FALSE lets the copy overwrite; the temporary folder is new for each test.
  ASSERT_TRUE(CopyFileW(programPath(L"DrelkVpn.exe").c_str(), target().c_str(), FALSE));
  ASSERT_TRUE(CreateDirectoryW(workFolder().c_str(), nullptr));
}

const std::string& UpdateFixture::oldClientBytes() {
  // Read once on first use and kept for every later test in the run.
  static const std::string bytes = readBytes(programPath(L"DrelkVpn.exe"));
  return bytes;
}

const std::string& UpdateFixture::demoClientBytes() {
  static const std::string bytes = readBytes(builtPath(DRELK_UPDATE_DEMO_FROM_TESTS, L"DrelkVpn.exe"));
  return bytes;
}

std::string UpdateFixture::logText() const { return readBytes(logPath()); }

bool UpdateFixture::startService(bool offerDemo) {
  localservice::ServiceData data = localservice::demoData();
  // Only then does the service hold the demo client as its update package.
  if (offerDemo) localservice::offerUpdate(data, demoClientBytes());
  // Each call replaces any earlier service.
  service = std::make_unique<localservice::LocalService>(data);
  return service->start();
}

updater::UpdaterArgs UpdateFixture::offeredUpdate() const {
  return argsFor(service->url(localservice::PATH_UPDATE_ZIP), wide(service->links().updateZipMd5));
}

updater::UpdaterArgs UpdateFixture::serve(const std::string& package) {
  service->setOutcome(PACKAGE_PATH, httpserver::Outcome::reply(200, package));
  // The MD5 is of the exact bytes served, so the checksum passes and a test fails only where it
  // means to.
  return argsFor(service->url(PACKAGE_PATH), md5Of(package));
}

updater::UpdaterArgs UpdateFixture::argsFor(const std::string& url, const std::wstring& md5) const {
  return {wide(url), target(), md5, L"DrelkVpn.exe"};
}

::testing::AssertionResult UpdateFixture::oldClientIntact() const {
  std::string now;
  // Opened sharing read and write, so the read works while another program holds the file; a file
  // above CLIENT_MAX_BYTES fails the read.
  if (base::readWholeFile(target(), FILE_SHARE_READ | FILE_SHARE_WRITE, CLIENT_MAX_BYTES, now) !=
      base::FileRead::OK) {
    return ::testing::AssertionFailure() << "the client's file cannot be read";
  }
  if (now != oldClientBytes()) {
    return ::testing::AssertionFailure() << "the client's file changed (" << now.size() << " bytes)";
  }
  // An empty URL and MD5 are enough, because the staged and backup paths come from the target.
  const updater::UpdaterArgs args = argsFor(std::string(), std::wstring());
  for (const std::wstring& leftover : {updater::stagedProgramPath(args), updater::backupProgramPath(args)}) {
    if (base::pathExists(leftover)) return ::testing::AssertionFailure() << "left behind: " << leftover;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult UpdateFixture::clientRunsWithVersion(const wchar_t* version) {
  const DWORD pid = waitForProcessRunning(target(), CLIENT_START_BOUND_MS);
  // Adopted before the pid is checked, so any client that does run ends with the test even when
  // this check fails.
  programs.adoptRunning(target());
  if (pid == 0) {
    return ::testing::AssertionFailure() << "no client runs from " << target() << "; running:\n"
                                         << processList();
  }
  if (!waitForClientWindow(pid, CLIENT_START_BOUND_MS)) {
    return ::testing::AssertionFailure() << "the client made no window";
  }
  // Read from the file on disk, not from the running process.
  const std::wstring shown = versionTextOf(target());
  if (shown != version) {
    return ::testing::AssertionFailure() << "the running client is version " << shown;
  }
  return ::testing::AssertionSuccess();
}
