/*
 * Tests the per-user login store that CommandQueue keeps in one enciphered JSON file: each
 * saveLoginField rewrites the file and each loadLoginField reads it back. The helpers encipher and
 * decipher wrap encryptText and decryptText, so a test can plant raw contents with storePlain or
 * inspect the plain JSON through stored(). gtest builds a new fixture for every test, so each test
 * gets its own TempFolder and its file never carries over. Further tests cover moving the older
 * file into place with migrateRtconfigFrom, and check that each reader of outside JSON refuses a
 * document nested past the reader's limit while accepting the same document without it.
 */
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <json/reader.h>

#include "Net/portable/ChatLinkReply.h"
#include "Net/portable/ListZipReply.h"
#include "Net/portable/PackedIniFile.h"
#include "base/Files.h"
#include "core/AppState.h"
#include "core/Command.h"
#include "core/CommandQueue.h"
#include "core/Encrypt.h"
#include "core/LoadUrlsThread.h"
#include "core/LoginFieldStore.h"
#include "core/Settings.h"
#include "core/portable/DesCbc.h"
#include "core/portable/JsonText.h"
#include "tests/protocol/JsonText.h"
#include "tests/support/TestFiles.h"

using namespace core;
using namespace support;

namespace {

std::string encipher(const std::string& plain) {
  // The buffer holds cipherTextLength of the plain size plus one spare byte, and encryptText
  // rewrites it in place. n receives the cipher length, and only those n bytes are returned. A
  // failed encryption is recorded with a non-fatal check, so the test goes on.
  std::vector<char> buffer(cipherTextLength(plain.size()) + 1);
  std::copy(plain.begin(), plain.end(), buffer.begin());
  uint32_t n = 0;
  EXPECT_TRUE(encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                          static_cast<uint32_t>(plain.size()), n));
  return std::string(buffer.data(), n);
}

std::string decipher(const std::string& cipher) {
  // Deciphers a copy in place with one NUL byte added after the cipher text. On failure it returns
  // a marker text instead of failing the test, so callers such as stored() simply find it lacks
  // the expected keys.
  std::vector<char> buffer(cipher.begin(), cipher.end());
  buffer.push_back('\0');
  uint32_t n = 0;
  if (!decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                   static_cast<int32_t>(cipher.size()), n))
    return "(undecipherable)";
  return std::string(buffer.data(), n);
}

Json::Value parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  // Parse errors are ignored here. A text that does not parse leaves the tests with a value
  // missing the keys they look for.
  reader->parse(text.data(), text.data() + text.size(), &value, &errors);
  return value;
}

class RtConfigTest : public ::testing::Test {
 protected:
  // What LOAD_LOGIN_FIELD would reply: the text (or "(none)") of types 0 to 2.
  std::wstring loadText(int32_t type) {
    wchar_t* text = nullptr;
    int32_t value = 0;
    // The text comes back allocated for the caller and is released with free after copying. A null
    // pointer means the field had nothing to give.
    queue.loadLoginField(type, &text, &value);
    if (!text) return L"(none)";
    std::wstring copy = text;
    free(text);
    return copy;
  }
  int32_t loadArea(int32_t initial = 0) {
    // The output starts at initial, so a test can tell an untouched value from a written zero:
    // loadArea(9) returns 9 when the load leaves the value alone.
    int32_t value = initial;
    queue.loadLoginField(FIELD_AREA_INDEX, nullptr, &value);
    return value;
  }
  // ASSERT_TRUE inside a void helper ends only this helper on failure, not the calling test.
  void storePlain(const std::string& json) { ASSERT_TRUE(writeBytes(path, encipher(json))); }
  Json::Value stored() { return parse(decipher(readBytes(path))); }

  // Declared before path and queue because members are built in declaration order, and both of
  // them need the folder's path.
  TempFolder folder;
  std::wstring path = folder / L"rtconfig";
  // The file does not exist until some save writes it.
  CommandQueue queue{path};
};

// Each save changes one field and must keep the ones saved before it. The last check shows that no
// side file ending in .new is left behind.
TEST_F(RtConfigTest, EachFieldRoundTripsAndKeepsTheOthers) {
  queue.saveLoginField(FIELD_USER_NAME, L"用户01", 0);
  queue.saveLoginField(FIELD_PASSWORD, L"p@ss 密码", 0);
  queue.saveLoginField(FIELD_USER_ID, L"100234", 0);
  queue.saveLoginField(FIELD_AREA_INDEX, nullptr, 4);
  EXPECT_EQ(loadText(FIELD_USER_NAME), L"用户01");
  EXPECT_EQ(loadText(FIELD_PASSWORD), L"p@ss 密码");
  EXPECT_EQ(loadText(FIELD_USER_ID), L"100234");
  EXPECT_EQ(loadArea(), 4);
  EXPECT_FALSE(base::pathExists(path + L".new"));
}

TEST_F(RtConfigTest, StoredFileHoldsNoPasswordInTheClear) {
  queue.saveLoginField(FIELD_USER_NAME, L"user01", 0);
  queue.saveLoginField(FIELD_PASSWORD, L"secret-pass", 0);
  // The raw bytes must not show even the user name. Once deciphered, the password must still be
  // absent, stored instead as a text longer than 64 characters.
  const std::string raw = readBytes(path);
  const std::string plain = decipher(raw);
  EXPECT_EQ(raw.find("user01"), std::string::npos);
  const Json::Value root = parse(plain);
  EXPECT_EQ(root["un"].asString(), "user01");
  ASSERT_TRUE(root["pw"].isString());
  EXPECT_EQ(plain.find("secret-pass"), std::string::npos);
  EXPECT_GT(root["pw"].asString().size(), 64u);
}

TEST_F(RtConfigTest, EmptyPasswordIsStoredAsEmptyText) {
  // Saving an empty password overwrites the earlier one with an empty string rather than dropping
  // the key. It reads back as empty text, not as absent.
  queue.saveLoginField(FIELD_PASSWORD, L"secret", 0);
  queue.saveLoginField(FIELD_PASSWORD, L"", 0);
  EXPECT_EQ(stored()["pw"].asString(), "");
  EXPECT_EQ(loadText(FIELD_PASSWORD), L"");
}

TEST_F(RtConfigTest, WithoutFileNothingIsGiven) {
  for (int32_t type : {0, 1, 2}) EXPECT_EQ(loadText(type), L"(none)");
  EXPECT_EQ(loadArea(), 0);
  EXPECT_EQ(loadArea(9), 9);  // an absent file leaves the output as it was
  // Type 7 is outside 0 to 2, so this save writes nothing, and the file is still missing at the
  // end.
  queue.saveLoginField(7, L"ignored", 3);
  EXPECT_EQ(loadText(7), L"(none)");
  EXPECT_FALSE(base::pathExists(path));
}

TEST_F(RtConfigTest, PasswordOfAnEarlierVersionInPlainTextIsRead) {
  for (const char* old : {"oldpass", "abcd1234", "QUFBQUFBQUFBQUFBQUFBQQ=="}) {
    // Each older value is planted as plain JSON in enciphered form and must come back unchanged as
    // the password. The wide string is built char by char because the samples are ASCII.
    storePlain(std::string(R"({"un":"u","pw":")") + old + "\"}");
    EXPECT_EQ(loadText(FIELD_PASSWORD), std::wstring(old, old + strlen(old))) << old;
  }
}

// A password protected by another user or on another machine does not unprotect here:
// it is no password at all, not a plain text to send.
TEST_F(RtConfigTest, ProtectedPasswordThatDoesNotUnprotectIsAbsent) {
  // Data protected with an extra secret stands for another user's: it will not unprotect.
  char password[] = "secret";
  char secret[] = "other user";
  // The lengths count the texts without their terminating NUL: 6 for the password and 10 for the
  // secret.
  DATA_BLOB in = {6, reinterpret_cast<BYTE*>(password)};
  DATA_BLOB entropy = {10, reinterpret_cast<BYTE*>(secret)};
  DATA_BLOB blob = {0, nullptr};
  ASSERT_TRUE(CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr,
                               CRYPTPROTECT_UI_FORBIDDEN, &blob));
  // The base64 text of the blob is the stored form. The blob's buffer is then released with
  // LocalFree, as CryptProtectData requires.
  const std::string form = base64Encode(blob.pbData, blob.cbData);
  LocalFree(blob.pbData);
  storePlain("{\"pw\":\"" + form + "\",\"un\":\"u\"}");
  // The password that does not unprotect is absent, while the user name in the same file still
  // loads.
  EXPECT_EQ(loadText(FIELD_PASSWORD), L"(none)");
  EXPECT_EQ(loadText(FIELD_USER_NAME), L"u");
}

TEST_F(RtConfigTest, KeysOfAnotherKindAreAbsentAndReplacedOnSave) {
  // Every key holds the wrong JSON kind, so each reads as absent. Unlike a missing file, the area
  // comes back as 0 rather than the caller's 7. A later save writes the area as an integer again.
  storePlain(R"({"un": 5, "pw": ["x"], "uid": null, "selarea": "3"})");
  for (int32_t type : {0, 1, 2}) EXPECT_EQ(loadText(type), L"(none)") << type;
  EXPECT_EQ(loadArea(7), 0);
  queue.saveLoginField(FIELD_AREA_INDEX, nullptr, 2);
  queue.saveLoginField(FIELD_USER_NAME, L"name", 0);
  EXPECT_EQ(loadArea(), 2);
  EXPECT_EQ(loadText(FIELD_USER_NAME), L"name");
  EXPECT_TRUE(stored()["selarea"].isInt());
}

// A file that is there but cannot be read or deciphered used to read as empty, so the
// next save of one field erased every other one.
TEST_F(RtConfigTest, UnusableFileIsNeitherReadNorReplaced) {
  // The contents are a text that is no cipher, cipher texts of non-JSON and of a non-object, and
  // 16 zero bytes. After each, both saves must leave the bytes untouched, and the loads give
  // nothing, with the area reading 0, not 9.
  const std::string contents[] = {"not a cipher text!", encipher("not json"), encipher("[1, 2]"),
                                  std::string(16, '\0')};
  for (const std::string& content : contents) {
    ASSERT_TRUE(writeBytes(path, content));
    queue.saveLoginField(FIELD_USER_NAME, L"new", 0);
    queue.saveLoginField(FIELD_AREA_INDEX, nullptr, 5);
    EXPECT_EQ(readBytes(path), content);
    EXPECT_EQ(loadText(FIELD_USER_NAME), L"(none)");
    EXPECT_EQ(loadArea(9), 0);
  }
}

TEST_F(RtConfigTest, FileHeldOpenByAnotherIsNotReplaced) {
  queue.saveLoginField(FIELD_USER_NAME, L"kept", 0);
  const std::string before = readBytes(path);
  // Share mode 0 shuts out other opens while the handle is held. During that time the load gives
  // nothing and the save of the user id is dropped, so after closing, the old bytes and name
  // remain and the id is absent.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  queue.saveLoginField(FIELD_USER_ID, L"42", 0);
  EXPECT_EQ(loadText(FIELD_USER_NAME), L"(none)");
  CloseHandle(held);
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(loadText(FIELD_USER_NAME), L"kept");
  EXPECT_EQ(loadText(FIELD_USER_ID), L"(none)");
}

TEST_F(RtConfigTest, EmptyFileCountsAsAbsent) {
  // A zero-length file behaves like a missing one. The area stays 9, and a save writes a fresh
  // file instead of being refused as unusable.
  ASSERT_TRUE(writeBytes(path, ""));
  EXPECT_EQ(loadArea(9), 9);
  queue.saveLoginField(FIELD_USER_ID, L"7", 0);
  EXPECT_EQ(loadText(FIELD_USER_ID), L"7");
}

// The old file is moved only when no current file exists. When a current file is there, both files
// stay as they were; with neither file present, nothing appears.
TEST(RtConfigMigration, OlderFileMovesOnlyWhereNoCurrentFileIs) {
  struct Case {
    bool oldThere, currentThere;
    RtconfigMigration result;
    const char* currentAfter;
    bool oldAfter;
  };
  const Case cases[] = {
      {true, false, RtconfigMigration::MOVED, "old", false},
      {true, true, RtconfigMigration::KEPT_CURRENT, "current", true},
      {false, true, RtconfigMigration::NOTHING_TO_MOVE, "current", false},
      {false, false, RtconfigMigration::NOTHING_TO_MOVE, nullptr, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so one case's files cannot leak into the next.
    TempFolder folder;
    const std::wstring old = folder / L"drelkinfo", current = folder / L"rtconfig";
    if (c.oldThere) {
      ASSERT_TRUE(writeBytes(old, "old"));
    }
    if (c.currentThere) {
      ASSERT_TRUE(writeBytes(current, "current"));
    }
    EXPECT_EQ(migrateRtconfigFrom(old, current), c.result);
    EXPECT_EQ(base::pathExists(current), c.currentAfter != nullptr);
    if (c.currentAfter) {
      EXPECT_EQ(readBytes(current), c.currentAfter);
    }
    EXPECT_EQ(base::pathExists(old), c.oldAfter);
  }
}

// Every reader of JSON that comes from outside the program answers "does not read" for a
// document nested past the JSON reader's limit, whatever the reader throws inside; each
// takes the same document without the deep member.
TEST(OutsideJson, NestedPastTheReadersLimitDoesNotRead) {
  TempFolder work;
  // The URL table reader below takes its file from a config folder under the work directory, and
  // that folder must exist before the file is written.
  ASSERT_TRUE(CreateDirectoryW((work / L"config").c_str(), nullptr));
  AppState state;
  state.setWorkDir(work.path());
  // The packed settings reader needs the same key that desCrypt uses below to build its input.
  const std::string packedKey = Settings::get().packedIniKey;
  // Each reader pairs a name for the trace, a minimal document it accepts, and a function
  // answering whether it read a given text.
  struct Reader {
    const char* what;
    std::string document;
    std::function<bool(const std::string&)> reads;
  };
  const Reader readers[] = {
      {"service reply", R"({"status":200})",
       [](const std::string& text) {
         Json::Value root;
         return core::parseJsonText(text, root);
       }},
      {"line-list document", R"({"msg":"","list":[]})",
       [](const std::string& text) { return net::readListDocument(text).has_value(); }},
      {"chat link reply", R"({"data":{"sign":"http://127.0.0.1/chat"}})",
       [](const std::string& text) { return net::readChatLink("x" + text).has_value(); }},
      {"packed settings file", R"({"version":3,"urls":["http://127.0.0.1/"]})",
       [&](const std::string& text) {
         // The output buffer is 8 bytes longer than the text. Only the n bytes that desCrypt
         // reports are handed to readPackedIniFile.
         std::vector<uint8_t> file(text.size() + 8);
         const int32_t n = desCrypt(reinterpret_cast<const uint8_t*>(text.data()), file.data(),
                                    static_cast<int32_t>(text.size()), packedKey.c_str(), false);
         return net::readPackedIniFile(
                    std::string(reinterpret_cast<const char*>(file.data()), static_cast<size_t>(n)),
                    packedKey)
             .parsed;
       }},
      {"URL table file", R"({"version":3})",
       [&](const std::string& text) {
         EXPECT_TRUE(writeBytes(work / L"config\\urls", encipher(text)));
         return loadStoredUrls(state) == STATUS_OK;
       }},
      {"per-user settings file", R"({"un":"user01"})",
       [&](const std::string& text) {
         EXPECT_TRUE(writeBytes(work / L"rtconfig", encipher(text)));
         // A new queue is made on each call, so each document is read from the file just written.
         CommandQueue queue(work / L"rtconfig");
         wchar_t* name = nullptr;
         queue.loadLoginField(FIELD_USER_NAME, &name, nullptr);
         const bool given = name != nullptr;
         free(name);
         return given;
       }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.what);
    EXPECT_TRUE(reader.reads(reader.document));
    // The second call gets the same document with only the deep member added, so nesting is the
    // only difference between the two calls.
    EXPECT_FALSE(reader.reads(withMemberNestedPastReaderLimit(reader.document)));
  }
}

}  // namespace
