#pragma once
// One web-service request on its way through WebApiThread: the command, the reply and
// the result being built, shared by the thread (WebApiThread.cpp), the per-code effects
// of a successful reply (WebApiEffects.cpp) and the server-list chain
// (ServerListWorker.cpp).
#include <json/value.h>

#include <cstdint>
#include <string>

#include "Net/ServiceContext.h"

namespace net {

struct WebApiRun {
  WebApiRun(const ServiceEnv& environment, core::Command& request) : env(environment), command(request) {}

  ServiceEnv env;
  core::Command& command;

  std::string rawReply;  // the reply as received, still enciphered
  Json::Value reply;     // the deciphered reply, null when there was none
  int32_t status = 0;    // the reply's "status"; 0 when there was none or it did not say

  // The result to send; `send` false keeps it back.
  bool send = true;
  int32_t resultStatus = 0;
  bool hasText = false;
  std::wstring text;
  // A standard exception still answers the window while this holds.
  bool answerExceptions = true;
};

// Status 200: the effects of the reply by code; fills the result.
void applySuccessfulReply(WebApiRun& run);

// Posts a follow-up command (DOWNLOAD_INI, DOWNLOAD_PAC) for the reply's URL: the
// request's reply window, message and flags, delay and value 0, a heap copy of the URL
// and the request's second text, which passes to the follow-up.
void postFollowUp(WebApiRun& run, int32_t code, const std::wstring& url);

}  // namespace net
