// The updater's command line as the client builds it and update.exe reads it, the files
// it writes beside the client, and the percentages of its two bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "updater/portable/ClientFileNames.h"
#include "updater/portable/UpdateProgress.h"
#include "updater/portable/UpdaterArgs.h"

namespace {

using updater::ArgsFault;

const std::wstring URL = L"http://127.0.0.1:18080/files/update.zip";
const std::wstring TARGET = L"C:\\Program Files\\Drelk\\DrelkVpn.exe";
const std::wstring MD5 = L"0123456789abcdef0123456789ABCDEF";
const std::wstring NAME = L"DrelkVpn.exe";

std::wstring line(const std::wstring& url, const std::wstring& target, const std::wstring& md5,
                  const std::wstring& name) {
  return url + L"," + target + L"," + md5 + L"," + name;
}

// The staged and backup paths append ".new" and ".old" to the whole target path; the ".exe"
// extension stays in front of the suffix.
TEST(UpdaterArgs, FourFieldsAreReadAsTheClientJoinedThem) {
  const updater::ParsedArgs parsed = updater::parseUpdaterArgs(line(URL, TARGET, MD5, NAME));
  ASSERT_EQ(parsed.fault, ArgsFault::NONE);
  EXPECT_EQ(parsed.args.downloadUrl, URL);
  EXPECT_EQ(parsed.args.targetPath, TARGET);
  EXPECT_EQ(parsed.args.expectedMd5, MD5);
  EXPECT_EQ(parsed.args.programFileName, NAME);
  EXPECT_EQ(updater::stagedProgramPath(parsed.args), L"C:\\Program Files\\Drelk\\DrelkVpn.exe.new");
  EXPECT_EQ(updater::backupProgramPath(parsed.args), L"C:\\Program Files\\Drelk\\DrelkVpn.exe.old");
}

// The scheme, the drive letter and the ".exe" extension are matched without regard to case, so
// each of these fields passes here.
TEST(UpdaterArgs, SchemeDriveAndExtensionMayComeInAnyCase) {
  const updater::ParsedArgs parsed =
      updater::parseUpdaterArgs(line(L"HTTPS://127.0.0.1/u.zip", L"d:\\DRELK\\DRELKVPN.EXE", MD5, NAME));
  EXPECT_EQ(parsed.fault, ArgsFault::NONE);
}

// One refused line and the fault the parser must report for it; the label exists only for PrintTo.
struct RefusedCase {
  const char* label;
  std::wstring line;
  ArgsFault fault;
};

// gtest finds PrintTo by argument lookup and prints only the label, so a failing case shows its
// name instead of a wide string of thousands of characters.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class UpdaterArgsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(UpdaterArgsRefused, LineIsRefusedForItsReason) {
  EXPECT_EQ(updater::parseUpdaterArgs(GetParam().line).fault, GetParam().fault);
}

// The refusal reason depends on where the split lands. In CommaInUrlShiftsTheFields the split
// makes C:\Windows\System32\x.exe the target, which passes the target checks, and puts the real
// target in the MD5 slot, so the fault is BAD_MD5. With a forged MD5 every shifted field passes
// until the name, which then holds TARGET,MD5,NAME with commas. UrlTooLong is 17 + 2070 = 2087
// characters. TargetTooLongForItsBackup is 3 + 250 + 4 = 257 characters, so its ".old" path would
// be 261.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterArgsRefused,
    ::testing::Values(
        RefusedCase{"Empty", L"", ArgsFault::EMPTY},
        RefusedCase{"ThreeFields", URL + L"," + TARGET + L"," + MD5, ArgsFault::TOO_FEW_FIELDS},
        // The service put a comma in its URL to name another file to replace: the rest
        // then holds commas, which no program name may.
        RefusedCase{"CommaInUrlShiftsTheFields",
                    line(URL + L",C:\\Windows\\System32\\x.exe", TARGET, MD5, NAME),
                    ArgsFault::BAD_MD5},
        RefusedCase{"CommaInUrlWithAForgedMd5",
                    line(URL + L",C:\\Windows\\x.exe," + MD5, TARGET, MD5, NAME),
                    ArgsFault::BAD_PROGRAM_NAME},
        RefusedCase{"CommaInMd5", line(URL, TARGET, L"0123,C:\\x.exe", NAME), ArgsFault::BAD_MD5},
        RefusedCase{"UrlTooLong", line(L"http://127.0.0.1/" + std::wstring(2070, L'a'), TARGET, MD5, NAME),
                    ArgsFault::FIELD_TOO_LONG},
        RefusedCase{"FileUrl", line(L"file:///C:/update.zip", TARGET, MD5, NAME), ArgsFault::BAD_URL},
        RefusedCase{"UrlWithBlank", line(L"http://127.0.0.1/a b.zip", TARGET, MD5, NAME),
                    ArgsFault::BAD_URL},
        RefusedCase{"RelativeTarget", line(URL, L"Drelk\\DrelkVpn.exe", MD5, NAME), ArgsFault::BAD_TARGET},
        RefusedCase{"NetworkTarget", line(URL, L"\\\\host\\share\\DrelkVpn.exe", MD5, NAME),
                    ArgsFault::BAD_TARGET},
        RefusedCase{"TargetClimbsOut", line(URL, L"C:\\Drelk\\..\\Windows\\x.exe", MD5, NAME),
                    ArgsFault::BAD_TARGET},
        RefusedCase{"TargetStream", line(URL, L"C:\\Drelk\\DrelkVpn.exe:x.exe", MD5, NAME),
                    ArgsFault::BAD_TARGET},
        RefusedCase{"TargetNotAProgram", line(URL, L"C:\\Drelk\\settings.ini", MD5, NAME),
                    ArgsFault::BAD_TARGET},
        RefusedCase{"TargetTooLongForItsBackup",
                    line(URL, L"C:\\" + std::wstring(250, L'd') + L".exe", MD5, NAME), ArgsFault::BAD_TARGET},
        RefusedCase{"Md5TooShort", line(URL, TARGET, L"0123456789abcdef", NAME), ArgsFault::BAD_MD5},
        RefusedCase{"Md5NotHex", line(URL, TARGET, std::wstring(32, L'g'), NAME), ArgsFault::BAD_MD5},
        RefusedCase{"NameWithFolder", line(URL, TARGET, MD5, L"..\\DrelkVpn.exe"),
                    ArgsFault::BAD_PROGRAM_NAME},
        RefusedCase{"NameDots", line(URL, TARGET, MD5, L".."), ArgsFault::BAD_PROGRAM_NAME},
        RefusedCase{"NameEmpty", line(URL, TARGET, MD5, L""), ArgsFault::BAD_PROGRAM_NAME}));

// The fault starts as EMPTY, so finding NONE afterwards shows that a successful format writes the
// out-parameter.
TEST(UpdaterArgs, ClientFormatsOnlyWhatTheUpdaterReadsBackTheSame) {
  ArgsFault fault = ArgsFault::EMPTY;
  const std::optional<std::wstring> formatted = updater::formatUpdaterArgs({URL, TARGET, MD5, NAME}, &fault);
  ASSERT_TRUE(formatted.has_value());
  EXPECT_EQ(*formatted, line(URL, TARGET, MD5, NAME));
  EXPECT_EQ(fault, ArgsFault::NONE);
  struct Case {
    updater::UpdaterArgs args;
    ArgsFault fault;
  };
  const Case refused[] = {
      {{URL + L",x", TARGET, MD5, NAME}, ArgsFault::BAD_TARGET},
      {{URL, TARGET, MD5 + L",", NAME}, ArgsFault::BAD_PROGRAM_NAME},
      {{L"", TARGET, MD5, NAME}, ArgsFault::BAD_URL},
      // The comma ends the client's path early.
      {{URL, L"C:\\Smith, John\\DrelkVpn.exe", MD5, NAME}, ArgsFault::BAD_TARGET},
  };
  // Each fault is the one the parser gives for the joined line. For example, URL",x" makes "x" the
  // target, which is relative, and an MD5 ending in a comma leaves ",NAME" as the name.
  for (const Case& c : refused) {
    // The URL and the target name the failing case, because they are the fields that differ
    // between the cases.
    SCOPED_TRACE(testing::Message() << c.args.downloadUrl << " " << c.args.targetPath);
    EXPECT_FALSE(updater::formatUpdaterArgs(c.args, &fault).has_value());
    EXPECT_EQ(fault, c.fault);
  }
}

// targetPathForLine asks the callback for a short form only when the path holds a comma. It
// refuses, giving nullopt, when the answer is empty or still holds a comma. The last rule covers a
// volume without 8.3 names, which returns the path unchanged.
TEST(UpdaterArgs, ClientPathWithACommaGoesInItsShortForm) {
  struct Case {
    const char* label;
    std::wstring program;
    std::wstring shortForm;  // what the system gives
    std::optional<std::wstring> target;
  };
  const std::wstring inCommaFolder = L"C:\\Users\\Smith, John\\Drelk\\DrelkVpn.exe";
  const Case cases[] = {
      {"no comma: the path as it is", TARGET, L"C:\\PROGRA~1\\Drelk\\DrelkVpn.exe", TARGET},
      {"comma: the short form", inCommaFolder, L"C:\\Users\\SMITH~1\\Drelk\\DrelkVpn.exe",
       L"C:\\Users\\SMITH~1\\Drelk\\DrelkVpn.exe"},
      {"comma in the name", L"C:\\Drelk\\Drelk,Vpn.exe", L"C:\\Drelk\\DRELK~1.EXE", L"C:\\Drelk\\DRELK~1.EXE"},
      {"no 8.3 names on the volume", inCommaFolder, inCommaFolder, std::nullopt},
      {"a short form that keeps a comma", inCommaFolder, L"C:\\Users\\Smith, John\\Drelk\\DRELKV~1.EXE",
       std::nullopt},
      {"no short form at all", inCommaFolder, L"", std::nullopt},
  };
  for (const Case& c : cases) {
    bool asked = false;
    const std::optional<std::wstring> target =
        updater::targetPathForLine(c.program, [&](const std::wstring& path) {
          asked = true;
          EXPECT_EQ(path, c.program) << c.label;
          return c.shortForm;
        });
    EXPECT_EQ(target, c.target) << c.label;
    // A path without a comma must go through without asking the system at all.
    EXPECT_EQ(asked, c.program.find(L',') != std::wstring::npos) << c.label;
    if (target) {
      // Every accepted target must also pass the formatter, so a short form that reaches the line
      // cannot be refused later.
      EXPECT_TRUE(updater::formatUpdaterArgs({URL, *target, MD5, NAME}).has_value()) << c.label;
    }
  }
}

// Backslashes and forward slashes may be mixed in the target. The staged and backup names are
// still built by appending to the full path, never by rebuilding the folder.
TEST(ClientFileNames, NewProgramIsStagedBesideTheClientWhateverTheSeparator) {
  struct Case {
    std::wstring target;
    std::wstring staged;
  };
  const Case cases[] = {
      {L"C:\\Drelk\\DrelkVpn.exe", L"C:\\Drelk\\DrelkVpn.exe.new"},
      {L"C:\\Drelk\\bin/DrelkVpn.exe", L"C:\\Drelk\\bin/DrelkVpn.exe.new"},
      {L"C:\\Drelk/bin\\DrelkVpn.exe", L"C:\\Drelk/bin\\DrelkVpn.exe.new"},
      {L"C:\\Drelk/bin/DrelkVpn.exe", L"C:\\Drelk/bin/DrelkVpn.exe.new"},
      {L"C:\\DrelkVpn.exe", L"C:\\DrelkVpn.exe.new"},
  };
  for (const Case& c : cases) {
    const updater::ParsedArgs parsed = updater::parseUpdaterArgs(line(URL, c.target, MD5, NAME));
    ASSERT_EQ(parsed.fault, ArgsFault::NONE) << c.target;
    EXPECT_EQ(updater::stagedProgramPath(parsed.args), c.staged);
    EXPECT_EQ(updater::backupProgramPath(parsed.args), c.target + L".old");
  }
}

// Both bars truncate, and total is taken from the bytes, not from the download bar. For example,
// at 6144 bytes download is 614400/10000 = 61 and total is 552960/10000 = 55, whereas 90% of 61
// would give 54. The fifth piece is clamped to 10000, so the bars end at 100 and 90.
TEST(UpdateProgress, DownloadIsNinetyPerCentOfTheWhole) {
  // 10000 bytes read in pieces of 2048.
  const int totals[] = {18, 36, 55, 73, 90};
  const int downloads[] = {20, 40, 61, 81, 100};
  uint64_t received = 0;
  for (int i = 0; i < 5; ++i) {
    received = std::min<uint64_t>(received + 2048, 10000);
    const updater::ProgressPercents p = updater::downloadProgress(received, 10000);
    EXPECT_EQ(p.total, totals[i]) << received;
    EXPECT_EQ(p.download, downloads[i]) << received;
  }
  // The last ten points of the total bar come only once the program is written.
  EXPECT_EQ(updater::PROGRAM_WRITTEN_PROGRESS.total, 100);
}

// A zero length gives 0 on both bars instead of a division. Bytes beyond the length are capped at
// 100 for download and 90 for total.
TEST(UpdateProgress, UnknownOrZeroLengthNeverDivides) {
  EXPECT_EQ(updater::downloadProgress(500, 0).download, 0);
  EXPECT_EQ(updater::downloadProgress(0, 0).total, 0);
  EXPECT_EQ(updater::downloadProgress(20000, 10000).download, 100);
  EXPECT_EQ(updater::downloadProgress(20000, 10000).total, 90);
}

}  // namespace
