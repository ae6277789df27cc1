#pragma once
// The per-state texts of buttons and options: besides its plain text a button keeps a
// text for the normal, hot, pushed, focused and disabled states, an option one more for
// the selected state. These rules pick the text and colour a paint draws.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum StateTextSlot : size_t {
  TEXT_NORMAL,  // stored with the plain text by SetNormalText; never drawn on its own
  TEXT_HOT,
  TEXT_PUSHED,
  TEXT_FOCUSED,
  TEXT_DISABLED,
  TEXT_SELECTED,  // options only
  STATE_TEXT_COUNT,
};

using StateTexts = std::array<std::wstring, STATE_TEXT_COUNT>;

// The skin attribute that sets a per-state text ("normaltext", "hottext", "pushedtext",
// "focusedtext", "disabledtext"; "selectedtext" for an option), names compared exactly
// as the kit compares its other attributes; none for any other name.
std::optional<StateTextSlot> stateTextAttribute(std::wstring_view name, bool isOption);

// The control's state at paint time.
struct ControlTextState {
  bool enabled = true;
  bool hot = false;
  bool pushed = false;
  bool focused = false;
  bool selected = false;  // options only
};

// The control's text colours; 0 = not set.
struct TextColours {
  uint32_t text = 0;
  uint32_t disabled = 0;
  uint32_t hot = 0;
  uint32_t pushed = 0;
  uint32_t focused = 0;
  uint32_t selected = 0;  // options only
};

// The kit's colours for a text colour or a disabled text colour that is not set.
struct DefaultTextColours {
  uint32_t text = 0;
  uint32_t disabled = 0;
};

struct TextToDraw {
  bool draw = false;  // a control whose plain text is empty draws no text
  std::wstring text;
  uint32_t colour = 0;
};

// A button: the plain text (the disabled text when disabled and set); then the first of
// pushed, hot, focused whose colour is set gives its colour, and its text when set.
TextToDraw chooseButtonText(std::wstring_view plainText, const StateTexts& texts,
                            const TextColours& colours, const ControlTextState& state,
                            const DefaultTextColours& defaults);

// An option: unselected as a button that is never pushed; selected, in the selected text
// colour when set, with the first of the pushed, hot, focused texts whose colour and
// text are set, else the selected text when set. The states change the text, not the
// colour. The control's own colours are only read: nothing is left changed by a paint.
TextToDraw chooseOptionText(std::wstring_view plainText, const StateTexts& texts,
                            const TextColours& colours, const ControlTextState& state,
                            const DefaultTextColours& defaults);

}  // namespace ui
