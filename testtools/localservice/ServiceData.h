#pragma once
// The data the local service answers from: accounts, the server list, the service's
// error texts and the versions it offers. demoData() is the small built-in set.
#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace localservice {

struct Account {
  std::string userName;
  std::string password;
  std::string trueName;
  std::string userId;
  std::string connectUserName;  // credentials of the tunnel and the engine
  std::string connectPassword;
  int32_t type = 0;             // 1 marks a try-out account
  bool vip = true;
  std::string surplus;          // remaining time, as the service words it
  std::string expireTime;
};

struct ServerLine {
  std::string id;
  std::string name;
  std::string digest;
  std::string ips;      // separated by ",", "，" or blanks
  std::string ports;    // one per address
  std::string methods;  // the engine's cipher method, one per address
  std::string sskey;
  std::string load;
  std::vector<std::string> protocols;  // "1" PPTP, "2" L2TP, "3" engine, "4" IKEv2
  int32_t multiIp = 1;                 // 2: the engine is given every address
  int32_t canUse = 1;
  int32_t ping = 0;
};

struct Area {
  std::string name;
  std::vector<ServerLine> lines;
};

struct ErrorText {
  int32_t code;
  std::string msg;
};

struct ServiceData {
  std::vector<Account> accounts;
  std::string listMessage;
  std::vector<Area> areas;
  std::vector<ErrorText> errorTexts;  // the ERRCODE table, also the texts of the service's own refusals
  int32_t urlsVersion = 1;            // "version" of the URL configuration
  int32_t urlTimeoutSeconds = 5;      // "timeout" of every URL entry
  int32_t iniVersion = 1;             // version of the packed settings file served
  int32_t iniTimeoutMs = 5000;        // its "timeout"
  int32_t listZipTimeoutSeconds = 10;
  int32_t latestAppVersion = 30;      // above the client's 30: an update is offered
  std::string updateTips;
  std::string updateTipsType = "1";   // "2" forces the update
  std::string updateProgram;          // the one entry of the update package
  std::string publicAddress = "127.0.0.1";
  std::string provider = "Drelk local service (loopback)";
};

// The demo set: accounts "demo"/"demo123" (member) and "expired"/"expired123" (no
// membership), three areas of loopback lines, the service's error texts.
ServiceData demoData();

// The version the service offers when asked to: the client is at 30.
constexpr int32_t OFFERED_APP_VERSION = 31;

// Makes the data offer a newer client whose program is the package's one entry.
void offerUpdate(ServiceData& data, std::string program);

// The server-list document: {"msg", "list": [areas]}.
Json::Value listDocument(const ServiceData& data);

// The text of an error code of the table, empty when it has none.
std::string errorTextOf(const ServiceData& data, int32_t code);

// Status codes the service answers with, besides 200.
namespace status {
constexpr int32_t OK = 200;
constexpr int32_t NO_POST_DATA = 40001;
constexpr int32_t BAD_JSON = 40003;
constexpr int32_t EMPTY_ITEM = 40004;
constexpr int32_t BAD_BASE64 = 40005;
constexpr int32_t BAD_VALUE = 40006;
constexpr int32_t SESSION_UNKNOWN = 60002;
constexpr int32_t WRONG_PASSWORD = 70002;
constexpr int32_t FREE_HOUR_TAKEN = 70004;
constexpr int32_t NO_INI_UPDATE = 80002;
constexpr int32_t BAD_WEBSITE = 90002;
constexpr int32_t BAD_TYPE = 90003;
constexpr int32_t OTHER = 99991;
}  // namespace status

}  // namespace localservice
