// The four shipped programs: 32-bit GUI images that Windows XP loads, needing no DLL
// beyond the system's and no function that XP SP3 lacks; the helper programs that run from
// the work folder take no DLL from it; and the client carries its payload and skin archives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "tests/startup/ClientResources.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/startup/portable/NewerThanXp.h"
#include "tests/startup/portable/PeImage.h"
#include "tests/startup/portable/SystemFolderDlls.h"
#include "tests/support/AsciiText.h"
#include "tests/support/TestFiles.h"
#include "windowkit/SkinArchive.h"

namespace {

using support::readBytes;

bool atMostXp(const startup::PeVersion& version) {
  return version.major < 5 || (version.major == 5 && version.minor <= 1);
}

class ProgramImage : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  std::string name() const { return support::narrow(GetParam()); }
};

TEST_P(ProgramImage, IsGuiPe32ForI386ThatXpLoads) {
  const auto image = startup::readPeImage(readBytes(programPath(GetParam())));
  ASSERT_TRUE(image) << "cannot read the image of " << name();
  EXPECT_EQ(startup::PE_MACHINE_I386, image->machine);
  EXPECT_EQ(startup::PE_MAGIC_PE32, image->magic);
  EXPECT_EQ(startup::PE_SUBSYSTEM_WINDOWS_GUI, image->subsystem);
  // XP's loader refuses an image that asks for a later system.
  EXPECT_TRUE(atMostXp(image->osVersion)) << name() << " asks for OS " << image->osVersion.major
                                          << "." << image->osVersion.minor;
  EXPECT_TRUE(atMostXp(image->subsystemVersion))
      << name() << " asks for subsystem " << image->subsystemVersion.major << "."
      << image->subsystemVersion.minor;
}

TEST_P(ProgramImage, ImportsNothingThatXpSp3Lacks) {
  const auto image = startup::readPeImage(readBytes(programPath(GetParam())));
  ASSERT_TRUE(image) << "cannot read the image of " << name();
  EXPECT_FALSE(image->imports.empty());
  for (const startup::PeImport& import : image->imports) {
    EXPECT_FALSE(startup::isNewerThanXp(import.dll, import.function))
        << name() << " imports " << import.dll << "!"
        << (import.function.empty() ? "#" + std::to_string(import.ordinal) : import.function)
        << ", which Windows XP SP3 lacks: look it up at run time";
  }
}

TEST_P(ProgramImage, NeedsOnlySystemDlls) {
  const auto image = startup::readPeImage(readBytes(programPath(GetParam())));
  ASSERT_TRUE(image) << "cannot read the image of " << name();
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  for (const std::string& dll : image->dlls) {
    std::wstring inSystem = std::wstring(system) + L"\\" + support::wide(dll);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(inSystem.c_str()))
        << name() << ": " << dll << " is not a system DLL";
    // The MinGW runtime is linked in, never shipped beside the programs.
    for (const char* runtime : {"libstdc++", "libgcc", "libwinpthread"})
      EXPECT_EQ(std::string::npos, dll.find(runtime)) << name() << ": " << dll;
  }
}

// The program's name without ".exe".
std::string programCaseName(const ::testing::TestParamInfo<const wchar_t*>& info) {
  std::wstring w(info.param);
  return std::string(w.begin(), w.end() - 4);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramImage,
                         ::testing::Values(L"DrelkVpn.exe", L"DrelkIP.exe", L"DrelkMonitor.exe",
                                           L"update.exe"),
                         programCaseName);

// DrelkIP (elevated), the watchdog and the updater run from the work folder, which every
// program of the user can write: whatever they link beyond the known DLLs they load by full
// path.
class HelperImage : public ProgramImage {};

TEST_P(HelperImage, ImportsOnlyDllsWindowsTakesFromItsOwnFolder) {
  const auto image = startup::readPeImage(readBytes(programPath(GetParam())));
  ASSERT_TRUE(image) << "cannot read the image of " << name();
  for (const std::string& dll : image->dlls)
    EXPECT_TRUE(startup::isAlwaysFromSystemFolder(dll))
        << name() << " imports " << dll << ", which Windows looks for beside the program first: "
        << "load it from the system folder by its full path (base/SystemLibrary.h)";
  for (const std::string& dll : image->delayLoadedDlls)
    EXPECT_TRUE(startup::isAlwaysFromSystemFolder(dll)) << name() << " delay-loads " << dll;
}

// A manifest of its own: DrelkIP runs with its starter's rights (the client asks for
// elevation), and no ".local" file beside it redirects its DLLs.
TEST(DrelkIPImage, CarriesAManifestThatAsksForTheInvokersRights) {
  const base::UniqueModule image(
      LoadLibraryExW(programPath(L"DrelkIP.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(image);
  std::string_view manifest;
  ASSERT_EQ(base::resourceBytes(image.get(), MAKEINTRESOURCEW(1), RT_MANIFEST, manifest), base::ResourceRead::OK);
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(Helpers, HelperImage, ::testing::Values(L"DrelkIP.exe", L"DrelkMonitor.exe", L"update.exe"),
                         programCaseName);

class ClientResources : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_.load()); }
  startup::ClientResources client_;
};

TEST_F(ClientResources, SkinArchiveHoldsWindowSkin) {
  windowkit::SkinArchive skin;
  ASSERT_TRUE(client_.openZip(IDR_SKIN_ZIP, skin));
  std::string view;
  ASSERT_TRUE(skin.readFile("view.xml", view));
  EXPECT_NE(std::string::npos, view.find("<Window size=\"600,200\""));
  EXPECT_NE(std::string::npos, view.find("name=\"@glb_tablayout\""));
}

TEST_F(ClientResources, PayloadArchiveHoldsHelperProgramsByPlainName) {
  windowkit::SkinArchive payload;
  ASSERT_TRUE(client_.openZip(IDR_PAYLOAD_ZIP, payload));
  for (const wchar_t* name : {L"DrelkIP.exe", L"DrelkMonitor.exe", L"update.exe"}) {
    std::string member(name, name + wcslen(name));
    std::string packed;
    ASSERT_TRUE(payload.readFile(member, packed)) << member;
    EXPECT_EQ(readBytes(programPath(name)), packed) << member;
  }
}

TEST_F(ClientResources, AppIconIsThere) {
  EXPECT_NE(nullptr, FindResourceW(client_.module(), MAKEINTRESOURCEW(IDI_APP_ICON), RT_GROUP_ICON));
}

}  // namespace
