/*
 * A test window for the connection decisions. Each user action or event hands the current view,
 * the options and a list view over its rows to a ui planner. apply then stores the returned view,
 * follows any SELECT_ROW into currentRow and logs every action as text through describe. The view
 * carried between calls is the shared state, so each call plans from what the previous one left,
 * and tests drive the calls in the order a real window would. takeLog hands over the text lines
 * gathered since the previous take.
 */
#include "tests/ui/ScriptedWindow.h"

#include <cstdio>

#include "base/portable/Utf8.h"
#include "core/portable/AccelMode.h"
#include "core/portable/LanguageTable.h"

namespace uitest {

using ui::ActionKind;
using ui::PostedCommand;

namespace {

// Covers the five PostedCommand values; "?" is reached only by a value outside them.
const char* commandName(PostedCommand command) {
  switch (command) {
    case PostedCommand::DIAL: return "DIAL";
    case PostedCommand::START_ENGINE: return "START_ENGINE";
    case PostedCommand::DISCONNECT: return "DISCONNECT";
    case PostedCommand::SET_ROUTING: return "SET_ROUTING";
    case PostedCommand::SAVE_LOGIN_FIELD: return "SAVE_LOGIN_FIELD";
  }
  return "?";
}

std::string numbered(const char* word, int32_t number) {
  return std::string(word) + " " + std::to_string(number);
}

// A text by its language key, as the language file names it.
std::string text(const char* word, int32_t textId) {
  // The first language key whose id list holds textId names the text, as in "status stb_status7".
  // With no match the number is printed instead, as in "status 7".
  for (const core::LanguageKey& key : core::LANGUAGE_KEYS) {
    for (int i = 0; i < key.idCount; ++i) {
      if (key.ids[i] == textId) return std::string(word) + " " + base::utf16ToUtf8(key.key);
    }
  }
  return numbered(word, textId);
}

// A connection command's flags by the acceleration mode they carry, else in hex.
std::string flagsOf(const ui::WindowAction& action) {
  // Only the two connection commands are read as acceleration modes, by comparing against the
  // packed ACCEL_ALL and ACCEL_PART. Any other command or flag value falls through to hex.
  if (action.command == PostedCommand::DIAL || action.command == PostedCommand::START_ENGINE) {
    if (action.flags == core::packAccelMode(core::ACCEL_ALL)) return "all";
    if (action.flags == core::packAccelMode(core::ACCEL_PART)) return "part";
  }
  char flags[16];
  // %#x adds a 0x prefix, so flags 16 print as "0x10", while 0 prints as just "0". Sixteen bytes
  // hold any 32-bit value in this form.
  std::snprintf(flags, sizeof flags, "%#x", static_cast<unsigned>(action.flags));
  return flags;
}

}  // namespace

std::string describe(const ui::WindowAction& action) {
  switch (action.kind) {
    case ActionKind::SET_STATUS_TEXT: return text("status", action.textId);
    case ActionKind::SHOW_ACC_LINE: return "accline";
    case ActionKind::SHOW_IDLE_CONTROLS: return "idle controls";
    case ActionKind::SHOW_BUSY_CONTROLS: return "busy controls";
    case ActionKind::SHOW_BALLOON: return text("balloon", action.textId);
    case ActionKind::HIDE_TO_TRAY: return "hide";
    case ActionKind::SELECT_ROW: return numbered("select", action.row);
    case ActionKind::SHOW_MESSAGE: return text("message", action.textId);
    case ActionKind::SHOW_LIST_MESSAGE: return "list message";
    case ActionKind::ARM_CLOSE_DEADLINE: return numbered("deadline", action.milliseconds);
    case ActionKind::END_MESSAGE_LOOP: return "quit";
    case ActionKind::REMOVE_TRAY_ICON: return "tray off";
    case ActionKind::POST: {
      // The line starts as, say, "post DIAL all" and grows by the value only when nonzero, by the
      // text only when not empty, and by "event" when the reply comes as an event, giving lines
      // like "post DIAL all l1 event".
      std::string posted = std::string("post ") + commandName(action.command) + " " + flagsOf(action);
      if (action.value != 0) posted += " value " + std::to_string(action.value);
      if (!action.text.empty()) posted += " " + base::utf16ToUtf8(action.text);
      if (action.replyAsEvent) posted += " event";
      return posted;
    }
  }
  return "?";
}

ScriptedWindow::ScriptedWindow() {
  // These defaults make DIAL and START_ENGINE flags print as "all" unless a test changes
  // options.accel.
  options.isVip = true;
  options.mode = ui::ConnectionMode::TUNNEL;
  options.accel = core::ACCEL_ALL;
}

// Rebuilds the rows from scratch but leaves currentRow as it was. A row is refused if any entry in
// refused equals its index; duplicate or out-of-range entries have no further effect.
void ScriptedWindow::setLines(int32_t count, std::vector<int32_t> refused) {
  rows.clear();
  for (int32_t i = 0; i < count; ++i) {
    bool usable = true;
    for (int32_t r : refused) usable = usable && r != i;
    rows.push_back({L"l" + std::to_wstring(i), usable});
  }
}

ui::ServerListView ScriptedWindow::listView() {
  ui::ServerListView list;
  list.rowCount = static_cast<int32_t>(rows.size());
  list.currentRow = currentRow;
  // The lambda captures this, so the list view is valid only while the window lives. Each read is
  // recorded before rows.at, which throws std::out_of_range for a row outside the list.
  list.lineAt = [this](int32_t row) {
    rowsLookedAt.push_back(row);
    return rows.at(static_cast<size_t>(row));
  };
  return list;
}

void ScriptedWindow::apply(const ui::ConnectionOutcome& outcome) {
  // The new view is stored before the actions are logged. SELECT_ROW is applied here so that the
  // next listView reports the selected row as current.
  view = outcome.view;
  for (const ui::WindowAction& action : outcome.actions) {
    if (action.kind == ActionKind::SELECT_ROW) currentRow = action.row;
    log.push_back(describe(action));
  }
}

void ScriptedWindow::event(uint32_t event) {
  // The context is built anew for each event, so changes a test makes to options or areaIndex
  // between events take effect.
  ui::EventContext context{options, areaIndex, listView()};
  apply(ui::onConnectionEvent(view, event, context));
}

ui::ConnectOutcome ScriptedWindow::connectClick() {
  ui::ConnectOutcome outcome = ui::planConnectClick(view, options, listView());
  apply(outcome);
  return outcome;
}

ui::ConnectOutcome ScriptedWindow::activate(int32_t row) {
  // The row is read directly with rows.at, not through the list view. Activating a row therefore
  // leaves rowsLookedAt untouched, and an index outside the list throws.
  ui::ConnectOutcome outcome =
      ui::planUserConnect(view, options, rows.at(static_cast<size_t>(row)));
  apply(outcome);
  return outcome;
}

void ScriptedWindow::disconnectClick() {
  apply(ui::planDisconnect(view, ui::DisconnectSource::BUTTON));
}

void ScriptedWindow::close() { apply(ui::planClose(view)); }

void ScriptedWindow::closeDeadline() { apply(ui::onCloseDeadline(view)); }

std::vector<std::string> ScriptedWindow::takeLog() {
  std::vector<std::string> taken;
  // Swapping leaves log empty, so the next take holds only later actions.
  taken.swap(log);
  return taken;
}

}  // namespace uitest
