#pragma once
// The one table of command codes (the dispatcher routes each, the service client speaks
// the protocol for some) and the statuses their replies carry, each spelled once.
#include <cstdint>

namespace core {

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

// Statuses shared by the replies.
// No usable answer: no reply, a reply that does not say, or a table that was not taken.
constexpr int32_t STATUS_NO_REPLY = 0;
constexpr int32_t STATUS_OK = 200;
// Reply of a command that could not be carried out (its worker thread did not start, the
// language file is missing).
constexpr int32_t STATUS_FAILED = 500;
// Reply of a command whose worker this build does not have yet.
constexpr int32_t STATUS_NOT_AVAILABLE = 501;
// The service answered a text "status" other than "success".
constexpr int32_t STATUS_OTHER_TEXT = 99991;

// SOFTUPDATE: a reply that was never sent (no "downloadUrl"), and a forced update
// ("tips_type" "2").
constexpr int32_t STATUS_NO_DOWNLOAD_URL = 80003;
constexpr int32_t STATUS_FORCED_UPDATE = -1;

// UNPACK_PAYLOAD.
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

// LIST_SERVERS (wParam LIST_SERVERS).
enum ListStatus : int32_t {
  LIST_BEGIN = 1,
  LIST_ROW = 2,
  LIST_PING = 3,
};

// LIST_AREAS: both replies, the area names and the choice of one.
constexpr int32_t AREA_LIST_STATUS = 1;
// INIT_ERRORS: the table is filled.
constexpr int32_t INIT_ERRORS_STATUS = 0;
// PUBLIC_IP.
constexpr int32_t PUBLIC_IP_FOUND = 0;
constexpr int32_t PUBLIC_IP_NOT_FOUND = -1;
// OPEN_CHAT: no way of opening the chat worked.
constexpr int32_t CHAT_NOT_OPENED = 1;

// Login-field types of SAVE_LOGIN_FIELD and LOAD_LOGIN_FIELD.
enum LoginField : int32_t {
  FIELD_USER_NAME = 0,
  FIELD_PASSWORD = 1,
  FIELD_USER_ID = 2,
  FIELD_AREA_INDEX = 3,
};

}  // namespace core
