#pragma once
// The command record the window posts to the queue and the result record workers reply
// with; the codes and statuses are in core/portable/CommandCodes.h.
#include <windows.h>

#include <cstdint>

#include "core/portable/CommandCodes.h"

namespace core {

constexpr UINT MSG_COMMAND_RESULT = WM_APP + 1;  // 0x8001
static_assert(MSG_COMMAND_RESULT == 0x8001, "reply message id is fixed");

// A plain value copied whenever it changes hands. The texts are heap copies made with
// _wcsdup; whoever takes the command frees them exactly once (freeCommandTexts).
struct Command {
  int32_t code;
  HWND replyWindow;
  UINT replyMessage;
  int32_t delayMs;
  int32_t flags;
  int32_t value;
  wchar_t* text;
  wchar_t* text2;
};
static_assert(sizeof(void*) != 4 || sizeof(Command) == 32, "Command is the 32-byte record");

struct CommandResult {
  int32_t status;
  void* data;
  const wchar_t* text;
  int32_t flags;
  int32_t value;
};

// Frees the texts of a command and nulls them.
void freeCommandTexts(Command& command);

// The same command with its own heap copies of the texts (null stays null).
Command duplicateCommand(const Command& command);

// Sends a result to the command's reply window and waits until the window handled it.
// wParam is the given code (normally the command's own, or EXCEPTION_RESULT).
void sendCommandResult(const Command& command, int32_t wParamCode, const CommandResult& result);

}  // namespace core
