// The update package before anything is written: its download from the local service
// (status, length, cap, time-out, cancel), its MD5 and its one entry.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/Md5.h"
#include "testtools/localservice/LocalService.h"
#include "tests/support/AsciiText.h"
#include "tests/support/ZipWriter.h"
#include "updater/PackageContents.h"
#include "updater/PackageDownload.h"

namespace {

using support::wide;
using updater::DownloadResult;

// The one path the service is told to answer for in the download tests.
const char PACKAGE_PATH[] = "/files/package.zip";

// Byte i is i * 7 + 3 cut to a char: 3, 10, 17, and so on; i = 36 gives 255 and i = 37 gives 262,
// kept as 6. The same size always gives the same bytes, so a test can compare what arrived with
// what was served.
std::string bytesOfSize(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

class PackageDownloadTest : public ::testing::Test {
 protected:
  // Every test here needs the service listening; a test that wants it down stops it itself.
  void SetUp() override { ASSERT_TRUE(service.start()); }

  DownloadResult download(const std::string& path) {
    // The fixture's context, package and reason go in by reference, so a test sets limits, cancel
    // or progress on context first and reads package and reason afterwards.
    return updater::downloadPackage(wide(service.url(path)), context, package, reason);
  }

  localservice::LocalService service;
  updater::UpdateContext context;
  std::string package;
  std::wstring reason;
};

TEST_F(PackageDownloadTest, WholePackageArrivesWithRisingProgress) {
  const std::string served = bytesOfSize(300000);
  service.setOutcome(PACKAGE_PATH, httpserver::Outcome::reply(200, served));
  std::vector<updater::ProgressPercents> shown;
  context.progress = [&shown](updater::ProgressPercents p) { shown.push_back(p); };
  ASSERT_EQ(download(PACKAGE_PATH), DownloadResult::OK) << reason;
  EXPECT_TRUE(package == served);
  ASSERT_FALSE(shown.empty());
  // No report may fall below the one before it, in the download figure or in the total.
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i].download, shown[i - 1].download);
    EXPECT_GE(shown[i].total, shown[i - 1].total);
  }
  // The download ends at 100 of its own, yet the test expects the total to stop at 90 here, not
  // 100.
  EXPECT_EQ(shown.back().download, 100);
  EXPECT_EQ(shown.back().total, 90);
}

// One refused download: the service's answer and a piece the reason must contain, named by label.
struct RefusedDownload {
  const char* label;
  httpserver::Outcome outcome;
  const wchar_t* reasonPart;
};

// Lets gtest name each case by its label instead of printing the struct's bytes.
void PrintTo(const RefusedDownload& c, std::ostream* os) { *os << c.label; }

class PackageDownloadRefused : public PackageDownloadTest,
                               public ::testing::WithParamInterface<RefusedDownload> {};

TEST_P(PackageDownloadRefused, NothingIsKeptAndTheReasonSaysWhy) {
  service.setOutcome(PACKAGE_PATH, GetParam().outcome);
  // Low enough that the AboveTheCap case, 100001 bytes, is exactly one byte over it.
  context.limits.packageMaxBytes = 100000;
  EXPECT_EQ(download(PACKAGE_PATH), DownloadResult::FAILED);
  // The package must come back empty even when part of it arrived, as in CutShort.
  EXPECT_TRUE(package.empty());
  EXPECT_NE(reason.find(GetParam().reasonPart), std::wstring::npos) << reason;
}

// 404 and 500 are refused on their status; an empty 200 and a reply with no Content-Length both
// lack a length; CutShort announces 9000 bytes and sends 4000; a 302 toward a file URL is refused
// by its status, not followed; a reset connection fails at opening.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageDownloadRefused,
    ::testing::Values(
        RefusedDownload{"NotFound", httpserver::Outcome::reply(404, "no such file"),
                        L"HTTP status 404"},
        RefusedDownload{"ServerError", httpserver::Outcome::reply(500, std::string()),
                        L"HTTP status 500"},
        RefusedDownload{"ZeroLength", httpserver::Outcome::reply(200, std::string()),
                        L"announces no length"},
        RefusedDownload{"NoLength",
                        httpserver::Outcome::raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                                   bytesOfSize(5000)),
                        L"announces no length"},
        RefusedDownload{"CutShort",
                        httpserver::Outcome::raw("HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n" +
                                                   bytesOfSize(4000)),
                        L"the transfer ended after 4000 of 9000 bytes"},
        RefusedDownload{"AboveTheCap", httpserver::Outcome::reply(200, bytesOfSize(100001)),
                        L"above the cap of 100000"},
        RefusedDownload{"RedirectToAFile",
                        httpserver::Outcome::raw("HTTP/1.1 302 Found\r\nLocation: file:///C:/windows/win.ini\r\n"
                                                   "Content-Length: 0\r\n\r\n"),
                        L"HTTP status 302"},
        RefusedDownload{"Reset", httpserver::Outcome::reset(), L"the package URL could not be opened"}));

TEST_F(PackageDownloadTest, ServiceDownFailsWithTheConnectionError) {
  // The URL is taken before the stop, so it names a port that nothing listens on any longer.
  const std::string url = service.url(PACKAGE_PATH);
  service.stop();
  EXPECT_EQ(updater::downloadPackage(wide(url), context, package, reason), DownloadResult::FAILED);
  EXPECT_NE(reason.find(L"connect"), std::wstring::npos) << reason;
}

TEST_F(PackageDownloadTest, StalledServerEndsAtTheTotalTimeOut) {
  service.setOutcome(PACKAGE_PATH, httpserver::Outcome::stall());
  // A total bound of 2000 ms against a server that never answers; the reason must state the limit.
  context.limits.downloadTimeoutMs = 2000;
  EXPECT_EQ(download(PACKAGE_PATH), DownloadResult::FAILED);
  EXPECT_NE(reason.find(L"time-out of 2000 ms"), std::wstring::npos) << reason;
}

TEST_F(PackageDownloadTest, UsersCancelStopsAStalledDownload) {
  service.setOutcome(PACKAGE_PATH, httpserver::Outcome::stall());
  // Set before the download begins, so the result is CANCELLED with no bytes, whatever the stalled
  // server does.
  std::atomic<bool> cancel{true};
  context.cancel = &cancel;
  EXPECT_EQ(download(PACKAGE_PATH), DownloadResult::CANCELLED);
  EXPECT_TRUE(package.empty());
}

TEST(PackageContents, Md5IsComparedWithoutRegardToCase) {
  const std::string package = "the package";
  std::wstring md5;
  ASSERT_TRUE(base::md5Hex(package.data(), package.size(), md5));
  std::wstring upper = md5;
  // An upper-case copy of the hex text; both spellings must match.
  for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
  std::wstring reason;
  EXPECT_TRUE(updater::packageMatchesMd5(package, md5, reason));
  EXPECT_TRUE(updater::packageMatchesMd5(package, upper, reason));
  // One byte more changes the MD5; the reason must then contain the expected value that was passed
  // in.
  EXPECT_FALSE(updater::packageMatchesMd5(package + "!", md5, reason));
  EXPECT_NE(reason.find(md5), std::wstring::npos) << reason;
}

// Only passed to takeOnlyEntry; nothing here creates or reads this folder.
const wchar_t CLIENT_FOLDER[] = L"C:\\Program Files\\Drelk";

TEST(PackageContents, TheOneEntryBecomesTheProgramWhetherDeflatedOrStored) {
  const std::string program = bytesOfSize(70000);
  // One deflated entry at the top level and one stored entry under a subfolder; both must give the
  // same bytes, so a folder part in the name is accepted.
  for (const support::ZipEntry& entry :
       {support::ZipEntry("DrelkVpn.exe", program), support::storedEntry("new/DrelkVpn.exe", program)}) {
    std::string taken;
    std::wstring reason;
    // A cap of 100000 leaves room for the 70000-byte program.
    ASSERT_TRUE(updater::takeOnlyEntry(support::buildZip({entry}), CLIENT_FOLDER, 100000, taken, reason))
        << reason;
    EXPECT_TRUE(taken == program);
  }
}

TEST(PackageContents, AnEmptyEntryGivesAnEmptyProgram) {
  // Starts non-empty, so the test shows the output is replaced rather than left as it was.
  std::string taken = "left over";
  std::wstring reason;
  ASSERT_TRUE(updater::takeOnlyEntry(support::buildZip({{"DrelkVpn.exe", ""}}), CLIENT_FOLDER, 100000,
                                     taken, reason))
      << reason;
  EXPECT_TRUE(taken.empty());
}

struct RefusedPackage {
  const char* label;
  std::string package;
  const wchar_t* reasonPart;
};

void PrintTo(const RefusedPackage& c, std::ostream* os) { *os << c.label; }

class PackageContentsRefused : public ::testing::TestWithParam<RefusedPackage> {};

TEST_P(PackageContentsRefused, NoProgramComesOut) {
  std::string taken;
  std::wstring reason;
  // The same 100000 cap as above, so AboveTheCap's 100001 bytes are one over.
  EXPECT_FALSE(updater::takeOnlyEntry(GetParam().package, CLIENT_FOLDER, 100000, taken, reason));
  // Nothing of a refused entry may be left in taken.
  EXPECT_TRUE(taken.empty());
  EXPECT_NE(reason.find(GetParam().reasonPart), std::wstring::npos) << reason;
}

// The declared size is right and the CRC is off only in its lowest bit, so only the CRC check can
// refuse this entry.
support::ZipEntry lyingEntry() {
  support::ZipEntry entry = support::storedEntry("DrelkVpn.exe", bytesOfSize(1000));
  entry.raw = true;
  entry.declaredSize = 1000;
  entry.declaredCrc = support::crcOf(bytesOfSize(1000)) ^ 1;
  return entry;
}

// Names that climb with either slash, carry a drive, or start at the root are all refused as
// unsafe; an archive with no entries counts as not an archive; the folder entry has a trailing
// slash and the folder attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageContentsRefused,
    ::testing::Values(
        RefusedPackage{"NotAnArchive", "MZ this is a program, not an archive", L"not a ZIP archive"},
        RefusedPackage{"TwoEntries", support::buildZip({{"DrelkVpn.exe", "a"}, {"readme.txt", "b"}}),
                       L"holds 2 entries"},
        RefusedPackage{"EmptyArchive", support::buildZip({}), L"not a ZIP archive"},
        RefusedPackage{"ClimbingName", support::buildZip({{"..\\x", "program"}}), L"unsafe name"},
        RefusedPackage{"ClimbingSlashName", support::buildZip({{"../../x.exe", "program"}}),
                       L"unsafe name"},
        RefusedPackage{"DriveName", support::buildZip({{"C:x.exe", "program"}}), L"unsafe name"},
        RefusedPackage{"RootedName", support::buildZip({{"\\Windows\\x.exe", "program"}}), L"unsafe name"},
        RefusedPackage{"Folder", support::buildZip({{"DrelkVpn/", "", 0x10}}), L"is a folder"},
        RefusedPackage{"AboveTheCap", support::buildZip({{"DrelkVpn.exe", bytesOfSize(100001)}}),
                       L"above the cap"},
        RefusedPackage{"WrongCrc", support::buildZip({lyingEntry()}), L"extracting the program failed"}));

}  // namespace
