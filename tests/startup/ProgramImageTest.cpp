// The four shipped programs: 32-bit GUI images that need no DLL beyond the system's,
// and the client carries its payload and skin archives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "tests/startup/ProgramPaths.h"
#include "windowkit/SkinArchive.h"

namespace {

constexpr DWORD IMAGE_MAX_BYTES = 64 * 1024 * 1024;

std::string readFile(const std::wstring& path) {
  base::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr));
  if (!file) return std::string();
  DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE || size > IMAGE_MAX_BYTES) return std::string();
  std::string bytes(size, '\0');
  DWORD read = 0;
  if (size) ReadFile(file.get(), &bytes[0], size, &read, nullptr);
  bytes.resize(read);
  return bytes;
}

// The parts of a PE image the checks need, read from the file's bytes.
struct ImageFacts {
  bool valid = false;
  WORD machine = 0;
  WORD magic = 0;
  WORD subsystem = 0;
  std::vector<std::string> imports;
};

template <typename T>
bool readAt(const std::string& bytes, size_t offset, T& out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

ImageFacts inspect(const std::string& bytes) {
  ImageFacts facts;
  IMAGE_DOS_HEADER dos;
  if (!readAt(bytes, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return facts;
  IMAGE_NT_HEADERS32 nt;
  if (!readAt(bytes, dos.e_lfanew, nt) || nt.Signature != IMAGE_NT_SIGNATURE) return facts;
  facts.machine = nt.FileHeader.Machine;
  facts.magic = nt.OptionalHeader.Magic;
  facts.subsystem = nt.OptionalHeader.Subsystem;
  size_t sectionTable = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                        nt.FileHeader.SizeOfOptionalHeader;
  std::vector<IMAGE_SECTION_HEADER> sections(nt.FileHeader.NumberOfSections);
  for (size_t i = 0; i < sections.size(); ++i)
    if (!readAt(bytes, sectionTable + i * sizeof(IMAGE_SECTION_HEADER), sections[i])) return facts;
  auto toOffset = [&](DWORD rva, size_t& offset) {
    for (const auto& s : sections) {
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
        offset = rva - s.VirtualAddress + s.PointerToRawData;
        return true;
      }
    }
    return false;
  };
  const IMAGE_DATA_DIRECTORY& dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  size_t offset = 0;
  if (dir.VirtualAddress && !toOffset(dir.VirtualAddress, offset)) return facts;
  for (IMAGE_IMPORT_DESCRIPTOR d; dir.VirtualAddress && readAt(bytes, offset, d) && d.Name;
       offset += sizeof(d)) {
    size_t nameOffset = 0;
    if (!toOffset(d.Name, nameOffset)) return facts;
    facts.imports.emplace_back(bytes.c_str() + nameOffset);
  }
  facts.valid = true;
  return facts;
}

class ProgramImage : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ProgramImage, IsGuiPe32ForI386NeedingOnlySystemDlls) {
  std::wstring path = programPath(GetParam());
  ImageFacts facts = inspect(readFile(path));
  ASSERT_TRUE(facts.valid) << "cannot read the image";
  EXPECT_EQ(IMAGE_FILE_MACHINE_I386, facts.machine);
  EXPECT_EQ(IMAGE_NT_OPTIONAL_HDR32_MAGIC, facts.magic);
  EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_GUI, facts.subsystem);
  EXPECT_FALSE(facts.imports.empty());
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  for (const std::string& dll : facts.imports) {
    std::wstring wide(dll.begin(), dll.end());
    std::wstring inSystem = std::wstring(system) + L"\\" + wide;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(inSystem.c_str()))
        << dll << " is not a system DLL";
    // The MinGW runtime is linked in, never shipped beside the programs.
    for (const char* runtime : {"libstdc++", "libgcc", "libwinpthread"})
      EXPECT_EQ(std::string::npos, dll.find(runtime)) << dll;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramImage,
                         ::testing::Values(L"DrelkVpn.exe", L"DrelkIP.exe", L"DrelkMonitor.exe",
                                           L"update.exe"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                           std::wstring w(info.param);
                           std::string name(w.begin(), w.end() - 4);
                           return name;
                         });

// A resource of type "ZIP" of the client, opened as an archive.
bool openZipResource(HMODULE module, WORD id, windowkit::SkinArchive& archive) {
  std::string_view bytes;
  return base::resourceBytes(module, MAKEINTRESOURCEW(id), L"ZIP", bytes) == base::ResourceRead::OK &&
         !bytes.empty() && archive.open(bytes.data(), bytes.size());
}

class ClientResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(programPath(L"DrelkVpn.exe").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module_);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(ClientResources, SkinArchiveHoldsWindowSkin) {
  windowkit::SkinArchive skin;
  ASSERT_TRUE(openZipResource(module_, 105, skin));
  std::string view;
  ASSERT_TRUE(skin.readFile("view.xml", view));
  EXPECT_NE(std::string::npos, view.find("<Window size=\"600,200\""));
  EXPECT_NE(std::string::npos, view.find("name=\"@glb_tablayout\""));
}

TEST_F(ClientResources, PayloadArchiveHoldsHelperProgramsByPlainName) {
  windowkit::SkinArchive payload;
  ASSERT_TRUE(openZipResource(module_, 103, payload));
  for (const wchar_t* name : {L"DrelkIP.exe", L"DrelkMonitor.exe", L"update.exe"}) {
    std::string member(name, name + wcslen(name));
    std::string packed;
    ASSERT_TRUE(payload.readFile(member, packed)) << member;
    EXPECT_EQ(readFile(programPath(name)), packed) << member;
  }
}

TEST_F(ClientResources, AppIconIsThere) {
  EXPECT_NE(nullptr, FindResourceW(module_, MAKEINTRESOURCEW(102), RT_GROUP_ICON));
}

}  // namespace
