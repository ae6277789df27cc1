// What a status-200 reply changes, by request code.
#include <cwchar>

#include "base/CodePage.h"
#include "Net/WebApiRun.h"
#include "Net/WebApiThread.h"
#include "Net/portable/ErrorCodeReply.h"
#include "Net/portable/ReplyValue.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/Logging.h"
#include "core/UrlConfig.h"
#include "base/Files.h"
#include "base/SystemError.h"
#include "core/portable/PathText.h"
#include "core/portable/UrlConfigParse.h"

namespace net {

namespace {


// Reads every entry the way loadUrlConfig will, without storing: a table that would be
// refused part-way (or raise) is found out before any slot changes.
bool urlTableLoads(const Json::Value& config) {
  // The version is read only to try it, and its value is not kept.
  core::parseUrlsVersion(config);
  for (const core::UrlConfigKey& key : core::URL_CONFIG_KEYS) {
    core::UrlEntry entry;
    // One entry that does not parse refuses the whole table.
    if (!core::parseUrlEntry(config[key.key], entry)) return false;
  }
  return true;
}

void takeUrlTable(WebApiRun& run, const Json::Value& reply) {
  core::AppState& state = run.env.state;
  // The trial read runs first, so a table refused part-way leaves every slot untouched; only then
  // does the real load store it.
  if (!urlTableLoads(reply) || !core::loadUrlConfig(reply, state)) {
    run.resultStatus = core::STATUS_NO_REPLY;  // the window learns the table was not taken
    return;
  }
  const std::wstring folder = core::joinPath(state.getWorkDir(), L"config");
  // Its result is not checked: an existing folder makes the call fail, and a write that still
  // cannot happen is logged below.
  CreateDirectoryW(folder.c_str(), nullptr);
  // The reply as received, still enciphered, is what gets stored. A failed write is only logged:
  // the table already taken stays, and the status stays OK.
  if (!base::replaceWholeFile(core::joinPath(folder, L"urls"), run.rawReply)) {
    const DWORD error = GetLastError();
    DRELK_LOG_INFO("URL configuration not written: %ls", base::systemErrorText(error).c_str());
  }
}

// Stored in the reply's order, so a value of the wrong kind leaves the ones before it.
void takeAccount(WebApiRun& run, const Json::Value& reply) {
  core::AppState& state = run.env.state;
  state.setSessionId(readText(reply["sessionid"]));
  state.setUserName(readText(reply["username"]));
  state.setTrueName(readText(reply["truename"]));
  state.setConnectUserName(readText(reply["connect_username"]));
  state.setConnectPassword(readText(reply["connect_password"]));
  state.setUserType(readInt(reply["type"]));
  state.setUserId(readText(reply["userid"]));
  // Only the text "1" sets the flag; any other text, or none, clears it.
  state.setIsType(readText(reply["istype"]) == L"1");
}

void takeUserInfo(WebApiRun& run, const Json::Value& reply) {
  const std::wstring surplus = readText(reply["surplus"]);
  const std::wstring expireTime = readText(reply["expire_time"]);
  core::AppState& state = run.env.state;
  state.setSurplus(surplus);
  state.setExpireTime(expireTime);
  state.setIsVip(readBool(reply["isvip"]));
  // The reply tells whether the free hour was received, so the stored flag is its negation:
  // isreceive true means no free hour left.
  state.setFreeHourLeft(!readBool(reply["isreceive"]));
}

// A reply without the table keeps the one there is.
void takeErrorTexts(WebApiRun& run, const Json::Value& reply) {
  const std::optional<std::vector<ErrorTextEntry>> entries =
      readErrorTexts(reply);
  if (!entries) {
    run.resultStatus = core::STATUS_NO_REPLY;
    return;
  }
  core::AppState& state = run.env.state;
  // The table is cleared only after every entry was read, so an element that throws inside
  // readErrorTexts leaves the old table whole.
  state.resetErrorTable();
  for (const ErrorTextEntry& entry : *entries) state.setErrorText(entry.code, entry.text);
}

void takeSoftwareUpdate(WebApiRun& run, const Json::Value& reply) {
  const bool tip = readInt(reply["isTip"]) == 1;
  // Only a request with the low flag bit set lets isTip decide whether the answer and exception
  // reports go out; without that bit the defaults stay.
  if (run.command.flags & 1) {
    run.send = tip;
    run.answerExceptions = tip;
  }
  if (reply.isMember("tips")) {
    run.hasText = true;
    run.text = readText(reply["tips"]);
  }
  core::AppState& state = run.env.state;
  if (reply.isMember("downloadUrl")) {
    // The URL is taken as raw bytes in the ANSI code page, then widened and capped, unlike the
    // texts read through readText.
    state.setUpdateUrl(capReplyText(base::ansiToUtf16(readRawText(reply["downloadUrl"]))));
  } else {
    // Without downloadUrl the stored update URL is kept, and the result says so.
    run.resultStatus = core::STATUS_NO_DOWNLOAD_URL;
  }
  state.setUpdateMd5(capReplyText(base::ansiToUtf16(readRawText(reply["md5"]))));
  // This is checked last, so a forced update overrides the missing URL. For example, tips_type "2"
  // with no downloadUrl ends with STATUS_FORCED_UPDATE.
  if (readText(reply["tips_type"]) == L"2") run.resultStatus = core::STATUS_FORCED_UPDATE;
}

void takeIniUpdate(WebApiRun& run, const Json::Value& reply) {
  const std::wstring url = readText(reply["download"]);
  run.env.state.setIniDownloadUrl(url);
  // The URL is stored before DOWNLOAD_INI is queued for it, and the follow-up also takes over the
  // request's second text.
  postFollowUp(run, core::DOWNLOAD_INI, url);
}

void takePacCheck(WebApiRun& run, const Json::Value& reply) {
  const std::wstring md5 = readText(reply["md5"]);
  const std::wstring url = readText(reply["url"]);
  run.env.state.setPacMd5(md5);
  run.env.state.setPacUrl(url);
  postFollowUp(run, core::DOWNLOAD_PAC, url);
}

}  // namespace

void applySuccessfulReply(WebApiRun& run) {
  // OK is set first, so each handler only overrides it when the reply cannot be taken.
  run.resultStatus = core::STATUS_OK;
  const Json::Value& reply = run.reply;
  switch (run.command.code) {
    case core::GET_URLS: takeUrlTable(run, reply); break;
    case core::LOGIN:
    case core::TRYOUT: takeAccount(run, reply); break;
    case core::USERINFO: takeUserInfo(run, reply); break;
    case core::LINKINIUPDATE: takeIniUpdate(run, reply); break;
    case core::ERRCODE: takeErrorTexts(run, reply); break;
    case core::SOFTUPDATE: takeSoftwareUpdate(run, reply); break;
    case core::SREGIST:
    // These two codes never answer the window on success.
    case core::TJLOGIN: run.send = false; break;
    case core::CHKPACS: takePacCheck(run, reply); break;
    default: break;  // HEARTBEAT and GETFREE only answer
  }
}

void postFollowUp(WebApiRun& run, int32_t code, const std::wstring& url) {
  core::Command& request = run.command;
  // The URL copy comes from _wcsdup on the heap and belongs to the follow-up's command, like its
  // other texts.
  core::Command next = {code, request.replyWindow, request.replyMessage, 0, request.flags, 0,
                  _wcsdup(url.c_str()), request.text2};
  // Without this, freeing the request's texts when its block ends would also free the text2 the
  // follow-up now holds.
  request.text2 = nullptr;  // it belongs to the follow-up now
  run.env.queue.post(next);
}

}  // namespace net
