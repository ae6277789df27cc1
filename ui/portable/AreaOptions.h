#pragma once
// The ten area options line_0 .. line_9: filling them from the area names, choosing the
// area again after a refresh, restoring the stored one, and the area saved on connect.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

constexpr size_t AREA_OPTION_COUNT = 10;

struct AreaOption {
  bool visible = false;
  bool selected = false;
};
using AreaOptions = std::array<AreaOption, AREA_OPTION_COUNT>;

// The names of a block of NUL-ended names closed by an empty name, at most ten: line_i
// shows name i, the options after the last name are hidden.
std::vector<std::wstring> areaNamesFromBlock(const wchar_t* block);

// LIST_AREAS without a text. Select detour silently, then option with the notification, so
// the kit reports a change and the lines of the area are listed again; without a shown
// selected option the stored area is asked for (LOAD_LOGIN_FIELD flags 3).
struct AreaReselect {
  size_t detour = 0;
  size_t option = 0;
};
std::optional<AreaReselect> reselectArea(const AreaOptions& options);

// LOAD_LOGIN_FIELD flags 3: the stored index when its option is shown, else line_0 when
// shown; a hidden option is never selected (none when no area is shown).
std::optional<size_t> storedAreaOption(int32_t storedIndex, const AreaOptions& options);

// The area saved when a connection comes up: the first shown and selected option, else 0.
int32_t selectedAreaIndex(const AreaOptions& options);

}  // namespace ui
