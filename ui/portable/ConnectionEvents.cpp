#include "ui/portable/ConnectionEvents.h"

namespace ui {

namespace {

struct ProgressState {
  uint32_t event;
  int32_t state;
};

constexpr ProgressState PROGRESS_STATES[] = {
    {core::EVENT_OPEN_PORT, STATE_OPENING},
    {core::EVENT_CONNECT_DEVICE, STATE_CONNECTING},
    {core::EVENT_AUTHENTICATE, STATE_AUTHENTICATING},
    {core::EVENT_AUTH_PROJECT, STATE_LOGGING_IN},
    {core::CONN_DISCONNECTING, STATE_DISCONNECTING},
    {core::CONN_SWITCHING_LINE, STATE_SWITCHING_LINE},
};

// The route helper's modes have the acceleration modes' values.
int32_t routeMode(const ConnectOptions& options) {
  return options.accel == core::ACCEL_PART ? core::ACCEL_PART : core::ACCEL_ALL;
}

void onConnected(ConnectionOutcome& out, const EventContext& context) {
  ConnectionView& view = out.view;
  if (view.connectionState == STATE_CONNECTED) return;  // a second Connected changes nothing
  view.connectionState = STATE_CONNECTED;
  // A stop is on its way (the user or the close asked before the connection came up):
  // the connection is not set up for use; its end follows.
  if (view.stopAsked || view.quitWhenDisconnected) return;
  WindowActions& actions = out.actions;
  actions.push_back(act(ActionKind::SHOW_ACC_LINE));
  if (context.options.mode != ConnectionMode::ENGINE) {
    actions.push_back(postAction(PostedCommand::SET_ROUTING,
                                 ROUTING_APPLY_FLAG + routeMode(context.options)));
    view.routingOn = true;
  }
  actions.push_back(act(ActionKind::HIDE_TO_TRAY));
  actions.push_back(balloonAction(core::TEXT_NI_CONINFO));
  // A connection that was up and then drops is not dialled again.
  view.switchCounter = 0;
  actions.push_back(
      postAction(PostedCommand::SAVE_LOGIN_FIELD, SAVE_AREA_FIELD_FLAGS, context.areaIndex));
}

// Walks the rows after the current one, wrapping, each at most once, and starts the
// first line that connectServer accepts. False when the list is empty or refuses all.
bool switchToNextLine(ConnectionOutcome& out, const EventContext& context) {
  // Refusals that hold for every line (membership, options) end the walk before any
  // line is looked up.
  const LineRow anyUsableLine{L"", true};
  if (planConnect(out.view, context.options, anyUsableLine, false).result != CONNECT_POSTED) {
    return false;
  }
  const ServerListView& list = context.list;
  int32_t row = list.currentRow;
  for (int32_t tried = 0; tried < list.rowCount; ++tried) {
    row = row + 1 < list.rowCount && row + 1 >= 0 ? row + 1 : 0;
    ConnectOutcome start = planConnect(out.view, context.options, list.lineAt(row), false);
    if (start.result != CONNECT_POSTED) continue;  // refused lines are skipped silently
    out.actions.push_back(selectRowAction(row));
    out.actions.insert(out.actions.end(), start.actions.begin(), start.actions.end());
    out.view = start.view;
    return true;
  }
  return false;
}

void showIdle(ConnectionOutcome& out, const EventContext& context) {
  ConnectionView& view = out.view;
  view.switchCounter = 0;
  out.actions.push_back(act(ActionKind::SHOW_IDLE_CONTROLS));
  if (view.routingOn) {
    out.actions.push_back(postAction(PostedCommand::SET_ROUTING, routeMode(context.options)));
    view.routingOn = false;
  }
  out.actions.push_back(act(ActionKind::SHOW_ACC_LINE));
  out.actions.push_back(balloonAction(core::TEXT_NI_CUTINFO));
}

void onEnded(ConnectionOutcome& out, const EventContext& context) {
  ConnectionView& view = out.view;
  const bool quitting = view.quitWhenDisconnected;
  if (quitting) out.actions.push_back(act(ActionKind::END_MESSAGE_LOOP));
  // A connection command without a worker, or one that could not start, answers with
  // this event alone: it still ends the attempt, so the controls come back.
  if (hasConnection(view)) {
    const int32_t counter = view.switchCounter;
    view.connectionState = STATE_IDLE;
    if (counter < 0 && !quitting) {
      // The end of the connection the user replaced; the new one's events follow.
      view.switchCounter = -counter;
    } else {
      view.attemptOpen = false;
      view.stopAsked = false;
      const bool switching = !quitting && counter >= 1 && counter <= SWITCH_COUNTER_LAST;
      if (switching && switchToNextLine(out, context)) {
        view.switchCounter = counter + 1;
      } else {
        showIdle(out, context);
      }
    }
  }
  if (quitting) out.actions.push_back(act(ActionKind::REMOVE_TRAY_ICON));
}

}  // namespace

ConnectionOutcome onConnectionEvent(const ConnectionView& view, uint32_t event,
                                    const EventContext& context) {
  ConnectionOutcome out{view, {}};
  // Progress that belongs to no connection of this window (RAS posts its states, so one
  // can arrive after the thread's last event) only refreshes the status text.
  const bool current = hasConnection(view);
  if (event == core::EVENT_DISCONNECTED) {
    onEnded(out, context);
  } else if (event == core::EVENT_CONNECTED) {
    if (current) onConnected(out, context);
  } else {
    for (const ProgressState& progress : PROGRESS_STATES) {
      if (progress.event == event && current) out.view.connectionState = progress.state;
    }
  }
  out.actions.push_back(statusTextAction(statusTextId(out.view.connectionState)));
  return out;
}

}  // namespace ui
