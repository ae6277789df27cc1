/*
 * Pure helpers over the ten area option flags: they split a name block, pick the detour and option
 * for a reselect, check a stored index and read the selected one, returning indices and leaving
 * the controls to the caller.
 */
#include "ui/portable/AreaOptions.h"

namespace ui {

std::vector<std::wstring> areaNamesFromBlock(const wchar_t* block) {
  std::vector<std::wstring> names;
  if (!block) return names;
  while (*block && names.size() < AREA_OPTION_COUNT) {
    names.emplace_back(block);
    // Steps past the name and its NUL, so L"ab\0c\0\0" gives "ab" then "c" and stops at the empty
    // name.
    block += names.back().size() + 1;
  }
  return names;
}

std::optional<AreaReselect> reselectArea(const AreaOptions& options) {
  for (size_t k = 0; k < AREA_OPTION_COUNT; ++k) {
    if (!options[k].selected) continue;
    if (!options[k].visible) return std::nullopt;
    // The detour is the option before k, or option 1 when k is 0: selected 3 gives detour 2.
    return AreaReselect{k == 0 ? 1 : k - 1, k};
  }
  return std::nullopt;
}

std::optional<size_t> storedAreaOption(int32_t storedIndex, const AreaOptions& options) {
  if (storedIndex >= 0 && static_cast<size_t>(storedIndex) < AREA_OPTION_COUNT &&
      options[static_cast<size_t>(storedIndex)].visible) {
    return static_cast<size_t>(storedIndex);
  }
  if (options[0].visible) return 0;
  return std::nullopt;
}

int32_t selectedAreaIndex(const AreaOptions& options) {
  for (size_t i = 0; i < AREA_OPTION_COUNT; ++i) {
    if (options[i].visible && options[i].selected) return static_cast<int32_t>(i);
  }
  // Also 0 when no option is both shown and selected.
  return 0;
}

}  // namespace ui
