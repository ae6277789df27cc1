/*
 * Chooses the text and colour that a button or option paints from its plain text, per-state texts,
 * colours and state. Both start from the plain or disabled text in the enabled or disabled colour,
 * falling back to the kit's defaults when a colour is 0. The first active state among pushed, hot
 * and focused that has a colour then takes over. An unselected option uses the button rule with
 * pushed cleared; a selected one keeps the selected colour and changes only the text.
 * stateTextAttribute maps skin attribute names to the slots where these texts are stored.
 */
#include "ui/portable/StateText.h"

namespace ui {

namespace {

uint32_t orDefault(uint32_t colour, uint32_t fallback) { return colour != 0 ? colour : fallback; }

std::wstring enabledOrDisabledText(std::wstring_view plainText, const StateTexts& texts,
                                   const ControlTextState& state) {
  // The disabled text replaces the plain text only when it is non-empty.
  if (!state.enabled && !texts[TEXT_DISABLED].empty()) return texts[TEXT_DISABLED];
  return std::wstring(plainText);
}

struct StateOverride {
  bool active;
  uint32_t colour;
  StateTextSlot slot;
};

// The states that take over a paint, in the order they are tried.
std::array<StateOverride, 3> stateOverrides(const ControlTextState& state,
                                            const TextColours& colours) {
  // Array order is priority: pushed before hot before focused.
  return {{{state.pushed, colours.pushed, TEXT_PUSHED},
           {state.hot, colours.hot, TEXT_HOT},
           {state.focused, colours.focused, TEXT_FOCUSED}}};
}

}  // namespace

std::optional<StateTextSlot> stateTextAttribute(std::wstring_view name, bool isOption) {
  if (name == L"normaltext") return TEXT_NORMAL;
  if (name == L"hottext") return TEXT_HOT;
  if (name == L"pushedtext") return TEXT_PUSHED;
  if (name == L"focusedtext") return TEXT_FOCUSED;
  if (name == L"disabledtext") return TEXT_DISABLED;
  if (isOption && name == L"selectedtext") return TEXT_SELECTED;
  return std::nullopt;
}

TextToDraw chooseButtonText(std::wstring_view plainText, const StateTexts& texts,
                            const TextColours& colours, const ControlTextState& state,
                            const DefaultTextColours& defaults) {
  TextToDraw paint;
  // An empty plain text draws nothing, even when state texts are set.
  if (plainText.empty()) return paint;
  paint.draw = true;
  paint.colour = state.enabled ? orDefault(colours.text, defaults.text)
                               : orDefault(colours.disabled, defaults.disabled);
  paint.text = enabledOrDisabledText(plainText, texts, state);
  for (const StateOverride& o : stateOverrides(state, colours)) {
    // An active state with no colour is passed over, so a hot control with only a hot text keeps
    // the plain text. The first state that has a colour ends the search and keeps its colour even
    // when its text is empty.
    if (!o.active || o.colour == 0) continue;
    paint.colour = o.colour;
    if (!texts[o.slot].empty()) paint.text = texts[o.slot];
    break;
  }
  return paint;
}

TextToDraw chooseOptionText(std::wstring_view plainText, const StateTexts& texts,
                            const TextColours& colours, const ControlTextState& state,
                            const DefaultTextColours& defaults) {
  if (!state.selected) {
    ControlTextState unpushed = state;
    // A copy with pushed cleared, so an unselected option never shows the pushed colour or text.
    unpushed.pushed = false;
    return chooseButtonText(plainText, texts, colours, unpushed, defaults);
  }
  TextToDraw paint;
  if (plainText.empty()) return paint;
  paint.draw = true;
  // Takes the selected colour, else the text colour, else the kit default. With selected 0 and
  // text 0xFF112233, the result is 0xFF112233.
  const uint32_t textColour = orDefault(orDefault(colours.selected, colours.text), defaults.text);
  paint.colour = state.enabled ? textColour : orDefault(colours.disabled, defaults.disabled);
  paint.text = enabledOrDisabledText(plainText, texts, state);
  for (const StateOverride& o : stateOverrides(state, colours)) {
    // Here a state needs both a colour and a text to win, and it changes only the text. A winning
    // state also skips the selected text.
    if (o.active && o.colour != 0 && !texts[o.slot].empty()) {
      paint.text = texts[o.slot];
      return paint;
    }
  }
  // The selected text, when set, replaces the plain or disabled text.
  if (!texts[TEXT_SELECTED].empty()) paint.text = texts[TEXT_SELECTED];
  return paint;
}

}  // namespace ui
