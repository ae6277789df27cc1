/*
 * Checks distributeLength, which gives each item a share of an available length. In the cases an
 * item's three numbers act as fixed length, minimum and maximum, with zero leaving each one unset,
 * and items without a fixed length share what the fixed ones leave.
 */
#include "windowkit/portable/LayoutMath.h"

#include <gtest/gtest.h>

namespace {

using windowkit::LayoutItem;

TEST(LayoutMath, FixedItemsKeepTheirLengthStretchingOnesShareTheRest) {
  const struct {
    const char* label;
    int available;
    std::vector<LayoutItem> items;
    std::vector<int> lengths;
  } cases[] = {
      {"all_fixed", 100, {{30, 0, 0}, {20, 0, 0}}, {30, 20}},
      {"one_stretch", 100, {{30, 0, 0}, {0, 0, 0}}, {30, 70}},
      {"remainder_to_last", 100, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {33, 33, 34}},
      {"fixed_clamped_by_max", 100, {{80, 0, 50}, {0, 0, 0}}, {50, 50}},
      {"fixed_clamped_by_min", 100, {{10, 40, 0}, {0, 0, 0}}, {40, 60}},
      {"stretch_held_at_max", 100, {{0, 0, 20}, {0, 0, 0}}, {20, 80}},
      {"stretch_held_at_min", 100, {{0, 70, 0}, {0, 0, 0}, {0, 0, 0}}, {70, 15, 15}},
      {"overflow_gives_stretch_nothing", 50, {{40, 0, 0}, {30, 0, 0}, {0, 0, 0}}, {40, 30, 0}},
      {"overflow_keeps_min", 50, {{60, 0, 0}, {0, 10, 0}}, {60, 10}},
      {"last_respects_max", 100, {{0, 0, 0}, {0, 0, 30}}, {70, 30}},
      {"empty", 100, {}, {}},
  };
  // Worked: three stretching items in 100 get 100 / 3 = 33 each, with the remainder of 1 added to
  // the last, giving 34. When fixed items already pass the available 50, a stretching item gets 0,
  // or its minimum of 10 if it has one.
  for (const auto& c : cases) EXPECT_EQ(c.lengths, windowkit::distributeLength(c.available, c.items)) << c.label;
}

}  // namespace
