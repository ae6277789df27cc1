/*
 * Reads and writes the login-field JSON object of the per-user settings file. Type numbers map to
 * keys through KEYS, and a value is read only when it has the expected JSON kind. A stored
 * password counts as protected only when its Base64 decodes to a long enough blob that starts with
 * version 1.
 */
#include "core/portable/RtConfigDocument.h"

#include <json/writer.h>

#include "core/portable/Base64.h"
#include "core/portable/JsonText.h"

namespace core {

namespace {
const char* const KEYS[] = {"un", "pw", "uid", "selarea"};
}

const char* loginFieldKey(int32_t type) {
  // Types 0 to 3 give un, pw, uid and selarea; any other type gives nullptr.
  return (type >= 0 && type < 4) ? KEYS[type] : nullptr;
}

// Type 3, selarea, is left out because it is the one int field.
bool isTextLoginField(int32_t type) { return type >= 0 && type <= 2; }

bool parseLoginFieldDocument(const std::string& text, Json::Value& root) {
  Json::Value parsed;
  if (!parseJsonText(text, parsed) || !parsed.isObject()) return false;
  // The swap happens only after success, so root keeps its old value when parsing fails.
  root.swap(parsed);
  return true;
}

std::string loginFieldDocumentText(const Json::Value& root) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  return Json::writeString(builder, root);
}

bool readLoginText(const Json::Value& root, const char* key, std::string& utf8) {
  const Json::Value& v = root[key];
  if (!v.isString()) return false;
  utf8 = v.asString();
  return true;
}

bool readLoginInt(const Json::Value& root, const char* key, int32_t& value) {
  const Json::Value& v = root[key];
  if (!v.isInt()) return false;
  value = v.asInt();
  return true;
}

bool decodeProtectedPassword(const std::string& value, std::string& blob) {
  // Strict form: a length that is not whole groups of four, or any blank, rules the value out
  // before decoding.
  if (value.empty() || value.size() % 4 != 0) return false;
  for (char c : value)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return false;
  // Each group of four characters gives at most three bytes; n is the real count once the padding
  // is accounted for.
  std::string bytes(value.size() / 4 * 3, '\0');
  size_t n = 0;
  if (!base64Decode(value.data(), value.size(), reinterpret_cast<uint8_t*>(&bytes[0]),
                    bytes.size(), n))
    return false;
  bytes.resize(n);
  // The first four bytes must be 1 as a little-endian 32-bit number.
  if (n < PROTECTED_BLOB_MIN_BYTES || bytes.compare(0, 4, std::string("\x01\x00\x00\x00", 4)) != 0)
    return false;
  blob.swap(bytes);
  return true;
}

}  // namespace core
