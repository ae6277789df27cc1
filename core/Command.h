#pragma once
// The command record the window posts to the queue, the result record workers reply
// with, and the command codes of the dispatcher's table.
#include <windows.h>
#include <cstdint>
#include <memory>

enum CommandCode : int32_t {
  STOP = -1,
  NO_COMMAND = 0,
  UNPACK_PAYLOAD = 1,
  LOAD_PACKED_INI = 2,
  GET_URLS = 3,
  LOGIN = 4,
  TRYOUT = 5,
  HEARTBEAT = 6,
  USERINFO = 7,
  VPNLIST = 8,
  VPNLISTZIP = 9,
  VPNLISTPHPZIP = 10,
  LINKINIUPDATE = 11,
  GETFREE = 12,
  ERRCODE = 13,
  DOWNLOAD_INI = 14,
  SOFTUPDATE = 15,
  RUN_UPDATER = 16,
  PING_AREA = 17,
  PUBLIC_IP = 18,
  DIAL = 19,
  DIAL_UNNAMED = 20,
  IGNORED_21 = 21,
  START_ENGINE = 22,
  DISCONNECT = 23,
  SET_ROUTING = 24,
  OPEN_URL = 25,
  LIST_AREAS = 26,
  LIST_SERVERS = 27,
  LOAD_LANGUAGE = 28,
  INIT_ERRORS = 29,
  OPEN_CHAT = 30,
  SREGIST = 31,
  TJLOGIN = 32,
  CHKPACS = 33,
  CHK_ROUTES = 34,
  DOWNLOAD_PAC = 35,
  DOWNLOAD_ROUTES = 36,
  SAVE_LOGIN_FIELD = 37,
  LOAD_LOGIN_FIELD = 38,
};
constexpr int32_t COMMAND_CODE_MIN = STOP;
constexpr int32_t COMMAND_CODE_MAX = LOAD_LOGIN_FIELD;

// wParam of a reply sent after a worker caught an exception.
constexpr int32_t EXCEPTION_RESULT = -2;

constexpr UINT MSG_COMMAND_RESULT = WM_APP + 1;  // 0x8001
static_assert(MSG_COMMAND_RESULT == 0x8001, "reply message id is fixed");

constexpr int32_t STATUS_OK = 200;
// Reply of a command whose worker this build does not have yet.
constexpr int32_t STATUS_NOT_AVAILABLE = 501;
// Reply of a command that could not be carried out (its worker thread did not start, the
// language file is missing).
constexpr int32_t STATUS_FAILED = 500;

// Statuses of UNPACK_PAYLOAD.
enum PayloadStatus : int32_t {
  PAYLOAD_OK = 0,
  PAYLOAD_NO_RESOURCE = 1,
  PAYLOAD_LOAD_FAILED = 2,
  PAYLOAD_EMPTY = 3,
  PAYLOAD_NO_MEMORY = 4,
  PAYLOAD_BAD_ARCHIVE = 5,
  // The archive opened but at least one entry was neither written nor kept (an unsafe
  // name, a target that could not be replaced, broken data); the next start rewrites it.
  PAYLOAD_PARTIAL = 6,
};

// Statuses of the listing replies (wParam LIST_SERVERS).
enum ListStatus : int32_t {
  LIST_BEGIN = 1,
  LIST_ROW = 2,
  LIST_PING = 3,
};

// Login-field types of SAVE_LOGIN_FIELD and LOAD_LOGIN_FIELD.
enum LoginField : int32_t {
  FIELD_USER_NAME = 0,
  FIELD_PASSWORD = 1,
  FIELD_USER_ID = 2,
  FIELD_AREA_INDEX = 3,
};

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
// The heap copy a worker thread is started with; it takes over the command's texts. The
// worker ends it with deleteCommandCopy, which frees the texts too.
Command* newCommandCopy(const Command& command);
void deleteCommandCopy(Command* copy);

// A worker thread's hold on its heap copy: ended on every way out.
struct CommandCopyDeleter {
  void operator()(Command* copy) const { deleteCommandCopy(copy); }
};
using OwnedCommandCopy = std::unique_ptr<Command, CommandCopyDeleter>;

// Sends a result to the command's reply window and waits until the window handled it.
// wParam is the given code (normally the command's own, or EXCEPTION_RESULT).
void sendCommandResult(const Command& command, int32_t wParamCode, const CommandResult& result);
