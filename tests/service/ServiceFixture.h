#pragma once
// A local service with the demo data on a free loopback port, and requests made the way
// the client makes them: the request object of a command code, enciphered with
// encryptText, posted with httpRequest to the URL slot of its request word, the reply
// deciphered with decryptText.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Encrypt.h"
#include "Net/HttpRequest.h"
#include "Net/portable/ReplyStatus.h"
#include "Net/portable/RequestBody.h"
#include "Net/portable/RequestWords.h"
#include "tests/support/AsciiText.h"
#include "tests/support/LocalServiceFixture.h"
#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServicePaths.h"
#include "core/portable/JsonText.h"

// What one exchange gave back.
struct Exchange {
  int32_t httpStatus = 0;  // httpRequest's result
  bool replied = false;    // a reply block was handed out
  std::string raw;         // the reply as received
  bool deciphered = false;
  Json::Value reply;       // the deciphered reply parsed; null when it does not parse
  int32_t status() const { return net::replyStatus(reply); }
};

class ServiceFixture : public support::LocalServiceFixture {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_WIN32); }

  void SetUp() override {
    LocalServiceFixture::SetUp();
    inputs.osName = "Windows 7";
    inputs.language = L"zh-cn";
    inputs.timestamp = 1700000000u;
    inputs.machineCode = L"MC-7F3A21";
    inputs.mac = L"00-16-3E-11-22-33";
    inputs.userName = L"demo";
    inputs.password = L"demo123";
    inputs.commandFlags = 1;
  }

  std::string slotUrl(int slot) const { return service.url(localservice::pathOfSlot(slot)); }

  // The client's request text of a code with the current inputs.
  std::string requestText(int32_t code) const {
    const auto object = net::buildRequestObject(code, inputs);
    EXPECT_TRUE(object.has_value()) << code;
    return object ? net::serialiseRequest(*object) : std::string();
  }

  // The request of a code, posted to the URL slot of its request word.
  Exchange request(int32_t code) const {
    const net::RequestWord* word = net::findRequestWord(code);
    EXPECT_NE(word, nullptr);
    return postText(slotUrl(word ? word->slot : -1), requestText(code));
  }

  // Enciphers a text as encryptText does and posts it.
  static Exchange postText(const std::string& url, const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(static_cast<size_t>(core::cipherTextLength(text.size())) + 1);
    uint32_t cipherLength = 0;
    EXPECT_TRUE(core::encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                            static_cast<uint32_t>(text.size()), cipherLength));
    return postBody(url, std::string(buffer.data(), cipherLength));
  }

  // Posts a body as it stands (a GET when it is empty) with the reply check on.
  static Exchange postBody(const std::string& url, const std::string& body,
                           bool checkReply = true, int32_t totalTimeoutMs = 0) {
    Exchange result;
    uint32_t length = static_cast<uint32_t>(body.size());
    char* reply = nullptr;
    const net::HttpResult outcome = net::httpRequest({support::wide(url)}, body.c_str(), &length, &reply,
                                                     -1, checkReply, totalTimeoutMs);
    std::unique_ptr<char[]> owned(reply);
    result.httpStatus = outcome.lastStatus;
    result.replied = outcome.replied;
    EXPECT_EQ(outcome.replied, reply != nullptr);
    if (!reply) return result;
    result.raw.assign(reply, length);
    uint32_t plainLength = 0;
    result.deciphered = core::decryptText(reply, length + 1, static_cast<int32_t>(length), plainLength);
    if (result.deciphered)
      core::parseJsonText(std::string(reply, plainLength), result.reply);
    return result;
  }

  // The bytes of a GET; empty when no status-200 reply came.
  std::string download(const std::string& path) const {
    return postBody(service.url(path), std::string(), false).raw;
  }

  // Signs the demo account in and takes its session and user id into the inputs.
  void signIn() {
    const Exchange login = request(core::LOGIN);
    ASSERT_EQ(login.status(), 200);
    inputs.sessionId = support::wide(login.reply["sessionid"].asString());
    inputs.userId = support::wide(login.reply["userid"].asString());
  }

  net::RequestInputs inputs;
};
