// The pure parts of reading archives: the entry-name check, the attribute table, the
// "UT" walk and the open-failure reasons.
#include <gtest/gtest.h>

#include <string>

#include "zip/portable/ZipEntryName.h"
#include "zip/portable/ZipRecords.h"
#include "tests/support/ZipWriter.h"

namespace {

// A name is refused when it is empty, absolute, UNC or drive-qualified, or when any component is
// "..", ".. " or "...", with either slash kind as the separator. Dots inside a longer component,
// as in "a..b" or "..b", are allowed. The 10 is the folder length the name is joined to.
TEST(ZipEntryName, RefusesNamesThatLeaveTheFolder) {
  struct Case {
    const wchar_t* name;
    bool safe;
  } cases[] = {
      {L"all.pac", true},           {L"lang/en\\text.lng", true}, {L"./a", true},
      {L".hidden", true},           {L"a..b/c", true},            {L"a/..b/c", true},
      {L"a//b", true},              {L"", false},                 {L"/etc/passwd", false},
      {L"\\Windows\\x", false},     {L"\\\\host\\share\\x", false}, {L"C:/x.txt", false},
      {L"c:x.txt", false},          {L"..", false},               {L"../x", false},
      {L"..\\x", false},            {L"a/../../x", false},        {L"a\\..\\x", false},
      {L"a/..", false},             {L"a/.. /x", false},          {L"a/.../x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.name).c_str());
    EXPECT_EQ(zip::isSafeEntryName(c.name, 10), c.safe);
  }
}

// With a folder length of 20, a name of PATH_MAX_CHARS - 20 characters brings the sum to exactly
// PATH_MAX_CHARS and is accepted, while one more character is refused. A length of size_t(-1)
// checks a sum that would wrap around.
TEST(ZipEntryName, JoinedPathMustFitAWindowsPath) {
  const std::wstring longest(zip::PATH_MAX_CHARS - 20, L'x');
  EXPECT_TRUE(zip::isSafeEntryName(longest, 20));
  EXPECT_FALSE(zip::isSafeEntryName(longest + L"x", 20));
  EXPECT_FALSE(zip::isSafeEntryName(L"a", zip::PATH_MAX_CHARS));
  EXPECT_FALSE(zip::isSafeEntryName(L"a", static_cast<size_t>(-1)));
}

// When the high half is zero, the low DOS bits are kept and 0x80 (normal) and 0x01 (read-only) are
// added: 0x20 gives 0xA1. Otherwise the high half is a Unix mode. For example, 0x81A4 is 0100644:
// owner-writable, so the result is 0x80 alone, while 0444 adds 0x01. Folders give 0x90 and are
// never marked read-only.
TEST(ZipRecords, AttributesFollowTheArchiverTable) {
  struct Case {
    uint32_t external;
    uint32_t attributes;
    const char* what;
  } cases[] = {
      {0x00000000, 0x81, "Windows archiver, plain file: read-only"},
      {0x00000020, 0xA1, "Windows archiver, archive bit"},
      {0x00000010, 0x91, "Windows archiver, folder"},
      {0x00000006, 0x87, "Windows archiver, hidden and system"},
      {0x81A40000, 0x80, "Unix 0100644"},
      {0x81240000, 0x81, "Unix 0100444"},
      {0x81A40001, 0x81, "Unix 0100644 with the DOS read-only bit"},
      {0x41ED0000, 0x90, "Unix folder 040755"},
      {0x41ED0010, 0x90, "Unix folder with the DOS folder bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(zip::windowsAttributes(c.external), c.attributes);
  }
}

// In 0x5455 records the flag bits 1, 2 and 4 mark the modification, access and creation times, and
// the times are stored in that order only for the bits that are set. So flag 2 with {200} puts
// access in the first slot. Only the first such record counts. A record whose length runs past the
// field stops the walk, but one cut by the field's end keeps the times it fully holds: 13 bytes
// hold two of the three times.
TEST(ZipRecords, FirstUtRecordGivesTheTimesItFlags) {
  using support::extendedTimestamp;
  using support::extraRecord;
  struct Case {
    std::string field;
    bool found;
    bool write, access, creation;
    const char* what;
  } cases[] = {
      {"", false, false, false, false, "no field"},
      {extraRecord(0x5455, ""), false, false, false, false, "a bare header is not walked"},
      {extendedTimestamp(1, {100}), true, true, false, false, "modification only"},
      {extendedTimestamp(7, {100, 200, 300}), true, true, true, true, "all three"},
      {extendedTimestamp(7, {100}), true, true, false, false, "flags beyond its data"},
      {extendedTimestamp(2, {200}), true, false, true, false, "access only, first slot"},
      {extraRecord(0x000A, std::string(32, 'x')) + extendedTimestamp(5, {100, 300}), true, true, false, true,
       "behind another record"},
      {extendedTimestamp(1, {100}) + extendedTimestamp(7, {1, 2, 3}), true, true, false, false,
       "first of two"},
      {extraRecord(0x000A, std::string(100, 'x')).substr(0, 14) + extendedTimestamp(1, {100}), false, false,
       false, false, "a record that runs past the field ends the walk"},
      {extendedTimestamp(7, {100, 200, 300}).substr(0, 13), true, true, true, false,
       "a record cut by the field's end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The checks expect unset times to stay 0 with their flags false, including when nothing is
    // found.
    zip::ExtendedTimes times;
    ASSERT_EQ(zip::findExtendedTimes(reinterpret_cast<const unsigned char*>(c.field.data()), c.field.size(),
                                        &times),
              c.found);
    EXPECT_EQ(times.hasWrite, c.write);
    EXPECT_EQ(times.hasAccess, c.access);
    EXPECT_EQ(times.hasCreation, c.creation);
    EXPECT_EQ(times.write, c.write ? 100 : 0);
    EXPECT_EQ(times.access, c.access ? 200 : 0);
    EXPECT_EQ(times.creation, c.creation ? 300 : 0);
  }
}

// FILETIME ticks are 100 ns units since 1601, so Unix time 0 is 11644473600 s times 10^7.
// 1592224496 s adds 15922244960000000 ticks, and -1 is one second, 10^7 ticks, earlier.
TEST(ZipRecords, UnixTimesBecomeFileTimesOfTheSameInstant) {
  EXPECT_EQ(zip::unixTimeToFileTimeTicks(0), 116444736000000000ULL);
  EXPECT_EQ(zip::unixTimeToFileTimeTicks(1592224496), 132366980960000000ULL);
  EXPECT_EQ(zip::unixTimeToFileTimeTicks(-1), 116444735990000000ULL);
}

}  // namespace
