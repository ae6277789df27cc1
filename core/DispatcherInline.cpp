#include <cstdlib>
#include <optional>
#include <vector>

#include "base/Files.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/DispatcherInternal.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/portable/PathText.h"
#include "core/portable/RtConfigDocument.h"
#include "updater/portable/UpdaterArgs.h"

namespace core {

namespace {

constexpr DWORD AREA_CHOICE_DELAY_MS = 200;
constexpr INT_PTR SHELL_STARTED_ABOVE = 32;

std::wstring textOf(const wchar_t* text) { return text ? text : L""; }

}  // namespace

void replyTo(const Command& command, int32_t status, const wchar_t* text, int32_t flags,
             int32_t value) {
  CommandResult result = {status, nullptr, text, flags, value};
  sendCommandResult(command, command.code, result);
}

void runUpdater(Dispatcher& d, Command& command) {
  std::wstring updater = joinPath(d.state.getWorkDir(), L"update.exe");
  // The updater's four fields: package URL, client path, expected MD5, client name. The
  // URL and the MD5 come from the service: a value that would shift the fields or that
  // the updater would refuse starts nothing, and the client stays open.
  const std::wstring program = base::modulePath(nullptr);
  const std::optional<std::wstring> target = updater::targetPathForLine(program, base::shortPathOf);
  if (!target) {
    DRELK_LOG_INFO("updater not started: the client's path %ls holds a comma, which would end its field, "
                   "and the system gives no short form of it without one",
                   program.c_str());
    return;
  }
  updater::ArgsFault fault = updater::ArgsFault::NONE;
  const std::optional<std::wstring> parameters = updater::formatUpdaterArgs(
      {textOf(command.text), *target, textOf(command.text2), L"DrelkVpn.exe"}, &fault);
  if (!parameters) {
    DRELK_LOG_INFO("updater not started: %ls", updater::argsFaultText(fault));
    return;
  }
  HINSTANCE started = d.shellExecute(nullptr, L"open", updater.c_str(), parameters->c_str(),
                                     nullptr, SW_SHOW);
  // The client closes only for an updater that runs: else the user keeps a working client.
  INT_PTR result = reinterpret_cast<INT_PTR>(started);
  if (result <= SHELL_STARTED_ABOVE) {
    DRELK_LOG_INFO("updater did not start (shell result %d)", static_cast<int>(result));
    return;
  }
  if (command.replyWindow) PostMessageW(command.replyWindow, WM_CLOSE, 0, 0);
}

void listAreas(Dispatcher& d, Command& command) {
  if (command.flags & 1) {
    std::wstring block = d.state.getAreaNames();
    if (!block.empty() && block[0] != L'\0') replyTo(command, AREA_LIST_STATUS, block.c_str());
  }
  // The second reply chooses the area once the window has filled its options.
  Sleep(AREA_CHOICE_DELAY_MS);
  replyTo(command, AREA_LIST_STATUS);
}

void loadLanguage(Dispatcher&, Command& command) {
  int loaded = Language::getInstance().load(textOf(command.text));
  replyTo(command, loaded == 0 ? STATUS_OK : STATUS_FAILED);
}

void initErrors(Dispatcher& d, Command& command) {
  d.state.loadErrorTable();
  replyTo(command, INIT_ERRORS_STATUS);
}

void saveLoginField(Dispatcher& d, Command& command) {
  int32_t type = command.flags;
  if (isTextLoginField(type))
    d.queue.saveLoginField(type, command.text, 0);
  else if (type == FIELD_AREA_INDEX)
    d.queue.saveLoginField(type, nullptr, command.value);
}

void loadLoginField(Dispatcher& d, Command& command) {
  int32_t type = command.flags;
  wchar_t* text = nullptr;
  int32_t value = 0;
  if (isTextLoginField(type) || type == FIELD_AREA_INDEX) d.queue.loadLoginField(type, &text, &value);
  replyTo(command, STATUS_OK, text, type, value);
  free(text);
}

}  // namespace core
