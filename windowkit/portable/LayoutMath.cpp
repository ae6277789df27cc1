#include "windowkit/portable/LayoutMath.h"

#include <algorithm>

namespace windowkit {

namespace {

int clampToBounds(int length, const LayoutItem& item) {
  if (item.max > 0 && length > item.max) length = item.max;
  if (length < item.min) length = item.min;
  return std::max(length, 0);
}

}  // namespace

std::vector<int> distributeLength(int available, const std::vector<LayoutItem>& items) {
  std::vector<int> lengths(items.size(), 0);
  std::vector<size_t> stretching;
  int remaining = available;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].fixed > 0) {
      lengths[i] = clampToBounds(items[i].fixed, items[i]);
      remaining -= lengths[i];
    } else {
      stretching.push_back(i);
    }
  }
  // Items whose share falls outside their bounds take the bound and leave the rest to the
  // others; repeat until every share fits.
  bool changed = true;
  while (changed && !stretching.empty()) {
    changed = false;
    int share = std::max(remaining, 0) / static_cast<int>(stretching.size());
    for (size_t k = 0; k < stretching.size();) {
      const LayoutItem& item = items[stretching[k]];
      int bounded = clampToBounds(share, item);
      if (bounded != share) {
        lengths[stretching[k]] = bounded;
        remaining -= bounded;
        stretching.erase(stretching.begin() + static_cast<std::ptrdiff_t>(k));
        changed = true;
      } else {
        ++k;
      }
    }
  }
  if (stretching.empty()) return lengths;
  int count = static_cast<int>(stretching.size());
  int share = std::max(remaining, 0) / count;
  for (size_t k = 0; k < stretching.size(); ++k) lengths[stretching[k]] = share;
  // The last one takes the remainder, unless its maximum forbids.
  size_t last = stretching.back();
  lengths[last] = clampToBounds(std::max(remaining, 0) - share * (count - 1), items[last]);
  return lengths;
}

}  // namespace windowkit
