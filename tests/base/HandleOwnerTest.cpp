// The one scoped owner of handles: each value is closed exactly once, whatever moves it.
#include "base/HandleOwner.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/Md5.h"

namespace {

// Each close made through CountedTraits is appended here, so a test can check both which values
// were closed and how many times; the fixture empties it before every test.
std::vector<int> g_closed;

// Handles are small numbers here; 0 is none.
struct CountedTraits {
  using Value = int;
  // CountedTraits gives ScopedHandle its value type, its empty value and its close action; closing
  // only records the number, so no real resource is involved.
  static Value none() { return 0; }
  static bool isValid(Value v) { return v != 0; }
  static void close(Value v) { g_closed.push_back(v); }
};
using CountedHandle = base::ScopedHandle<CountedTraits>;

class ScopedHandleTest : public testing::Test {
 protected:
  void SetUp() override { g_closed.clear(); }
};

TEST_F(ScopedHandleTest, ClosesOnceWhenItGoes) {
  { CountedHandle handle(7); }
  EXPECT_EQ(g_closed, std::vector<int>{7});
}

TEST_F(ScopedHandleTest, MovedHandleIsClosedByItsLastOwnerOnly) {
  {
    // One value passes through a move construction and then a move assignment; the record stays
    // empty inside the block and holds 7 once after it, so only the last owner closed it.
    CountedHandle first(7);
    CountedHandle second(std::move(first));
    EXPECT_FALSE(first.valid());
    CountedHandle third;
    third = std::move(second);
    EXPECT_EQ(third.get(), 7);
    EXPECT_TRUE(g_closed.empty());
  }
  EXPECT_EQ(g_closed, std::vector<int>{7});
}

TEST_F(ScopedHandleTest, ResetClosesTheOldValueAndReleaseGivesItUp) {
  CountedHandle handle(7);
  handle.reset(8);
  EXPECT_EQ(g_closed, std::vector<int>{7});
  EXPECT_EQ(handle.release(), 8);
  EXPECT_FALSE(handle.valid());
  handle.reset();
  EXPECT_EQ(g_closed, std::vector<int>{7});
}

TEST_F(ScopedHandleTest, OutClosesTheOldValueBeforeHandingOutTheSlot) {
  CountedHandle handle(7);
  *handle.out() = 9;
  EXPECT_EQ(g_closed, std::vector<int>{7});
  EXPECT_EQ(handle.get(), 9);
}

TEST(KernelHandle, BothNoneValuesOfTheSystemCountAsNone) {
  EXPECT_FALSE(base::UniqueHandle(nullptr).valid());
  EXPECT_FALSE(base::UniqueHandle(INVALID_HANDLE_VALUE).valid());
  base::UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_TRUE(event.valid());
}

// Digests come back as lowercase hex in wide text, checked for zero input bytes and for three
// bytes.
TEST(Md5Hex, KnownDigests) {
  std::wstring hex;
  ASSERT_TRUE(base::md5Hex("", 0, hex));
  EXPECT_EQ(hex, L"d41d8cd98f00b204e9800998ecf8427e");
  ASSERT_TRUE(base::md5Hex("abc", 3, hex));
  EXPECT_EQ(hex, L"900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
