#pragma once
// What a decision of the window asks the window to do, in order. The decisions stay free
// of controls and of the queue; the window carries the steps out on its controls.
#include <cstdint>
#include <string>
#include <vector>

#include "core/portable/CommandCodes.h"

namespace ui {

// The commands the connection decisions post.
enum class PostedCommand : int32_t {
  DIAL = core::DIAL,
  START_ENGINE = core::START_ENGINE,
  DISCONNECT = core::DISCONNECT,
  SET_ROUTING = core::SET_ROUTING,
  SAVE_LOGIN_FIELD = core::SAVE_LOGIN_FIELD,
};

enum class ActionKind {
  SET_STATUS_TEXT,     // lab_status shows the token of textId
  SHOW_ACC_LINE,       // lab_accline shows stb_accline followed by AppState.accLineText
  SHOW_IDLE_CONTROLS,  // enable Btn_lianjie and the five mode options, disable Btn_duankai
  SHOW_BUSY_CONTROLS,  // disable Btn_lianjie and the five mode options, enable Btn_duankai
  POST,                // post command with flags, value and text (none when empty)
  SHOW_BALLOON,        // tray balloon with language textId (title, icon and time-out below)
  HIDE_TO_TRAY,        // the window stays in the tray
  SELECT_ROW,          // select row of list_servers with the selection notification
  SHOW_MESSAGE,        // message box with language textId, caption mb_tip_cap
  SHOW_LIST_MESSAGE,   // message box with AppState.listMessage, caption mb_tip_cap
  ARM_CLOSE_DEADLINE,  // start the close deadline timer for milliseconds
  END_MESSAGE_LOOP,    // PostQuitMessage(0)
  REMOVE_TRAY_ICON,    // Shell_NotifyIconW(NIM_DELETE)
};

struct WindowAction {
  ActionKind kind;
  int32_t textId = 0;
  int32_t row = 0;
  int32_t milliseconds = 0;
  PostedCommand command = PostedCommand::DISCONNECT;
  int32_t flags = 0;
  int32_t value = 0;
  std::wstring text{};
  // The reply message of the command: the connection event message instead of
  // MSG_COMMAND_RESULT (connection commands report through connection events).
  bool replyAsEvent = false;

  bool operator==(const WindowAction& other) const;
  bool operator!=(const WindowAction& other) const { return !(*this == other); }
};

using WindowActions = std::vector<WindowAction>;

WindowAction act(ActionKind kind);
WindowAction statusTextAction(int32_t textId);
WindowAction balloonAction(int32_t textId);
WindowAction selectRowAction(int32_t row);
WindowAction messageAction(int32_t textId);
WindowAction closeDeadlineAction(int32_t milliseconds);
WindowAction postAction(PostedCommand command, int32_t flags, int32_t value = 0,
                        std::wstring text = {}, bool replyAsEvent = false);

// The end of the message loop; the tray icon goes with it, not before.
void appendLoopEnd(WindowActions& actions);

// The tray balloon: title ni_title, the information icon, 3 s; the text is
// cut to 255 characters and the title to 63, the sizes of the tray record's fields.
constexpr uint32_t BALLOON_ICON_INFO = 1;  // NIIF_INFO
constexpr uint32_t BALLOON_TIMEOUT_MS = 3000;
constexpr uint32_t BALLOON_RECORD_FLAGS = 0x97;  // message, icon, tip, info, show tip

}  // namespace ui
