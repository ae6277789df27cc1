#pragma once
// What every updater test starts from: the client of this build installed in a fresh
// folder, a work folder for the updater and its log, the local service, jobs for the
// programs the test starts, and the checks on the client's folder afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testtools/localservice/LocalService.h"
#include "tests/support/TestFiles.h"
#include "tests/updater/ClientPrograms.h"
#include "updater/portable/UpdaterArgs.h"

// Generous bounds for the emulated machine; reaching one is a failure.
constexpr DWORD CLIENT_START_BOUND_MS = 60000;
constexpr DWORD UPDATE_END_BOUND_MS = 120000;

// Where the scripted packages are served.
constexpr char PACKAGE_PATH[] = "/files/package.zip";

class UpdateFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // Clients that update.exe started are held too, so they end with the test.
  void TearDown() override { programs.adoptRunning(target()); }

  // The installed client's program file.
  std::wstring target() const { return folder / L"DrelkVpn.exe"; }
  std::wstring workFolder() const { return folder / L"work"; }
  std::wstring logPath() const { return workFolder() + L"\\update.log"; }
  // The log as text (UTF-8 kept as it is; the reasons are English).
  std::string logText() const;

  // Starts the service, offering this build's update demo (the next client version)
  // when asked to; false when it cannot listen.
  bool startService(bool offerDemo);
  // The updater's fields for the service's own update package.
  updater::UpdaterArgs offeredUpdate() const;
  // Serves package at PACKAGE_PATH; the fields for it, with its MD5.
  updater::UpdaterArgs serve(const std::string& package);
  updater::UpdaterArgs argsFor(const std::string& url, const std::wstring& md5) const;

  // The folder holds the old client, byte for byte, and nothing the update wrote.
  ::testing::AssertionResult oldClientIntact() const;
  // A process runs from the client's file, has made its main window, and the file
  // carries this version text. The client is held in a job from then on.
  ::testing::AssertionResult clientRunsWithVersion(const wchar_t* version);

  static const std::string& oldClientBytes();
  static const std::string& demoClientBytes();

  support::TempFolder folder;
  ProgramJobs programs;
  std::unique_ptr<localservice::LocalService> service;
};

std::wstring md5Of(const std::string& bytes);
