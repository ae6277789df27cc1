/*
 * Runs one web-service request on its own thread. It gathers the request inputs from the store,
 * builds and enciphers the request for the code, posts it to the URLs of the code's slot, then
 * deciphers and parses the reply. The reply then goes to the server-list chain, to the success
 * effects or to the failure handling, and one result is sent. WebApiRun carries the command, the
 * reply and the result through these steps. A VpnException is always reported to the window; a
 * standard exception is reported only while answerExceptions holds, and it is logged either way.
 */
#include "Net/WebApiThread.h"

#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "core/Encrypt.h"
#include "Net/HttpRequest.h"
#include "Net/ListMarks.h"
#include "Net/ServerListWorker.h"
#include "Net/WebApiRun.h"
#include "Net/portable/PacVersion.h"
#include "Net/portable/ReplyStatus.h"
#include "Net/portable/ReplyValue.h"
#include "Net/portable/RequestBody.h"
#include "Net/portable/RequestWords.h"
#include "core/AppState.h"
#include "base/HandleOwner.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/VpnException.h"
#include "core/portable/PathText.h"
#include "core/portable/JsonText.h"

namespace net {

namespace {

// Where the thread's exceptions say they came from.
const wchar_t NET_UNIT[] = L"Net\\NetProcessor";
constexpr int32_t LINE_NO_URL_SLOT = 458;
constexpr int32_t LINE_STANDARD_EXCEPTION = 910;

// The first bytes of "pac\version", or nothing when it cannot be opened.
std::string pacVersionFileStart(const std::wstring& workDir) {
  const std::wstring path = core::joinPath(core::joinPath(workDir, L"pac"), L"version");
  base::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::string();
  // At most PAC_VERSION_MAX_BYTES are read: a longer file is cut to that many bytes, and a shorter
  // one gives just the bytes it has.
  char start[PAC_VERSION_MAX_BYTES] = {};
  DWORD got = 0;
  if (!ReadFile(file.get(), start, sizeof start, &got, nullptr)) return std::string();
  return std::string(start, got);
}

RequestInputs gatherInputs(const WebApiRun& run) {
  const core::AppState& s = run.env.state;
  RequestInputs in;
  in.osName = s.getOsName();
  in.language = core::Language::getInstance().getName();
  // Seconds from the C clock, cut to 32 bits.
  in.timestamp = static_cast<uint32_t>(std::time(nullptr));
  in.machineCode = s.getMachineCode();
  in.mac = s.getMac();
  in.userName = s.getUserName();
  in.trueName = s.getTrueName();
  in.password = s.getPassword();
  in.sessionId = s.getSessionId();
  in.userId = s.getUserId();
  in.urlsVersion = s.getUrlsVersion();
  in.iniVersion = s.getIniVersion();
  in.commandFlags = run.command.flags;
  // Only CHKPACS reads the pac version file; other codes keep the default pacVersion.
  if (run.command.code == core::CHKPACS) {
    in.pacVersion = pacVersionNumber(pacVersionFileStart(s.getWorkDir()));
  }
  // Only the three server-list codes send the list marks.
  if (isServerListCode(run.command.code)) in.list = run.env.listMarks.requestInputs();
  return in;
}

// The enciphered body of the request object.
std::string encipherRequest(const Json::Value& request) {
  const std::string plain = serialiseRequest(request);
  // The buffer holds the cipher text plus a trailing zero, because encryptText works in place over
  // the plain bytes copied to its start.
  std::vector<char> buffer(static_cast<size_t>(core::cipherTextLength(plain.size())) + 1, '\0');
  std::copy(plain.begin(), plain.end(), buffer.begin());
  uint32_t length = 0;
  if (!core::encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                   static_cast<uint32_t>(plain.size()), length)) {
    // A failed encipher gives an empty body, which is still posted.
    return std::string();
  }
  return std::string(buffer.data(), length);
}

// Runs the transfer and keeps the reply.
void transfer(WebApiRun& run, const core::UrlEntry& entry, const std::string& body) {
  uint32_t length = static_cast<uint32_t>(body.size());
  char* reply = nullptr;
  HttpResult outcome;
  // HttpThread runs on this thread, so the locals the block points at (length, reply, outcome)
  // live through the whole call.
  auto param = std::make_unique<HttpThreadParam>();
  param->urls = entry.urls;
  param->body = body;
  // The length goes in as the body size and comes back as the reply length.
  param->length = &length;
  param->reply = &reply;
  param->result = &outcome;
  // A slot time-out below 1 passes -1 as the connect time-out.
  param->connectTimeoutMs = entry.timeoutMs < 1 ? -1 : entry.timeoutMs;
  param->checkReply = true;
  param->totalTimeoutMs = run.env.totalTimeoutMs;
  // Each URL's try ends within the total time-out, which bounds the call.
  HttpThread(param.release());  // it frees the block
  const std::unique_ptr<char[]> owned(reply);
  // With no reply, rawReply stays empty and readReply leaves the reply null.
  if (outcome.replied) run.rawReply.assign(reply, length);
}

// Deciphers and parses the kept reply; a reply that does neither stays null.
void readReply(WebApiRun& run) {
  if (run.rawReply.empty()) return;
  // The copy gets a trailing zero for decryptText to work in place, and the length passed leaves
  // that zero out.
  std::vector<char> buffer(run.rawReply.begin(), run.rawReply.end());
  buffer.push_back('\0');
  uint32_t plainLength = 0;
  if (!core::decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                   static_cast<int32_t>(run.rawReply.size()), plainLength)) {
    return;
  }
  core::parseJsonText(std::string(buffer.data(), plainLength), run.reply);
}

// A status other than 200 for the codes outside the server-list chain.
void takeFailure(WebApiRun& run) {
  // With no reply the status is 0, so 0 is sent as the result.
  run.resultStatus = run.status;
  const int32_t code = run.command.code;
  if (code == core::SREGIST || code == core::TJLOGIN) {
    run.send = false;
    return;
  }
  // SOFTUPDATE answers a failure whatever its flags, and without text.
  if (code == core::SOFTUPDATE) {
    run.send = true;
    return;
  }
  // With status 0 the failure is sent without text.
  if (run.status <= 0) return;
  const Json::Value& reply = run.reply;
  run.hasText = true;
  run.text = readText(reply["msg"]);
  // A reply without "msg" falls back to the stored error-text table for that status.
  if (run.text.empty()) run.text = run.env.state.getErrorText(run.status);
}

void sendResult(const WebApiRun& run) {
  const core::Command& c = run.command;
  if (!run.send || !IsWindow(c.replyWindow)) return;
  // Flags are echoed for GET_URLS and for any result other than OK; every other success sends 0.
  const bool echoFlags = c.code == core::GET_URLS || run.resultStatus != core::STATUS_OK;
  const core::CommandResult result = {run.resultStatus, nullptr,
                                run.hasText ? run.text.c_str() : nullptr,
                                echoFlags ? c.flags : 0, 0};
  core::sendCommandResult(c, c.code, result);
}

void sendException(const core::Command& command, const std::wstring& message) {
  const core::CommandResult result = {0, nullptr, message.c_str(), 0, 0};
  core::sendCommandResult(command, core::EXCEPTION_RESULT, result);
}

void runRequest(WebApiRun& run) {
  core::Command& c = run.command;
  // These codes never send a result, and a standard exception from them is only logged.
  if (c.code == core::SREGIST || c.code == core::TJLOGIN) {
    run.send = false;
    run.answerExceptions = false;
  }
  // The start-up check (odd flags) stays quiet unless the service asks to tell the user.
  if (c.code == core::SOFTUPDATE && (c.flags & 1)) run.answerExceptions = false;
  // The delay runs on this thread, before anything is built.
  if (c.delayMs > 0) Sleep(static_cast<DWORD>(c.delayMs));

  const RequestWord* word = findRequestWord(c.code);
  // A code without a request word posts nothing: the reply stays null, its status is 0, and it
  // goes to failure handling.
  if (word) {
    const std::optional<Json::Value> request =
        buildRequestObject(c.code, gatherInputs(run));
    DRELK_LOG_INFO("%s", word->logLine);
    // A request object that cannot be built still posts, with an empty body.
    const std::string body = request ? encipherRequest(*request) : std::string();
    core::UrlEntry entry;
    if (!run.env.state.getUrlEntry(word->slot, entry)) {
      // A missing slot throws a VpnException, which always reaches the window.
      throw core::VpnException(core::EXC_URL_ENTRY, NET_UNIT, LINE_NO_URL_SLOT);
    }
    // A slot marked notUsed skips the transfer, so the request goes on as one that got no reply.
    if (entry.notUsed) {
      DRELK_LOG_INFO("COMMUNICATE: TIMEOUT");
    } else {
      transfer(run, entry, body);
    }
    readReply(run);
  }
  run.status = replyStatus(run.reply);

  // The server-list codes handle every status inside their own chain.
  if (isServerListCode(c.code)) {
    handleServerListReply(run);
  } else if (run.status == core::STATUS_OK) {
    applySuccessfulReply(run);
  } else {
    takeFailure(run);
  }
  // A thrown exception skips this call, so the window gets either a result or an exception
  // message, never both.
  sendResult(run);
}

}  // namespace

DWORD WINAPI WebApiThread(LPVOID param) {
  // The block, with its command texts, is freed when the thread returns, and also after an
  // exception.
  const WorkerBlockPtr block(static_cast<WorkerBlock*>(param));
  // The run refers to the block's command, so the block is declared first and outlives the run.
  WebApiRun run{resolveContext(block->context), block->command};
  try {
    runRequest(run);
  } catch (const core::VpnException& e) {
    sendException(run.command, e.message);
  } catch (const std::exception& e) {
    const core::VpnException wrapped(e.what(), NET_UNIT, LINE_STANDARD_EXCEPTION);
    // The exception is logged even when it is not sent.
    if (run.answerExceptions) sendException(run.command, wrapped.message);
    DRELK_LOG_INFO("%ls", wrapped.message.c_str());
  }
  return 0;
}

}  // namespace net
