// The PE32 reader against images made here: what it reads from a well-formed image, and
// that damaged or truncated ones answer "not an image" instead of reading past the bytes.
#include "tests/startup/portable/PeImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using startup::PeImage;
using startup::readPeImage;

// The NT headers sit at 0x40, as written at 0x3C; after their 4-byte signature and 20-byte file
// header the optional header starts at 0x58, and its 224 PE32 bytes with 16 data directories put
// the section header at 0x138.
constexpr uint32_t NT_HEADER = 0x40;
constexpr uint32_t OPTIONAL_HEADER = NT_HEADER + 24;
constexpr uint32_t OPTIONAL_HEADER_BYTES = 224;
constexpr uint32_t SECTION_TABLE = OPTIONAL_HEADER + OPTIONAL_HEADER_BYTES;
constexpr uint32_t SECTION_FILE_OFFSET = 0x200;
// The one section's data lies at file offset 0x200 and maps at RVA 0x1000, so RVA r is read at
// file offset r - 0x1000 + 0x200.
constexpr uint32_t SECTION_RVA = 0x1000;

struct TestDll {
  std::string name;
  std::vector<std::string> functions;  // by name
  std::vector<uint16_t> ordinals;      // then by ordinal
};

void put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void put32(std::string& bytes, size_t at, uint32_t value) {
  put16(bytes, at, value & 0xFFFF);
  put16(bytes, at + 2, value >> 16);
}

// Little-endian: i runs from 3 down to 0, so the byte at at+3 ends up highest.
uint32_t get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Where the parts of a made image are, for the cases that damage one.
struct MadeImage {
  std::string bytes;
  // Data directory 1, the imports: the directories start at optional-header offset 96 and take 8
  // bytes each, so the delay-load one (13) is at 200.
  size_t importDirectoryField = OPTIONAL_HEADER + 104;
  size_t firstDescriptor = SECTION_FILE_OFFSET;
  size_t firstThunk = 0;
  size_t firstDelayDescriptor = 0;
};

constexpr uint32_t IMAGE_BASE = 0x400000;

// A GUI image for XP with one section holding the import directory and the delay-load
// directory (RVA-based descriptors, as linkers write them now); the DLL names come last,
// so the file ends with the NUL of the last one and no byte of it is spare.
MadeImage makeImage(const std::vector<TestDll>& dlls, const std::vector<std::string>& delayDlls = {}) {
  // Section layout: descriptors, thunk tables, hint/name entries, delay descriptors and
  // their DLL names, DLL names.
  std::string data((dlls.size() + 1) * 20, '\0');
  // For TWO_DLLS the three 20-byte descriptors fill bytes 0 to 59, and the thunk tables start at
  // 60 (three slots) and 72 (four slots), the last slot of each left zero to end it.
  std::vector<size_t> thunkTables;
  for (const TestDll& dll : dlls) {
    thunkTables.push_back(data.size());
    data.append((dll.functions.size() + dll.ordinals.size() + 1) * 4, '\0');
  }
  for (size_t d = 0; d < dlls.size(); ++d) {
    size_t slot = thunkTables[d];
    for (const std::string& function : dlls[d].functions) {
      // A named thunk holds the RVA of its hint/name entry, a two-byte hint then the NUL-ended
      // name; GetTickCount's lands at 88, RVA 0x1058.
      put32(data, slot, SECTION_RVA + static_cast<uint32_t>(data.size()));
      slot += 4;
      data.append(2, '\0');  // hint
      data.append(function).push_back('\0');
    }
    for (uint16_t ordinal : dlls[d].ordinals) {
      // Ordinal thunks set the top bit, so 23 is written as 0x80000017.
      put32(data, slot, 0x80000000u | ordinal);
      slot += 4;
    }
  }
  const size_t delayDirectory = data.size();
  if (!delayDlls.empty()) {
    data.append((delayDlls.size() + 1) * 32, '\0');
    for (size_t d = 0; d < delayDlls.size(); ++d) {
      // Attributes at offset 0 and the DLL name RVA at offset 4 of each 32-byte descriptor; the
      // closing descriptor stays all zero.
      put32(data, delayDirectory + d * 32, 1);  // the descriptor holds RVAs
      put32(data, delayDirectory + d * 32 + 4, SECTION_RVA + static_cast<uint32_t>(data.size()));
      data.append(delayDlls[d]).push_back('\0');
    }
  }
  for (size_t d = 0; d < dlls.size(); ++d) {
    const size_t descriptor = d * 20;
    // OriginalFirstThunk and FirstThunk point at the same table; the name RVA is taken before the
    // name is appended, so it points at its first byte.
    put32(data, descriptor, SECTION_RVA + static_cast<uint32_t>(thunkTables[d]));
    put32(data, descriptor + 12, SECTION_RVA + static_cast<uint32_t>(data.size()));
    put32(data, descriptor + 16, SECTION_RVA + static_cast<uint32_t>(thunkTables[d]));
    data.append(dlls[d].name).push_back('\0');
  }

  MadeImage made;
  std::string& image = made.bytes;
  image.assign(SECTION_FILE_OFFSET, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  put32(image, 0x3C, NT_HEADER);
  image.replace(NT_HEADER, 4, std::string("PE\0\0", 4));
  put16(image, NT_HEADER + 4, 0x014C);                 // i386
  put16(image, NT_HEADER + 6, 1);                      // one section
  put16(image, NT_HEADER + 20, OPTIONAL_HEADER_BYTES);
  put16(image, OPTIONAL_HEADER, 0x010B);               // PE32
  put32(image, OPTIONAL_HEADER + 28, IMAGE_BASE);
  put16(image, OPTIONAL_HEADER + 40, 5);               // OS 5.1
  put16(image, OPTIONAL_HEADER + 42, 1);
  put16(image, OPTIONAL_HEADER + 48, 5);               // subsystem 5.1
  put16(image, OPTIONAL_HEADER + 50, 1);
  put16(image, OPTIONAL_HEADER + 68, 2);               // GUI
  put32(image, OPTIONAL_HEADER + 92, 16);              // data directories
  if (!dlls.empty()) {
    // With no DLLs the import directory stays zero, which stands for an image without imports.
    put32(image, made.importDirectoryField, SECTION_RVA);
    put32(image, made.importDirectoryField + 4, static_cast<uint32_t>((dlls.size() + 1) * 20));
    made.firstThunk = SECTION_FILE_OFFSET + thunkTables[0];
  }
  if (!delayDlls.empty()) {
    put32(image, OPTIONAL_HEADER + 200, SECTION_RVA + static_cast<uint32_t>(delayDirectory));
    put32(image, OPTIONAL_HEADER + 204, static_cast<uint32_t>((delayDlls.size() + 1) * 32));
    made.firstDelayDescriptor = SECTION_FILE_OFFSET + delayDirectory;
  }
  image.replace(SECTION_TABLE, 6, ".idata");
  // Virtual and raw size are both the data's length, so the section covers exactly the made bytes:
  // 144 for TWO_DLLS, in a 656-byte file.
  put32(image, SECTION_TABLE + 8, static_cast<uint32_t>(data.size()));
  put32(image, SECTION_TABLE + 12, SECTION_RVA);
  put32(image, SECTION_TABLE + 16, static_cast<uint32_t>(data.size()));
  put32(image, SECTION_TABLE + 20, SECTION_FILE_OFFSET);
  image += data;
  return made;
}

const std::vector<TestDll> TWO_DLLS = {
    {"KERNEL32.dll", {"GetTickCount", "Sleep"}, {}},
    {"WS2_32.dll", {"socket"}, {23, 115}},
};

// Gives dll!function, or dll!#ordinal when the function name is empty.
std::vector<std::string> namesOf(const PeImage& image) {
  std::vector<std::string> names;
  for (const startup::PeImport& import : image.imports)
    names.push_back(import.dll + "!" +
                    (import.function.empty() ? "#" + std::to_string(import.ordinal)
                                             : import.function));
  return names;
}

TEST(PeImage, ReadsHeaderFieldsAndEveryImportInOrder) {
  const auto image = readPeImage(makeImage(TWO_DLLS).bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->machine, startup::PE_MACHINE_I386);
  EXPECT_EQ(image->magic, startup::PE_MAGIC_PE32);
  EXPECT_EQ(image->subsystem, startup::PE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(image->osVersion.major, 5);
  EXPECT_EQ(image->osVersion.minor, 1);
  EXPECT_EQ(image->subsystemVersion.major, 5);
  EXPECT_EQ(image->subsystemVersion.minor, 1);
  EXPECT_EQ(image->dlls, (std::vector<std::string>{"KERNEL32.dll", "WS2_32.dll"}));
  EXPECT_EQ(namesOf(*image),
            (std::vector<std::string>{"KERNEL32.dll!GetTickCount", "KERNEL32.dll!Sleep",
                                      "WS2_32.dll!socket", "WS2_32.dll!#23", "WS2_32.dll!#115"}));
}

// Only the one zero descriptor is in the section, and both directories are zero.
TEST(PeImage, ImageWithoutImportDirectoryHasNoImports) {
  const auto image = readPeImage(makeImage({}).bytes);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->dlls.empty());
  EXPECT_TRUE(image->imports.empty());
  EXPECT_TRUE(image->delayLoadedDlls.empty());
}

TEST(PeImage, ReadsTheDelayLoadedDllsApartFromTheImports) {
  MadeImage made = makeImage(TWO_DLLS, {"IPHLPAPI.DLL", "RASAPI32.DLL"});
  // Older linkers wrote addresses in place of RVAs, and said so by the attributes.
  const size_t second = made.firstDelayDescriptor + 32;
  // The second name, at RVA 0x10E5, becomes the address 0x4010E5, which the reader has to bring
  // back by taking off the image base.
  put32(made.bytes, second, 0);
  put32(made.bytes, second + 4, IMAGE_BASE + get32(made.bytes, second + 4));
  const auto image = readPeImage(made.bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->delayLoadedDlls, (std::vector<std::string>{"IPHLPAPI.DLL", "RASAPI32.DLL"}));
  EXPECT_EQ(image->dlls, (std::vector<std::string>{"KERNEL32.dll", "WS2_32.dll"}));
  EXPECT_EQ(image->imports.size(), 5u);
}

// The 656 cuts of the TWO_DLLS image, from 0 bytes to all but the last, must all fail; the longest
// cut keeps every header but leaves the last DLL name without its NUL.
TEST(PeImage, EveryTruncationIsNotAnImage) {
  const std::string whole = makeImage(TWO_DLLS).bytes;
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(readPeImage(whole.substr(0, size))) << "cut at " << size;
}

struct DamageCase {
  const char* name;
  std::function<void(MadeImage&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedPeImage : public testing::TestWithParam<DamageCase> {};

// Each case spoils a fresh TWO_DLLS image, except those that build their own;
// thunk_table_outside_sections moves only the lookup table at descriptor offset 0 and still
// expects rejection though FirstThunk at offset 16 points right.
TEST_P(DamagedPeImage, IsNotAnImage) {
  MadeImage made = makeImage(TWO_DLLS);
  GetParam().damage(made);
  EXPECT_FALSE(readPeImage(made.bytes));
}

// 0xFFFFFFF0, as new-header offset or import RVA, wraps once a header or directory size is added
// in 32-bit arithmetic; 97 and 60 sections put the section table's end at 4192 and 2712 bytes,
// past the 656-byte file; 0x7FFF0000 has the top bit clear, so it is read as a hint/name RVA, not
// an ordinal.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPeImage,
    testing::Values(
        DamageCase{"not_mz", [](MadeImage& m) { m.bytes[0] = 'X'; }},
        DamageCase{"new_header_past_end", [](MadeImage& m) { put32(m.bytes, 0x3C, 0xFFFFFFF0u); }},
        DamageCase{"not_pe_signature", [](MadeImage& m) { m.bytes[NT_HEADER] = 'N'; }},
        DamageCase{"pe32_plus", [](MadeImage& m) { put16(m.bytes, OPTIONAL_HEADER, 0x020B); }},
        DamageCase{"more_sections_than_the_loader_takes",
                   [](MadeImage& m) { put16(m.bytes, NT_HEADER + 6, 97); }},
        DamageCase{"section_table_past_end",
                   [](MadeImage& m) { put16(m.bytes, NT_HEADER + 6, 60); }},
        DamageCase{"import_directory_outside_sections",
                   [](MadeImage& m) { put32(m.bytes, m.importDirectoryField, 0x9000); }},
        DamageCase{"import_directory_at_top_of_address_space",
                   [](MadeImage& m) { put32(m.bytes, m.importDirectoryField, 0xFFFFFFF0u); }},
        DamageCase{"dll_name_outside_sections",
                   [](MadeImage& m) { put32(m.bytes, m.firstDescriptor + 12, 0x8000); }},
        DamageCase{"function_name_outside_sections",
                   [](MadeImage& m) { put32(m.bytes, m.firstThunk, 0x7FFF0000); }},
        DamageCase{"thunk_table_outside_sections",
                   [](MadeImage& m) { put32(m.bytes, m.firstDescriptor, 0x7000); }},
        DamageCase{"delay_dll_name_outside_sections",
                   [](MadeImage& m) {
                     // The lambda replaces the given image with one that has a delay-load DLL,
                     // whose name RVA it then moves out of the section.
                     m = makeImage(TWO_DLLS, {"IPHLPAPI.DLL"});
                     put32(m.bytes, m.firstDelayDescriptor + 4, 0x8000);
                   }},
        DamageCase{"delay_dll_address_below_the_image",
                   [](MadeImage& m) {
                     m = makeImage(TWO_DLLS, {"IPHLPAPI.DLL"});
                     // Address form with an address one below the image base, so taking off the
                     // base cannot give an RVA.
                     put32(m.bytes, m.firstDelayDescriptor, 0);
                     put32(m.bytes, m.firstDelayDescriptor + 4, IMAGE_BASE - 1);
                   }},
        DamageCase{"dll_name_past_the_name_cap",
                   [](MadeImage& m) {
                     // One byte over the cap; NameAtTheCapIsRead is the accepted boundary.
                     m = makeImage({{std::string(startup::PE_IMPORT_NAME_MAX_BYTES + 1, 'a'),
                                     {"f"},
                                     {}}});
                   }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(PeImage, NameAtTheCapIsRead) {
  const std::string longest(startup::PE_IMPORT_NAME_MAX_BYTES, 'a');
  const auto image = readPeImage(makeImage({{longest, {"f"}, {}}}).bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->dlls, std::vector<std::string>{longest});
}

}  // namespace
