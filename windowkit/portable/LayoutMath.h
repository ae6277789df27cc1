#pragma once
// Sharing a length among the children of a vertical or horizontal layout.
#include <vector>

namespace windowkit {

struct LayoutItem {
  int fixed = 0;  // 0: the item stretches
  int min = 0;
  int max = 0;  // 0: no maximum
};

// The length of each item within `available`: a fixed item keeps its length within its
// minimum and maximum; stretching items share what the fixed ones leave equally, each
// within its own bounds (an item held at a bound leaves the rest to the others), and the
// last stretching item takes the pixels the division leaves over. Nothing is negative.
std::vector<int> distributeLength(int available, const std::vector<LayoutItem>& items);

}  // namespace windowkit
