#include "ui/portable/ConnectPlan.h"

namespace ui {

ConnectOutcome planConnect(const ConnectionView& view, const ConnectOptions& options,
                           const LineRow& line, bool showMessages) {
  ConnectOutcome out;
  out.view = view;
  if (!options.isVip) {
    if (showMessages) out.actions.push_back(messageAction(core::TEXT_SUR_TIMEOUT));
    out.result = CONNECT_NOT_MEMBER;
    return out;
  }
  if (!line.usable) {
    if (showMessages) out.actions.push_back(act(ActionKind::SHOW_LIST_MESSAGE));
    out.result = CONNECT_LINE_REFUSED;
    return out;
  }
  if (options.mode == ConnectionMode::NONE || options.accel == core::ACCEL_NONE) {
    out.result = CONNECT_NO_OPTION;
    return out;
  }
  const bool engine = options.mode == ConnectionMode::ENGINE;
  const int32_t state = view.connectionState;
  // The engine is not replaced half-way through a set-up. Neither is any connection
  // whose command is out but whose thread has not reported yet: the new command could
  // replace the queued one, or wait at the dial gate behind a thread nobody stops.
  const bool settingUp = state != STATE_IDLE && state != STATE_CONNECTED;
  const bool notReported = state == STATE_IDLE && view.attemptOpen;
  if ((engine && settingUp) || notReported || view.quitWhenDisconnected) {
    out.result = CONNECT_BUSY;
    return out;
  }
  if (state != STATE_IDLE) {
    out.actions.push_back(postAction(PostedCommand::DISCONNECT, 0, 0, {}, true));
  }
  const PostedCommand command = engine ? PostedCommand::START_ENGINE : PostedCommand::DIAL;
  out.actions.push_back(postAction(command, core::packAccelMode(options.accel), 0, line.serverId, true));
  out.actions.push_back(act(ActionKind::SHOW_BUSY_CONTROLS));
  out.view.attemptOpen = true;
  out.view.stopAsked = false;
  out.result = CONNECT_POSTED;
  return out;
}

ConnectOutcome planUserConnect(const ConnectionView& view, const ConnectOptions& options,
                               const LineRow& line) {
  ConnectOutcome out = planConnect(view, options, line, true);
  if (out.result == CONNECT_POSTED) {
    out.view.switchCounter = view.connectionState == STATE_IDLE ? 1 : -1;
  }
  return out;
}

ConnectOutcome planConnectClick(const ConnectionView& view, const ConnectOptions& options,
                                const ServerListView& list) {
  const int32_t row = list.currentRow < 0 ? 0 : list.currentRow;
  if (row >= list.rowCount) {  // nothing to connect
    ConnectOutcome out;
    out.view = view;
    out.result = CONNECT_LINE_REFUSED;
    return out;
  }
  ConnectOutcome out = planUserConnect(view, options, list.lineAt(row));
  out.actions.insert(out.actions.begin(), selectRowAction(row));
  return out;
}

ConnectionOutcome planDisconnect(const ConnectionView& view, DisconnectSource source) {
  ConnectionOutcome out{view, {}};
  out.view.switchCounter = 0;
  if (hasConnection(view)) {
    // Posted again even when a stop is already out: a stop that reached no thread is
    // lost, and a second click is the user's way to end a connection that came up anyway.
    out.actions.push_back(postAction(PostedCommand::DISCONNECT, 0));
    out.view.stopAsked = true;
  } else if (source == DisconnectSource::BUTTON) {
    out.actions.push_back(act(ActionKind::SHOW_IDLE_CONTROLS));
  }
  return out;
}

ConnectionOutcome planClose(const ConnectionView& view) {
  ConnectionOutcome out{view, {act(ActionKind::HIDE_TO_TRAY)}};
  if (view.quitWhenDisconnected) return out;  // already waiting; the deadline stands
  if (!hasConnection(view)) {
    appendLoopEnd(out.actions);
    return out;
  }
  out.actions.push_back(postAction(PostedCommand::DISCONNECT, 0, 0, {}, true));
  out.actions.push_back(closeDeadlineAction(CLOSE_DEADLINE_MS));
  out.view.quitWhenDisconnected = true;
  out.view.switchCounter = 0;
  out.view.stopAsked = true;
  return out;
}

ConnectionOutcome onCloseDeadline(const ConnectionView& view) {
  ConnectionOutcome out{view, {}};
  if (view.quitWhenDisconnected) appendLoopEnd(out.actions);
  return out;
}

}  // namespace ui
