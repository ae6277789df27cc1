// ZipEntry descriptions (attributes, times, sizes, names) and finding entries by name.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/AsciiText.h"
#include "tests/support/ZipWriter.h"
#include "tests/support/ZipReading.h"

using namespace zip;

namespace {

using namespace support;

uint64_t ticks(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// SystemTimeToFileTime takes these fields as UTC (the day of week is ignored), so the reader is
// expected to turn the default DOS date into a FILETIME without a local-time shift.
uint64_t dosDefaultTicks() {
  const SYSTEMTIME time = {2020, 6, 0, 15, 12, 34, 56, 0};
  FILETIME converted;
  SystemTimeToFileTime(&time, &converted);
  return ticks(converted);
}

// 116444736000000000 is the count of 100 ns ticks from 1601 to 1970, so unixTicks(0) equals that
// constant and each second adds 10000000.
uint64_t unixTicks(int64_t seconds) { return static_cast<uint64_t>(seconds) * 10000000ULL + 116444736000000000ULL; }

// Descriptions of every entry of an archive made of `entries`, in index order.
std::vector<ZipEntryInfo> describeEach(const std::vector<ZipEntry>& entries) {
  MemoryZip zip(buildZip(entries));
  std::vector<ZipEntryInfo> infos(entries.size());
  for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
    // EXPECT rather than ASSERT, so one failing entry still lets the rest be described.
    EXPECT_EQ(ZipGetEntry(zip.get(), i, &infos[i]), ZIP_OK);
    EXPECT_EQ(infos[i].index, i);
  }
  return infos;
}

TEST(ZipDescribe, AttributesFollowTheArchiverThatMadeTheEntry) {
  struct Case {
    const char* name;
    uint32_t external;
    uint32_t attributes;
  } cases[] = {
      {"windows.txt", 0x00000020, 0xA1}, {"hidden.sys", 0x00000006, 0x87}, {"winfolder/", 0x00000010, 0x91},
      {"unix.txt", 0x81A40000, 0x80},    {"locked.txt", 0x81240000, 0x81}, {"unixfolder/", 0x41ED0000, 0x90},
  };
  std::vector<ZipEntry> entries;
  for (const Case& c : cases) entries.push_back({c.name, "data", c.external});
  const std::vector<ZipEntryInfo> infos = describeEach(entries);
  for (size_t i = 0; i < infos.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(infos[i].attributes, cases[i].attributes);
  }
}

// Flags 1, 7 and 4 carry the write time, all three times, and the creation time alone. Any time
// the record omits falls back to the DOS time, and the record must be found even behind an
// unrelated extra record.
TEST(ZipDescribe, TimesComeFromTheDosDateAndTheFirstUtRecord) {
  const int32_t write = 1600000000, access = 1600000100, creation = 1500000000;
  const uint64_t dos = dosDefaultTicks();
  struct Case {
    const char* what;
    std::string extra;
    uint64_t write, access, creation;
  } cases[] = {
      {"DOS time only", "", dos, dos, dos},
      {"UT with the modification time", extendedTimestamp(1, {write}), unixTicks(write), dos, dos},
      {"UT with all three", extendedTimestamp(7, {write, access, creation}), unixTicks(write), unixTicks(access),
       unixTicks(creation)},
      {"UT behind another record", extraRecord(0x7875, std::string(11, '\1')) + extendedTimestamp(4, {creation}),
       dos, dos, unixTicks(creation)},
  };
  std::vector<ZipEntry> entries;
  for (const Case& c : cases) {
    entries.push_back({c.what, "x"});
    // Times are read from the local extra field, so each case sets it there.
    entries.back().localExtra = c.extra;
  }
  const std::vector<ZipEntryInfo> infos = describeEach(entries);
  for (size_t i = 0; i < infos.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(ticks(infos[i].writeTime), cases[i].write);
    EXPECT_EQ(ticks(infos[i].accessTime), cases[i].access);
    EXPECT_EQ(ticks(infos[i].creationTime), cases[i].creation);
  }
}

TEST(ZipDescribe, SizesNamesAndRepeatedDescriptionsAgreeInAnyOrder) {
  const std::string text(20000, 'a');
  const std::string longName(300, 'n');
  MemoryZip zip(buildZip({{"first.txt", text}, storedEntry("stored.bin", "0123456789"),
                                          {longName, "long"}, {"last", "z"}}));
  ASSERT_TRUE(zip);
  ZipEntryInfo info;
  // Out-of-order and repeated indices check that a description does not depend on the call before
  // it.
  for (int32_t index : {3, 0, 2, 1, 1, 0, 3}) {
    SCOPED_TRACE(index);
    ASSERT_EQ(ZipGetEntry(zip.get(), index, &info), ZIP_OK);
    EXPECT_EQ(info.index, index);
    switch (index) {
      case 0:
        EXPECT_STREQ(info.name, L"first.txt");
        EXPECT_EQ(info.uncompressedSize, text.size());
        // 20000 equal bytes deflate to well under 1000, so this confirms the compressed size
        // really is the deflated one.
        EXPECT_LT(info.compressedSize, 1000u);
        break;
      case 1:
        EXPECT_EQ(info.uncompressedSize, 10u);
        EXPECT_EQ(info.compressedSize, 10u);
        break;
      case 2:
        // The 300-character name is expected back cut to 258 characters.
        EXPECT_EQ(std::wstring(info.name), std::wstring(258, L'n'));
        break;
      case 3:
        EXPECT_STREQ(info.name, L"last");
        break;
    }
  }
}

TEST(ZipDescribe, BrokenLocalHeadersAreReported) {
  const std::string good = buildZip({{"a.txt", "first"}, {"b.txt", "second"}});
  // A local header is 30 fixed bytes followed by the 5-byte name "b.txt", and buildZip adds no
  // extra field here, so this is where the second header starts.
  const size_t second = dataOffset(good, 1) - 30 - 5;  // local header of "b.txt"
  struct Case {
    size_t at;
    std::string bytes;
    int32_t result;
    const char* what;
  } cases[] = {
      {second, "XX", ZIP_ERR_CORRUPT, "local header signature"},
      {second + 28, std::string("\xFF\xFF", 2), ZIP_ERR_READ, "extra field past the source"},
  };
  // The first case overwrites the signature's first two bytes. The second sets the extra-field
  // length at header offset 28 to 0xFFFF, which runs past the end of the archive.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryZip zip(patched(good, c.at, c.bytes));
    ASSERT_TRUE(zip);
    ZipEntryInfo info;
    // Entry 0 still describes, so the damage only affects the entry whose header is broken.
    EXPECT_EQ(ZipGetEntry(zip.get(), 0, &info), ZIP_OK);
    EXPECT_EQ(ZipGetEntry(zip.get(), 1, &info), c.result);
  }
}

TEST(ZipFind, NamesMatchWithBackslashesCaseFoldingAndALengthLimit) {
  const std::string name255(255, 'k'), name256(256, 'k');
  MemoryZip zip(buildZip({{"readme.txt", "r"}, {"Skin/Images/Row_VIP.png", "png"},
                                          {name255, "255"}, {name256, "256"}}));
  ASSERT_TRUE(zip);
  struct Case {
    std::wstring name;
    bool ignoreCase;
    int32_t index;
  } cases[] = {
      {L"Skin/Images/Row_VIP.png", false, 1}, {L"Skin\\Images\\Row_VIP.png", false, 1},
      {L"SKIN\\IMAGES\\ROW_VIP.PNG", true, 1}, {L"SKIN\\IMAGES\\ROW_VIP.PNG", false, -1},
      {L"Skin/Images/Row_VIP", false, -1},     {L"Skin/Images/Row_VIP.png.bak", false, -1},
      {std::wstring(255, L'k'), false, 2},     {std::wstring(256, L'k'), false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.name.substr(0, 40)));
    ZipEntryInfo info;
    // Filling info with 0xAB shows whether a failed find writes into it, and 77 shows that a miss
    // sets the index to -1.
    std::memset(&info, 0xAB, sizeof info);
    int32_t index = 77;
    const int32_t result = ZipFindEntry(zip.get(), c.name.c_str(), c.ignoreCase, &index, &info);
    EXPECT_EQ(index, c.index);
    if (c.index < 0) {
      EXPECT_EQ(result, ZIP_ERR_NOT_FOUND);
      // On a miss the description is left exactly as it was.
      EXPECT_EQ(info.index, static_cast<int32_t>(0xABABABAB));
    } else {
      EXPECT_EQ(result, ZIP_OK);
      EXPECT_EQ(info.index, c.index);
    }
  }
}

TEST(ZipPiecewise, OtherCallsEndTheOpenEntryOrLeaveItAsTheyShould) {
  std::string hundred;
  // A cycle of letters makes each 40-byte window distinct, so the check can tell whether reading
  // restarted at 0 or went on from 40.
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('A' + i % 26);
  MemoryZip zip(buildZip({{"list.json", hundred}, {"other", "o"}}));
  ASSERT_TRUE(zip);
  char buffer[40];
  ZipEntryInfo info;
  int32_t index = 0;
  struct Step {
    const char* what;
    bool keepsOpen;
  } steps[] = {{"failed find", true}, {"successful find", false}, {"description", false},
               {"invalid description", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // ZIP_MORE means the 40-byte buffer took only part of the 100 bytes and entry 0 stays open for
    // the step's call.
    ASSERT_EQ(ZipExtractEntry(zip.get(), 0, buffer, sizeof buffer, ZIP_MODE_MEMORY), ZIP_MORE);
    if (std::strcmp(step.what, "failed find") == 0) ZipFindEntry(zip.get(), L"absent", false, &index, &info);
    if (std::strcmp(step.what, "successful find") == 0) ZipFindEntry(zip.get(), L"other", false, &index, &info);
    if (std::strcmp(step.what, "description") == 0) ZipGetEntry(zip.get(), 1, &info);
    if (std::strcmp(step.what, "invalid description") == 0) ZipGetEntry(zip.get(), 9, &info);
    uint32_t delivered = 0;
    ASSERT_EQ(ZipExtractEntry(zip.get(), 0, buffer, sizeof buffer, ZIP_MODE_MEMORY, &delivered), ZIP_MORE);
    // If keepsOpen, the call left the entry open and reading continues at byte 40; otherwise it
    // ended the entry and reading restarts at byte 0.
    EXPECT_EQ(std::string(buffer, delivered), hundred.substr(step.keepsOpen ? 40 : 0, 40));
    // Relies on describing another entry to end entry 0, as the "description" step shows.
    ZipGetEntry(zip.get(), 1, &info);  // ends it for the next step
  }
}

}  // namespace
