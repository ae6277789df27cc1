/*
 * Runs one tunnel dial on a worker thread. RasDialThread owns the heap job and reaches the
 * connection manager through a hold; it fills a DialContext, and runDial fills every null seam
 * with the process default. Dial::run passes the gate, writes the phonebook entry for the chosen
 * protocol, dials with the reply window as RAS's notifier, then polls the status until the
 * connection ends or a stop arrives. Every path past the gate calls finish, which reopens the gate
 * before sending EVENT_DISCONNECTED. The static_asserts keep this program's event numbers and
 * message id equal to RAS's, so the window reads both alike.
 */
#include "connection/RasDial.h"

#include <ctime>
#include <string>
#include <vector>

#include "base/portable/FixedText.h"
#include "connection/ConnectManager.h"
#include "connection/RasEntry.h"
#include "core/AppState.h"
#include "core/Language.h"
#include "core/LanguageTexts.h"
#include "core/Settings.h"
#include "core/WorkerContext.h"
#include "core/portable/TextIds.h"

namespace connection {

// RAS posts its own states to the window that the dial names, beside the events this
// program sends: both must read alike.
constexpr bool isRasState(core::ConnectionEvent event, RASCONNSTATE state) {
  return static_cast<uint32_t>(event) == static_cast<uint32_t>(state);
}
static_assert(isRasState(core::EVENT_OPEN_PORT, RASCS_OpenPort) &&
                  isRasState(core::EVENT_CONNECT_DEVICE, RASCS_ConnectDevice) &&
                  isRasState(core::EVENT_AUTHENTICATE, RASCS_Authenticate) &&
                  isRasState(core::EVENT_AUTH_PROJECT, RASCS_AuthProject) &&
                  isRasState(core::EVENT_CONNECTED, RASCS_Connected) &&
                  isRasState(core::EVENT_DISCONNECTED, RASCS_Disconnected),
              "the connection events are RAS's connection states");
static_assert(core::CONNECTION_EVENT_MESSAGE_FALLBACK == WM_RASDIALEVENT, "RAS's message id");

namespace {

const wchar_t NEEDS_RESTART_TEXT[] = L"拨号连接出错，请重新启动计算机以解决该问题。";

int64_t systemClock() { return static_cast<int64_t>(std::time(nullptr)); }

// Holds only references, so everything it names must outlive run.
struct Dial {
  const core::Command& command;
  core::AppState& state;
  const core::Settings& settings;
  IRasApi& ras;
  DialGate& gate;
  const DialContext& context;

  void send(WPARAM event) const {
    // SendMessageW is synchronous and returns after the window has handled the event. Without a
    // reply window, nothing is sent.
    if (command.replyWindow) SendMessageW(command.replyWindow, command.replyMessage, event, 0);
  }

  // The gate opens for the next dial before the window hears the last event.
  void finish() const {
    gate.leave();
    send(core::EVENT_DISCONNECTED);
  }

  // Passed to chooseEntryProtocol as a callback, not evaluated beforehand.
  bool caTrusted() const {
    CaContext ca;
    ca.calls = context.certificates;
    ca.workDir = state.getWorkDir();
    ca.thumbprintHex = settings.vpnCaSha1;
    return ensureVpnCaInstalled(ca);
  }

  // Only a stop requested after stopMark counts, so stops meant for earlier dials are ignored.
  bool stopped() const { return context.stop->requestedSince(context.stopMark); }

  // Ends on a stop asked after this dial was posted, when the status read fails (the
  // handle is gone) or when RAS reports the connection ended or failed.
  void supervise(HRASCONN connection) const {
    // With the default 1000 ms interval, the status is read about once a second until a new stop
    // ends the wait.
    while (!context.stop->waitSince(context.stopMark, context.superviseIntervalMs)) {
      RasStatus status = {};
      if (ras.connectStatus(connection, status) != NO_ERROR) return;
      if (status.state == RASCS_Disconnected || status.error != 0) return;
    }
  }

  DWORD run() const {
    core::ServerRecord line = {};
    // A missing id or an unknown server leaves a default record. Its empty entries end the dial
    // right after the gate, so the window still receives EVENT_DISCONNECTED.
    if (!command.text || !state.findServer(command.text, line)) line = core::ServerRecord();
    DialGate::Entry entry = gate.enter();
    // A dial refused at the gate returns without finish: it sends no event and leaves no gate.
    if (entry == DialGate::Entry::REFUSED) return 0;
    // Stopped while it waited for the older dial (or shut down): it dials nothing.
    if (gate.closed() || stopped()) {
      finish();
      return 0;
    }
    // When entered after another dial, the window is told the line is switching, then the dial
    // pauses switchPauseMs (1000 ms by default).
    if (entry == DialGate::Entry::AFTER_ANOTHER) {
      send(core::CONN_SWITCHING_LINE);
      Sleep(context.switchPauseMs);
    }
    if (line.entries.empty()) {
      finish();
      return 0;
    }
    const EntryProtocol protocol =
        chooseEntryProtocol(state.getOsVersion(), line.protocols, [this] { return caTrusted(); });
    // If there is no usable protocol, or RAS refuses the entry or the key, the dial ends with 0,
    // not 1.
    if (protocol.protocol == TunnelProtocol::NONE ||
        writeEntry(ras, protocol, buildEntryRecord(ras, protocol, line.entries[0].host), settings.l2tpPreSharedKey) !=
            NO_ERROR) {
      finish();
      return 0;
    }
    RASDIALPARAMSW params = {};
    params.dwSize = sizeof(params);
    base::copyToField(params.szEntryName, VPN_ENTRY_NAME);
    // The address comes from dialAddressIndex, given the clock's seconds and the number of
    // addresses; a test can supply its own clock.
    const size_t index = dialAddressIndex((context.clock ? context.clock : systemClock)(), line.entries.size());
    base::copyToField(params.szPhoneNumber, line.entries[index].host);
    base::copyToField(params.szUserName, state.getConnectUserName());
    base::copyToField(params.szPassword, state.getConnectPassword());
    HRASCONN connection = nullptr;
    // Because the reply window is also RAS's notifier, RAS's state messages reach the same window
    // as the events from send.
    const DWORD dialed = ras.dial(params, command.replyWindow, connection);
    SecureZeroMemory(&params, sizeof(params));  // the password leaves no copy on the stack
    if (dialed != NO_ERROR) {
      // Only error 756 shows a modal box, through the context's messageBox when one is set. The
      // box blocks this thread until it is closed.
      if (dialed == RAS_ERROR_NEEDS_RESTART)
        (context.messageBox ? context.messageBox : MessageBoxW)(
            command.replyWindow, NEEDS_RESTART_TEXT, core::languageTexts().textOf(core::TEXT_MB_TIP_CAP).c_str(), MB_OK);
      // A failed dial may still leave a handle, so the connection is hung up and the entry deleted
      // before the dial finishes with 1.
      if (connection) ras.hangUp(connection);
      ras.deleteEntry(VPN_ENTRY_NAME);
      finish();
      return 1;
    }
    // The line's name and area are shown only while the connection is supervised; afterwards the
    // line text returns to the "none" token.
    state.setAccLineText(line.name);
    state.setAccAreaText(line.area);
    supervise(connection);
    state.setAccLineText(core::langToken(core::TEXT_STD_ACCLINENONE));
    send(core::CONN_DISCONNECTING);
    ras.hangUp(connection);
    ras.deleteEntry(VPN_ENTRY_NAME);
    finish();
    return 0;
  }
};

}  // namespace

DWORD runDial(const core::Command& command, const DialContext& context) {
  // Each null member takes the process default: the AppState and Settings singletons, the system
  // RAS and the process dial gate. stop has no default.
  const Dial dial{command,
                  context.state ? *context.state : core::AppState::getInstance(),
                  context.settings ? *context.settings : core::Settings::get(),
                  context.ras ? *context.ras : systemRasApi(),
                  context.gate ? *context.gate : processDialGate(),
                  context};
  return dial.run();
}

DWORD WINAPI RasDialThread(LPVOID argument) {
  // Takes ownership of the heap job, so it is released on every return, including the early one
  // below.
  const core::WorkerJobPtr job(static_cast<core::WorkerJob*>(argument));
  const ManagerHold hold;
  if (!hold) return 0;  // the client closes: nothing is dialled any more
  CConnectManager& manager = *hold;
  DialContext context;
  context.state = &manager.state();
  context.ras = manager.context().ras;
  context.certificates = manager.context().certificates;
  context.gate = &manager.dialGate();
  context.stop = &manager.dialStop();
  // Because the mark was taken at dispatch, a stop requested between dispatch and this thread's
  // start still stops the dial.
  context.stopMark = job->stopMark;
  runDial(job->command, context);
  return 0;
}

}  // namespace connection
