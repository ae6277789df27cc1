/*
 * Builds WindowAction values, each a kind plus the few fields that kind uses, so callers can build
 * a list of window steps. Fields a builder does not set keep their defaults. Equality compares the
 * kind and each listed payload field, so two action lists can be compared as wholes.
 */
#include "ui/portable/WindowAction.h"

#include <utility>

namespace ui {

bool WindowAction::operator==(const WindowAction& other) const {
  return kind == other.kind && textId == other.textId && row == other.row &&
         milliseconds == other.milliseconds && command == other.command &&
         flags == other.flags && value == other.value && text == other.text &&
         replyAsEvent == other.replyAsEvent;
}

namespace {

// Shared by the three text actions, which differ only in kind.
WindowAction textAction(ActionKind kind, int32_t textId) {
  WindowAction action{kind};
  action.textId = textId;
  return action;
}

}  // namespace

WindowAction act(ActionKind kind) { return WindowAction{kind}; }

WindowAction statusTextAction(int32_t textId) { return textAction(ActionKind::SET_STATUS_TEXT, textId); }

WindowAction balloonAction(int32_t textId) { return textAction(ActionKind::SHOW_BALLOON, textId); }

WindowAction messageAction(int32_t textId) { return textAction(ActionKind::SHOW_MESSAGE, textId); }

// Only the row is set; the other fields keep their defaults.
WindowAction selectRowAction(int32_t row) {
  WindowAction action{ActionKind::SELECT_ROW};
  action.row = row;
  return action;
}

WindowAction closeDeadlineAction(int32_t milliseconds) {
  WindowAction action{ActionKind::ARM_CLOSE_DEADLINE};
  action.milliseconds = milliseconds;
  return action;
}

// The text is moved into the action.
WindowAction postAction(PostedCommand command, int32_t flags, int32_t value, std::wstring text,
                        bool replyAsEvent) {
  WindowAction action{ActionKind::POST};
  action.command = command;
  action.flags = flags;
  action.value = value;
  action.text = std::move(text);
  action.replyAsEvent = replyAsEvent;
  return action;
}

// Appends two actions in this order: end the message loop, then remove the tray icon.
void appendLoopEnd(WindowActions& actions) {
  actions.push_back(act(ActionKind::END_MESSAGE_LOOP));
  actions.push_back(act(ActionKind::REMOVE_TRAY_ICON));
}

}  // namespace ui
