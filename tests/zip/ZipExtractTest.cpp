// Extraction to files and handles: where files and folders land, what they carry, and
// that a failed or hostile extraction changes nothing outside what it may write.
#include <gtest/gtest.h>

#include "tests/support/ZipWriter.h"
#include "base/Files.h"
#include "tests/support/AsciiText.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ZipReading.h"

using namespace zip;

namespace {

using namespace support;

int32_t extractTo(ZipHandle* zip, int32_t index, const std::wstring& target) {
  // In file mode the target path goes in the buffer argument and the size is unused, so 0 is
  // passed.
  return ZipExtractEntry(zip, index, const_cast<wchar_t*>(target.c_str()), 0, ZIP_MODE_FILE);
}

std::string contentOf(const std::wstring& path) {
  // The marker never equals real content, so a missing file fails any content check.
  return base::pathExists(path) ? readBytes(path) : std::string("<missing>");
}

// A relative target resolves against the folder that was current when the archive was opened, not
// at extraction time, and its missing intermediate folders are made.
TEST(ZipExtract, RelativeTargetsGoBelowTheFolderCurrentAtOpen) {
  TempFolder openFolder, laterFolder;
  const std::string zip = buildZip({{"pac/all.pac", "function FindProxyForURL() {}"}});
  ZipHandlePtr archive;
  {
    CurrentFolder current(openFolder.path());
    // Opened inside this scope so that the current folder is switched back before extraction.
    archive = openMemory(zip);
  }
  ASSERT_TRUE(archive);
  CurrentFolder current(laterFolder.path());
  EXPECT_EQ(extractTo(archive.get(), 0, L"outer\\inner\\all.pac"), ZIP_OK);
  EXPECT_EQ(contentOf(openFolder / L"outer\\inner\\all.pac"), "function FindProxyForURL() {}");
  EXPECT_TRUE(listTree(laterFolder.path()).empty());
}

TEST(ZipExtract, AbsoluteTargetNeedsAnExistingFolder) {
  TempFolder folder;
  MemoryZip archive(buildZip({{"a.txt", "a"}}));
  ASSERT_TRUE(archive);
  // For an absolute target the missing folder is not made, and the failure leaves the folder
  // empty.
  EXPECT_EQ(extractTo(archive.get(), 0, folder / L"missing\\a.txt"), ZIP_ERR_FILE);
  EXPECT_TRUE(listTree(folder.path()).empty());
  EXPECT_EQ(extractTo(archive.get(), 0, folder / L"a.txt"), ZIP_OK);
  EXPECT_EQ(contentOf(folder / L"a.txt"), "a");
}

TEST(ZipExtract, FolderEntriesMakeTheirFolderAndIgnoreTheTarget) {
  TempFolder folder;
  CurrentFolder current(folder.path());
  MemoryZip archive(buildZip({{"lang/zh/", "", 0x10}, {"../escape/", "", 0x10}}));
  ASSERT_TRUE(archive);
  // Folder entries make their own folders. The final tree shows that no "ignored.txt" is created
  // for either entry.
  EXPECT_EQ(extractTo(archive.get(), 0, L"ignored.txt"), ZIP_OK);
  EXPECT_EQ(extractTo(archive.get(), 1, L"ignored.txt"), ZIP_OK);
  HANDLE file = CreateFileW((folder / L"handle.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // In handle mode a folder entry writes nothing, so the file stays at 0 bytes.
  EXPECT_EQ(ZipExtractEntry(archive.get(), 0, file, 0, ZIP_MODE_HANDLE), ZIP_OK);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  CloseHandle(file);
  EXPECT_EQ(listTree(folder.path()), (std::vector<std::wstring>{L"handle.bin", L"lang\\", L"lang\\zh\\"}));
}

TEST(ZipExtract, HandleTargetTakesTheDataAtItsPositionAndStaysOpen) {
  TempFolder folder;
  MemoryZip archive(buildZip({{"DrelkIP.exe", std::string(40000, 'p')}}));
  ASSERT_TRUE(archive);
  HANDLE file = CreateFileW((folder / L"out.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  // The entry's data must land after these 4 bytes, at the handle's current position.
  WriteFile(file, "HEAD", 4, &written, nullptr);
  EXPECT_EQ(ZipExtractEntry(archive.get(), 0, file, 0, ZIP_MODE_HANDLE), ZIP_OK);
  // Writing after the extraction succeeds only if the handle was left open and positioned after
  // the data.
  EXPECT_TRUE(WriteFile(file, "TAIL", 4, &written, nullptr));
  CloseHandle(file);
  EXPECT_EQ(contentOf(folder / L"out.bin"), "HEAD" + std::string(40000, 'p') + "TAIL");
  EXPECT_EQ(ZipExtractEntry(archive.get(), 0, INVALID_HANDLE_VALUE, 0, ZIP_MODE_HANDLE), ZIP_ERR_FILE);
}

TEST(ZipExtract, FilesTakeTheEntrysAttributesAndTimes) {
  TempFolder folder;
  const int32_t modified = 1600000000;
  ZipEntry windowsMade{"DrelkMonitor.exe", "monitor"};
  windowsMade.localExtra = extendedTimestamp(1, {modified});
  MemoryZip archive(buildZip({windowsMade, {"unix.txt", "u", 0x81A40000}}));
  ASSERT_TRUE(archive);
  const std::wstring target = folder / L"DrelkMonitor.exe";

  ASSERT_EQ(extractTo(archive.get(), 0, target), ZIP_OK);
  // The entry made with external attributes of 0 is expected to come out read-only, while the
  // entry with unix attributes below is not.
  EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data));
  ZipEntryInfo info;
  ASSERT_EQ(ZipGetEntry(archive.get(), 0, &info), ZIP_OK);
  // The file's write time must match the time the reader describes, here taken from the UT record.
  EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &info.writeTime), 0);

  // A read-only file from an earlier extraction is replaced only once its owner clears it.
  EXPECT_EQ(extractTo(archive.get(), 0, target), ZIP_ERR_FILE);
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(extractTo(archive.get(), 0, target), ZIP_OK);

  ASSERT_EQ(extractTo(archive.get(), 1, folder / L"unix.txt"), ZIP_OK);
  EXPECT_EQ(GetFileAttributesW((folder / L"unix.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(listTree(folder.path()), (std::vector<std::wstring>{L"DrelkMonitor.exe", L"unix.txt"}));
}

TEST(ZipExtract, BrokenEntryFailsAndLeavesTheOldTargetAlone) {
  const std::string text = "route 10.0.0.0 255.0.0.0\r\nroute 172.16.0.0 255.240.0.0\r\n";
  // XOR with 0x55 always changes the byte, so each patched archive differs from the one it was
  // made from.
  auto flipped = [](const std::string& zip, size_t at) {
    return patched(zip, at, std::string(1, static_cast<char>(zip[at] ^ 0x55)));
  };
  ZipEntry shortStream{"route.txt", deflateRaw(text)};
  shortStream.raw = true;
  // The deflate stream ends 10 bytes before the size it declares, with a correct CRC.
  shortStream.declaredSize = static_cast<uint32_t>(text.size() + 10);
  shortStream.declaredCrc = crcOf(text);
  ZipEntry wrongCrc = shortStream;
  wrongCrc.declaredSize = static_cast<uint32_t>(text.size());
  // Correct size and data, but a CRC one bit off.
  wrongCrc.declaredCrc = crcOf(text) ^ 1;
  const std::string storedZip = buildZip({storedEntry("route.txt", text)});
  const std::string deflatedZip = buildZip({{"route.txt", text}});
  struct Case {
    const char* what;
    std::string zip;
  } cases[] = {
      {"stored data with a flipped byte", flipped(storedZip, dataOffset(storedZip, 0) + 7)},
      {"deflated data with a flipped byte", flipped(deflatedZip, dataOffset(deflatedZip, 0) + 5)},
      {"data ending before its declared size", buildZip({shortStream})},
      {"wrong CRC", buildZip({wrongCrc})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    EXPECT_TRUE(writeBytes(folder / L"route.txt", "old routes"));
    ZipHandlePtr archive = openMemory(c.zip);
    ASSERT_TRUE(archive);
    // Every kind of corruption fails with ZIP_ERR_WRITE, and the existing file keeps its old
    // bytes.
    EXPECT_EQ(extractTo(archive.get(), 0, folder / L"route.txt"), ZIP_ERR_WRITE);
    EXPECT_EQ(contentOf(folder / L"route.txt"), "old routes");
    EXPECT_EQ(extractTo(archive.get(), 0, folder / L"new.txt"), ZIP_ERR_WRITE);
    // A failed extraction to a new name leaves no file behind at all.
    EXPECT_EQ(listTree(folder.path()), std::vector<std::wstring>{L"route.txt"});
  }
}

TEST(ZipExtract, HostileNamesWriteNothingOutsideTheTarget) {
  const std::vector<std::string> names = {"/abs.txt",      "\\abs2.txt",        "C:/drive.txt",
                                          "..\\up.txt",    "a/../../x.txt",     "ok/../../../y.txt",
                                          std::string(300, 'L'), "good/inside.txt"};
  std::vector<ZipEntry> entries;
  for (const std::string& name : names) entries.push_back({name, "payload " + name.substr(0, 20), 0x81A40000});
  const std::string zip = buildZip(entries);

  // Deep enough that every climb out of the target still lands inside the sandbox.
  TempFolder sandbox;
  // The target sits two folders below the sandbox, so that climbing out of it still stays inside
  // the sandbox.
  const std::wstring target = sandbox / L"one\\two\\target";
  ZipEnsureDirectory((sandbox.path() + L"\\").c_str(), L"one\\two\\target");
  CurrentFolder current(target);
  ZipHandlePtr archive = openMemory(zip);
  ASSERT_TRUE(archive);
  ZipEntryInfo info;
  // Index -1 reports the entry count in info.index.
  ASSERT_EQ(ZipGetEntry(archive.get(), -1, &info), ZIP_OK);
  const int32_t count = info.index;
  for (int32_t i = 0; i < count; ++i) {
    ASSERT_EQ(ZipGetEntry(archive.get(), i, &info), ZIP_OK);
    const std::wstring name = info.name;
    SCOPED_TRACE(narrow(name.substr(0, 30)));
    // Gets the length of the root that names are joined to (the target plus its backslash). Only
    // the last name, "good/inside.txt", is expected to pass.
    const bool safe = zip::isSafeEntryName(name, target.size() + 1);
    EXPECT_EQ(safe, i == count - 1);
    // A caller joins only names that pass the check, and makes their folders.
    if (safe) {
      const std::wstring root = target + L"\\";
      ZipEnsureDirectory(root.c_str(), name.substr(0, name.find_last_of(L"/\\")).c_str());
      EXPECT_EQ(extractTo(archive.get(), i, root + name), ZIP_OK);
    }
    // The reader makes the same check of relative targets itself.
    const bool relative = name[0] != L'/' && name[0] != L'\\' && name[1] != L':';
    if (relative) {
      // The current folder is the target, so a relative extraction of a safe name writes the same
      // file as the joined extraction above and replaces it. Every unsafe relative name fails with
      // ZIP_ERR_FILE.
      EXPECT_EQ(extractTo(archive.get(), i, name), safe ? ZIP_OK : ZIP_ERR_FILE);
    }
  }
  // Only the target's own folders and the one safe file exist anywhere in the sandbox.
  EXPECT_EQ(listTree(sandbox.path()),
            (std::vector<std::wstring>{L"one\\", L"one\\two\\", L"one\\two\\target\\", L"one\\two\\target\\good\\",
                                       L"one\\two\\target\\good\\inside.txt"}));
}

}  // namespace
