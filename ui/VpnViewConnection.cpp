// Connection events ("RasDialEvent") and the connection decisions' actions carried out on
// the window: status texts, the connection controls, commands, balloons, rows.
#include "ui/VpnView.h"

#include "core/LanguageTexts.h"
#include "core/Language.h"
#include "windowkit/MultiLanguage.h"

namespace ui {

namespace {

// A missing option counts as not selected.
bool isSelected(const windowkit::COptionUI* option) { return option && option->isSelected(); }

// Missing controls are skipped, so a skin without some of them is tolerated here.
void setEnabled(windowkit::CControlUI* control, bool enabled) {
  if (control) control->setEnabled(enabled);
}

}  // namespace

void CVpnView::onConnectionEvent(uint32_t event) {
  // ui::onConnectionEvent makes the decision from the members and this snapshot of the controls;
  // the window only reads the controls and carries out the outcome.
  EventContext context;
  context.options = connectOptions();
  context.areaIndex = selectedAreaIndex(areaOptions());
  context.list = serverListView();
  apply(ui::onConnectionEvent(connection_, event, context));
}

ConnectOptions CVpnView::connectOptions() const {
  ConnectOptions options;
  options.isVip = appState->getIsVip();
  // IKEv2 and PPTP both give the tunnel mode and are checked before the SS option; with none
  // selected the mode keeps ConnectOptions' default, and the acceleration choice below works the
  // same way.
  if (isSelected(ikev2Option) || isSelected(pptpOption)) {
    options.mode = ConnectionMode::TUNNEL;
  } else if (isSelected(ssOption)) {
    options.mode = ConnectionMode::ENGINE;
  }
  if (isSelected(allOption)) {
    options.accel = core::ACCEL_ALL;
  } else if (isSelected(partOption)) {
    options.accel = core::ACCEL_PART;
  }
  return options;
}

LineRow CVpnView::lineOf(const std::wstring& serverId) const {
  core::ServerRecord record = {};
  // An empty id is never looked up, so a row without userdata gives an unusable line.
  const bool found = !serverId.empty() && appState->findServer(serverId, record);
  // The service marks a line the account may not use with "canuse" 0.
  return LineRow{serverId, found && !record.canUseZero};
}

ServerListView CVpnView::serverListView() const {
  ServerListView view;
  // Without the list the view keeps its defaults and has no lineAt function.
  if (!serverList) return view;
  view.rowCount = serverList->getCount();
  view.currentRow = serverList->getCurSel();
  // The function reads the list when it is called, not now; a row with no item gives the unusable
  // line of an empty id.
  view.lineAt = [this](int32_t row) {
    windowkit::CControlUI* item = serverList->getItemAt(row);
    return lineOf(item ? item->getUserData() : std::wstring());
  };
  return view;
}

AreaOptions CVpnView::areaOptions() const {
  AreaOptions options{};
  for (size_t i = 0; i < lineOptions.size(); ++i) {
    // Slots with no control keep their value-initialized state.
    if (!lineOptions[i]) continue;
    options[i].visible = lineOptions[i]->isVisible();
    options[i].selected = lineOptions[i]->isSelected();
  }
  return options;
}

void CVpnView::setConnectionControls(bool idle) {
  // Idle enables connect and the protocol and acceleration options and disables disconnect; busy
  // is the reverse.
  setEnabled(connectButton, idle);
  setEnabled(disconnectButton, !idle);
  for (windowkit::COptionUI* option : {ikev2Option, pptpOption, ssOption, allOption, partOption}) {
    setEnabled(option, idle);
  }
}

void CVpnView::showAccLine() {
  if (accLineLabel) accLineLabel->setText(core::langToken(core::TEXT_STB_ACCLINE) + appState->getAccLineText());
}

void CVpnView::apply(const ConnectionOutcome& outcome) {
  // The members first: a message box below runs a modal loop in which the next event
  // may arrive.
  connection_ = outcome.view;
  for (const WindowAction& action : outcome.actions) {
    switch (action.kind) {
      case ActionKind::SET_STATUS_TEXT:
        if (statusLabel) statusLabel->setText(core::langToken(action.textId));
        break;
      case ActionKind::SHOW_ACC_LINE:
        showAccLine();
        break;
      case ActionKind::SHOW_IDLE_CONTROLS:
        setConnectionControls(true);
        break;
      case ActionKind::SHOW_BUSY_CONTROLS:
        setConnectionControls(false);
        break;
      case ActionKind::POST: {
        core::Command c = command(static_cast<int32_t>(action.command), action.flags);
        c.value = action.value;
        // Commands marked to reply as an event come back under the connection-event message, so
        // their result goes through onConnectionEvent instead of onCommandResult.
        if (action.replyAsEvent) c.replyMessage = rasDialEventMsg;
        if (action.command == PostedCommand::DIAL || action.command == PostedCommand::START_ENGINE) {
          // Dialling or starting the engine records the acceleration mode that its flags carry.
          accelMode = core::accelModeOf(action.flags);
        }
        // An empty text is posted as no text.
        post(c, action.text.empty() ? nullptr : &action.text);
        break;
      }
      case ActionKind::SHOW_BALLOON:
        // The balloon text comes from the action's text id; the title is the same text for every
        // balloon.
        trayIcon.showBalloon(core::languageTexts().textOf(action.textId), core::languageTexts().textOf(core::TEXT_NI_TITLE));
        break;
      case ActionKind::HIDE_TO_TRAY:
        ShowWindow(getHWND(), SW_HIDE);
        break;
      case ActionKind::SELECT_ROW:
        if (serverList) serverList->selectItem(action.row, false, true);
        break;
      case ActionKind::SHOW_MESSAGE:
        showBox(core::languageTexts().textOf(action.textId), core::TEXT_MB_TIP_CAP);
        break;
      case ActionKind::SHOW_LIST_MESSAGE:
        showBox(appState->getListMessage(), core::TEXT_MB_TIP_CAP);
        break;
      case ActionKind::ARM_CLOSE_DEADLINE:
        // onTimer kills this timer on its first tick and hands the members to onCloseDeadline.
        SetTimer(getHWND(), TIMER_CLOSE_DEADLINE, static_cast<UINT>(action.milliseconds), nullptr);
        break;
      case ActionKind::END_MESSAGE_LOOP:
        // Set before the quit is posted, so results and events that still arrive show no box.
        messageLoopEnding_ = true;
        PostQuitMessage(0);
        break;
      case ActionKind::REMOVE_TRAY_ICON:
        trayIcon.remove();
        break;
    }
  }
}

}  // namespace ui
