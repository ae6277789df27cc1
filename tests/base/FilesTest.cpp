// The file helpers: folder removal that never follows a link out of the folder and stops
// at a depth bound, whole-file reads that tell a missing file from an unreadable one,
// whole-file writes and replacement, the module's path, short paths and the resource loader.
#include "base/Files.h"

#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/HandleOwner.h"
#include "tests/support/TestFiles.h"

namespace {

using support::TempFolder;

// A junction (mount point) as FSCTL_SET_REPARSE_POINT takes it: the target as an NT path
// and as printed.
bool makeJunction(const std::wstring& link, const std::wstring& target) {
  // The junction is set on a new empty folder; OPEN_REPARSE_POINT with BACKUP_SEMANTICS opens that
  // folder itself for the FSCTL.
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  base::UniqueHandle folder(CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
  if (!folder) return false;
  const std::wstring substitute = L"\\??\\" + target;
  const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
  const size_t printBytes = target.size() * sizeof(wchar_t);
  // The reparse header is a 4-byte tag, a 2-byte data length and 2 reserved bytes. The mount point
  // header is four WORDs giving the offsets and lengths of the two names. Each name is followed by
  // a 2-byte NUL that the zero-filled vector already holds.
  constexpr size_t HEADER_BYTES = 8, MOUNT_POINT_HEADER_BYTES = 8;
  std::vector<BYTE> buffer(HEADER_BYTES + MOUNT_POINT_HEADER_BYTES + substituteBytes + 2 + printBytes + 2);
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  // The data length leaves out the 8-byte header. E.g. for target "C:\\t" (4 characters) the
  // substitute takes 16 bytes and the print name 8, so the buffer is 8+8+16+2+8+2 = 44 and the
  // data length 36.
  const WORD dataBytes = static_cast<WORD>(buffer.size() - HEADER_BYTES);
  // Offsets and lengths are in bytes, lengths without the NULs: for that example {0, 16, 18, 8},
  // with the print name starting after the substitute's NUL.
  const WORD offsets[4] = {0, static_cast<WORD>(substituteBytes), static_cast<WORD>(substituteBytes + 2),
                           static_cast<WORD>(printBytes)};
  memcpy(&buffer[0], &tag, sizeof tag);
  memcpy(&buffer[4], &dataBytes, sizeof dataBytes);
  memcpy(&buffer[HEADER_BYTES], offsets, sizeof offsets);
  memcpy(&buffer[HEADER_BYTES + MOUNT_POINT_HEADER_BYTES], substitute.data(), substituteBytes);
  memcpy(&buffer[HEADER_BYTES + MOUNT_POINT_HEADER_BYTES + substituteBytes + 2], target.data(), printBytes);
  DWORD returned = 0;
  return DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                         static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr) != 0;
}

// A directory symbolic link, through the function Vista added (looked up: XP has none).
bool makeFolderSymbolicLink(const std::wstring& link, const std::wstring& target) {
  using CreateLinkFunction = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
  // The directory flag of CreateSymbolicLinkW; without it the call would make a file link.
  constexpr DWORD SYMBOLIC_LINK_TO_FOLDER = 1;
  // Looked up at run time so the test program still loads where kernel32 lacks the export; a null
  // pointer makes the function return false.
  const auto create = reinterpret_cast<CreateLinkFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
  return create && create(link.c_str(), target.c_str(), SYMBOLIC_LINK_TO_FOLDER);
}

// A link to `target` at `link` that the system really made (a stub's "success" that left
// no reparse point does not count).
bool makeFolderLink(const std::wstring& link, const std::wstring& target) {
  const auto isLink = [&] {
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  };
  // A failed junction can leave the empty folder that makeJunction created; it is removed so the
  // symbolic link can take the same name.
  if (makeJunction(link, target) && isLink()) return true;
  RemoveDirectoryW(link.c_str());
  return makeFolderSymbolicLink(link, target) && isLink();
}

TEST(RemoveFolderTree, JunctionInsideIsRemovedAsALinkAndItsTargetKept) {
  TempFolder root;
  const std::wstring target = root / L"target";
  const std::wstring removed = root / L"removed";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  ASSERT_TRUE(support::writeBytes(target + L"\\keep.txt", "kept"));
  ASSERT_TRUE(CreateDirectoryW(removed.c_str(), nullptr));
  // Both kinds of link are tried; the test is skipped, not failed, where the system makes neither.
  if (!makeFolderLink(removed + L"\\link", target)) {
    GTEST_SKIP() << "this system makes no junction or folder link (Wine 8 answers "
                    "FSCTL_SET_REPARSE_POINT with ERROR_NOT_SUPPORTED and stubs "
                    "CreateSymbolicLinkW); LinkInsideIsNeverEntered checks the rule";
  }
  // Removal takes out the link itself, so the target's file must still read "kept".
  EXPECT_TRUE(base::removeFolderTree(removed));
  EXPECT_FALSE(base::pathExists(removed));
  EXPECT_EQ(support::readBytes(target + L"\\keep.txt"), "kept");
}

// A file system in memory that records what removal asks of it.
class RecordedFolders : public base::IFolderCalls {
 public:
  // Seeds the fake tree; every path is a full-path key, files and folders alike.
  void add(const std::wstring& path, DWORD attributes) { attributes_[path] = attributes; }

  // An unknown path answers like GetFileAttributesW does for a missing one, which is how the tests
  // see what was removed.
  DWORD attributes(const std::wstring& path) override {
    const auto found = attributes_.find(path);
    return found == attributes_.end() ? INVALID_FILE_ATTRIBUTES : found->second;
  }
  // Records each folder that removal lists, so a test can prove a link was never entered.
  std::vector<Entry> entries(const std::wstring& folder) override {
    listed.insert(folder);
    return childrenOf(folder);
  }
  void setAttributes(const std::wstring& path, DWORD attributes) override { attributes_[path] = attributes; }
  void deleteFile(const std::wstring& path) override {
    // A read-only file stays, as DeleteFileW leaves one, so removal must clear the attribute
    // through setAttributes first.
    if (attributes(path) & FILE_ATTRIBUTE_READONLY) return;
    attributes_.erase(path);
  }
  // A link goes whatever its target holds; a folder only when it is empty.
  void removeFolder(const std::wstring& path) override {
    // A link goes even with entries under it, leaving them in the map, the way a real target is
    // left intact.
    if (!(attributes(path) & FILE_ATTRIBUTE_REPARSE_POINT) && !childrenOf(path).empty()) return;
    attributes_.erase(path);
  }

  std::set<std::wstring> listed;  // the folders whose entries were asked for

 private:
  // Only direct children are listed: the path must start with the folder plus a backslash and hold
  // no further backslash. For "C:\\work", "C:\\work\\pac" gives the entry "pac", while
  // "C:\\work\\pac\\all.pac" is not listed.
  std::vector<Entry> childrenOf(const std::wstring& folder) const {
    std::vector<Entry> found;
    for (const auto& item : attributes_) {
      const std::wstring& path = item.first;
      if (path.size() > folder.size() + 1 && path.compare(0, folder.size() + 1, folder + L"\\") == 0 &&
          path.find(L'\\', folder.size() + 1) == std::wstring::npos)
        found.push_back(Entry{path.substr(folder.size() + 1), item.second});
    }
    return found;
  }

  // Ordered by path, so entries come out sorted.
  std::map<std::wstring, DWORD> attributes_;
};

constexpr DWORD FOLDER = FILE_ATTRIBUTE_DIRECTORY;
// A folder junction or symbolic link shows both attributes.
constexpr DWORD LINK = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

TEST(RemoveFolderTree, LinkInsideIsNeverEntered) {
  // What a junction to a folder outside looks like: its entries are the target's.
  RecordedFolders folders;
  folders.add(L"C:\\work", FOLDER);
  folders.add(L"C:\\work\\pac", FOLDER);
  folders.add(L"C:\\work\\pac\\all.pac", FILE_ATTRIBUTE_NORMAL);
  folders.add(L"C:\\work\\outside", LINK);
  folders.add(L"C:\\work\\outside\\precious.txt", FILE_ATTRIBUTE_NORMAL);
  // pac and its file go and outside is removed as a link. precious.txt is then no direct child of
  // C:\\work, so the folder is empty and goes too.
  EXPECT_TRUE(base::removeFolderTree(L"C:\\work", folders));
  EXPECT_EQ(folders.attributes(L"C:\\work"), INVALID_FILE_ATTRIBUTES);
  // outside was never listed, so nothing behind it was touched.
  EXPECT_EQ(folders.listed.count(L"C:\\work\\outside"), 0u);
  EXPECT_NE(folders.attributes(L"C:\\work\\outside\\precious.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST(RemoveFolderTree, FolderThatIsALinkIsRemovedAsALink) {
  RecordedFolders folders;
  folders.add(L"C:\\link", LINK);
  folders.add(L"C:\\link\\precious.txt", FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(base::removeFolderTree(L"C:\\link", folders));
  // The root itself is a link, so it is removed without being listed.
  EXPECT_TRUE(folders.listed.empty());
  EXPECT_NE(folders.attributes(L"C:\\link\\precious.txt"), INVALID_FILE_ATTRIBUTES);
}

// Folders d\d\...\d, `depth` of them below root, with a file in the deepest.
std::wstring makeChain(const std::wstring& root, int depth) {
  // Depth 2 makes root\\d\\d\\deep.txt; any failed step gives an empty path, which the callers
  // assert against.
  std::wstring path = root;
  for (int i = 0; i < depth; ++i) {
    path += L"\\d";
    if (!CreateDirectoryW(path.c_str(), nullptr)) return std::wstring();
  }
  const std::wstring file = path + L"\\deep.txt";
  return support::writeBytes(file, "deep") ? file : std::wstring();
}

TEST(RemoveFolderTree, RemovesATreeDownToTheDepthBound) {
  TempFolder root;
  const std::wstring tree = root / L"tree";
  ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
  // Exactly REMOVE_FOLDER_MAX_DEPTH levels below the root are still removed whole.
  ASSERT_FALSE(makeChain(tree, base::REMOVE_FOLDER_MAX_DEPTH).empty());
  EXPECT_TRUE(base::removeFolderTree(tree));
  EXPECT_FALSE(base::pathExists(tree));
}

TEST(RemoveFolderTree, LeavesWhatLiesBeyondTheDepthBound) {
  TempFolder root;
  const std::wstring tree = root / L"tree";
  ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
  const std::wstring deep = makeChain(tree, base::REMOVE_FOLDER_MAX_DEPTH + 1);
  ASSERT_FALSE(deep.empty());
  // One level more leaves the deepest folder, so its parents cannot be emptied; removal reports
  // false with the whole chain still there.
  EXPECT_FALSE(base::removeFolderTree(tree));
  EXPECT_TRUE(base::pathExists(tree));
  EXPECT_TRUE(base::pathExists(deep));
}

TEST(RemoveFolderTree, RemovesReadOnlyFilesAndFolders) {
  TempFolder root;
  const std::wstring tree = root / L"tree";
  const std::wstring inner = tree + L"\\inner";
  ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));
  for (const std::wstring& file : {tree + L"\\a.txt", inner + L"\\b.txt"}) {
    ASSERT_TRUE(support::writeBytes(file, "x"));
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  }
  // The folder's read-only flag is set too but not asserted; removal must still get rid of the
  // folder.
  SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(base::removeFolderTree(tree));
  EXPECT_FALSE(base::pathExists(tree));
}

TEST(RemoveFolderTree, AbsentFolderCountsAsRemovedAndAFileIsNoFolder) {
  TempFolder root;
  // A missing folder counts as already removed, so the call succeeds.
  EXPECT_TRUE(base::removeFolderTree(root / L"never-made"));
  const std::wstring file = root / L"file.txt";
  ASSERT_TRUE(support::writeBytes(file, "x"));
  // A file path is refused and the file left as it was.
  EXPECT_FALSE(base::removeFolderTree(file));
  EXPECT_EQ(support::readBytes(file), "x");
}

// A small cap lets over_the_cap exceed it with 17 bytes.
constexpr size_t READ_CAP_BYTES = 16;

// prepare returns an empty path when it cannot set the case up, which the test turns into a failed
// assertion.
struct ReadCase {
  const char* name;
  base::FileRead expected;
  // Prepares the case in the folder and gives the path to read.
  std::wstring (*prepare)(const TempFolder& folder);
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const ReadCase READ_CASES[] = {
    {"whole_file", base::FileRead::OK,
     [](const TempFolder& f) { return support::writeBytes(f / L"a.bin", "abc") ? f / L"a.bin" : L""; }},
    {"empty_file", base::FileRead::OK,
     [](const TempFolder& f) { return support::writeBytes(f / L"e.bin", "") ? f / L"e.bin" : L""; }},
    {"no_such_file", base::FileRead::ABSENT, [](const TempFolder& f) { return f / L"missing.bin"; }},
    {"no_such_folder", base::FileRead::ABSENT, [](const TempFolder& f) { return f / L"none\\a.bin"; }},
    {"a_folder", base::FileRead::UNREADABLE, [](const TempFolder& f) { return f.path(); }},
    {"over_the_cap", base::FileRead::UNREADABLE,
     [](const TempFolder& f) {
       // One byte over READ_CAP_BYTES counts as unreadable, not as a partial read.
       return support::writeBytes(f / L"big.bin", std::string(READ_CAP_BYTES + 1, 'x')) ? f / L"big.bin" : L"";
     }},
};

class ReadWholeFile : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadWholeFile, TellsMissingFromUnreadable) {
  TempFolder folder;
  const std::wstring path = GetParam().prepare(folder);
  ASSERT_FALSE(path.empty());
  // Pre-filled so the test shows that the bytes are replaced on OK and emptied on any failure.
  std::string bytes = "left over";
  EXPECT_EQ(base::readWholeFile(path, FILE_SHARE_READ, READ_CAP_BYTES, bytes), GetParam().expected);
  if (GetParam().expected == base::FileRead::OK) {
    EXPECT_EQ(bytes, support::readBytes(path));
  } else {
    EXPECT_TRUE(bytes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadWholeFile, testing::ValuesIn(READ_CASES),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ReadWholeFile, FileHeldWithoutSharingIsUnreadable) {
  TempFolder folder;
  const std::wstring path = folder / L"held.bin";
  ASSERT_TRUE(support::writeBytes(path, "abc"));
  // The file is held open with share mode 0, so the read fails with a sharing violation; the file
  // exists, hence UNREADABLE rather than ABSENT.
  const base::UniqueHandle held(
      CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held.valid());
  std::string bytes;
  EXPECT_EQ(base::readWholeFile(path, FILE_SHARE_READ, READ_CAP_BYTES, bytes), base::FileRead::UNREADABLE);
}

TEST(ReplaceWholeFile, ReplacesOrCreatesAndLeavesNothingBeside) {
  TempFolder folder;
  const std::wstring path = folder / L"settings";
  ASSERT_TRUE(base::replaceWholeFile(path, "first"));
  EXPECT_EQ(support::readBytes(path), "first");
  ASSERT_TRUE(base::replaceWholeFile(path, "second, longer"));
  EXPECT_EQ(support::readBytes(path), "second, longer");
  // Empty content still leaves an existing, empty file.
  ASSERT_TRUE(base::replaceWholeFile(path, ""));
  EXPECT_TRUE(base::pathExists(path));
  EXPECT_EQ(support::readBytes(path), "");
  // Only the target remains: replacement leaves no temporary file beside it.
  EXPECT_EQ(support::listTree(folder.path()), std::vector<std::wstring>{L"settings"});
}

TEST(ReplaceWholeFile, FailureKeepsTheTargetAndTellsWhy) {
  TempFolder folder;
  // A folder cannot be replaced by a file.
  const std::wstring occupied = folder / L"occupied";
  ASSERT_TRUE(CreateDirectoryW(occupied.c_str(), nullptr));
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(base::replaceWholeFile(occupied, "bytes"));
  // The failure leaves a reason in the last error.
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(base::folderExists(occupied));
  EXPECT_EQ(support::listTree(folder.path()), std::vector<std::wstring>{L"occupied\\"});
  // No folder to write in.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(base::replaceWholeFile(folder / L"none\\file", "bytes"));
  // A missing parent folder reports ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A reader that lets others delete the file still keeps its name while it has it open
// (Windows and Wine alike): the rename over it fails until the reader lets go.
TEST(ReplaceWholeFile, WaitsForAReaderThatLetsGoWithinTheBound) {
  TempFolder folder;
  const std::wstring path = folder / L"proxy-options.json";
  ASSERT_TRUE(base::replaceWholeFile(path, "old"));
  auto openForReading = [&] {
    return base::UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
  };
  {
    const base::UniqueHandle reader = openForReading();
    ASSERT_TRUE(reader);
    // Without a wait, the replacement fails at once and the old content stays.
    EXPECT_FALSE(base::replaceWholeFile(path, "new"));
    EXPECT_EQ(support::readBytes(path), "old");
  }
  base::UniqueHandle reader = openForReading();
  ASSERT_TRUE(reader);
  // Another thread releases the reader after 300 ms; reader is captured by reference and outlives
  // the thread through the join.
  std::thread letGo([&reader] {
    Sleep(300);
    reader.reset();
  });
  // IN_USE_WAIT_MS has to exceed those 300 ms for this call to succeed.
  EXPECT_TRUE(base::replaceWholeFile(path, "new", base::IN_USE_WAIT_MS));
  letGo.join();
  EXPECT_EQ(support::readBytes(path), "new");
  EXPECT_EQ(support::listTree(folder.path()), std::vector<std::wstring>{L"proxy-options.json"});
}

TEST(WriteWholeFile, CreatesOrEmptiesTheFile) {
  TempFolder folder;
  const std::wstring path = folder / L"archive.zip";
  ASSERT_TRUE(base::writeWholeFile(path, "a longer first text"));
  // A shorter second write must leave no tail of the first: the file is emptied, not overwritten
  // in place.
  ASSERT_TRUE(base::writeWholeFile(path, "short"));
  EXPECT_EQ(support::readBytes(path), "short");
  // A missing parent folder makes the write fail.
  EXPECT_FALSE(base::writeWholeFile(folder / L"none\\archive.zip", "x"));
}

// Each helper answers true only for its own kind; a missing path is neither.
TEST(PathTests, TellFilesFromFolders) {
  TempFolder folder;
  const std::wstring file = folder / L"file.txt";
  ASSERT_TRUE(support::writeBytes(file, "x"));
  EXPECT_TRUE(base::pathExists(file));
  EXPECT_TRUE(base::fileExists(file));
  EXPECT_FALSE(base::folderExists(file));
  EXPECT_TRUE(base::pathExists(folder.path()));
  EXPECT_TRUE(base::folderExists(folder.path()));
  EXPECT_FALSE(base::fileExists(folder.path()));
  EXPECT_FALSE(base::pathExists(folder / L"missing"));
}

TEST(ModulePath, NamesThisProgramAndItsFolder) {
  const std::wstring path = base::modulePath(nullptr);
  const std::wstring folder = base::moduleFolder(nullptr);
  ASSERT_FALSE(folder.empty());
  // moduleFolder keeps its trailing backslash, so it is the program path with the file name cut
  // off.
  EXPECT_EQ(folder.back(), L'\\');
  EXPECT_EQ(path.compare(0, folder.size(), folder), 0);
  // Holds only while this runs inside the base tests program.
  EXPECT_EQ(path.substr(folder.size()), L"base_tests.exe");
}

// The identity of an open file on its volume.
std::pair<DWORD, DWORD> fileIndexOf(const std::wstring& path) {
  // Opened with no access rights and full sharing, just enough for metadata; {0, 0} marks a
  // failure.
  base::UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return {0, 0};
  return {info.nFileIndexHigh, info.nFileIndexLow};
}

TEST(ShortPath, NamesTheSameFileWithoutTheLongNamesCommas) {
  TempFolder root;
  // A comma in the folder name, which the short path must avoid.
  const std::wstring folder = root / L"Smith, John";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring program = folder + L"\\DrelkVpn.exe";
  ASSERT_TRUE(support::writeBytes(program, "MZ"));
  const std::wstring shortPath = base::shortPathOf(program);
  ASSERT_FALSE(shortPath.empty());
  // Windows and Wine make 8.3 names; a volume without them would give the long path.
  EXPECT_EQ(shortPath.find(L','), std::wstring::npos) << "no 8.3 names here: " << shortPath;
  // Rules out a failed lookup, so the equality below really compares two files.
  EXPECT_NE(fileIndexOf(program), (std::pair<DWORD, DWORD>{0, 0}));
  // The same file index means the short path names the same file.
  EXPECT_EQ(fileIndexOf(shortPath), fileIndexOf(program));
  // A missing file gives an empty string.
  EXPECT_EQ(base::shortPathOf(folder + L"\\missing.exe"), L"");
}

TEST(ResourceBytes, TellsAMissingResourceFromAPresentOne) {
  std::string_view bytes = "left over";
  // Type 10 is RT_RCDATA. A missing resource must report ABSENT and empty the view.
  EXPECT_EQ(base::resourceBytes(nullptr, L"NO_SUCH_RESOURCE", MAKEINTRESOURCEW(10), bytes),
            base::ResourceRead::ABSENT);
  EXPECT_TRUE(bytes.empty());
  // Every test program carries the settings resource.
  EXPECT_EQ(base::resourceBytes(nullptr, L"SETTINGS", MAKEINTRESOURCEW(10), bytes), base::ResourceRead::OK);
  // For a present resource the view covers its bytes, which include the settings section header.
  EXPECT_NE(bytes.find("[settings]"), std::string_view::npos);
}

}  // namespace
