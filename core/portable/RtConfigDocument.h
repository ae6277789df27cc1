#pragma once
// The JSON object of the per-user settings file: one key per login-field type, each of
// one kind ("un", "pw", "uid" texts; "selarea" an int). A key of another kind counts as
// absent and is replaced on the next save.
#include <cstdint>
#include <string>

#include <json/value.h>

namespace core {

// The key of a login-field type, or nullptr for a type without one.
const char* loginFieldKey(int32_t type);
bool isTextLoginField(int32_t type);

// Parses a deciphered text; false when it is not one JSON object.
bool parseLoginFieldDocument(const std::string& text, Json::Value& root);
// The styled form written to the file.
std::string loginFieldDocumentText(const Json::Value& root);

// The value of key when it has the right kind.
bool readLoginText(const Json::Value& root, const char* key, std::string& utf8);
bool readLoginInt(const Json::Value& root, const char* key, int32_t& value);

// A DPAPI blob starts with its version, 1, and is far longer than this; a password
// stored as plain text by an earlier version is no Base64 of such a blob.
constexpr size_t PROTECTED_BLOB_MIN_BYTES = 64;
// True, with the blob, when value is strict Base64 (whole groups, no blanks) of a blob
// that looks like per-user protected data.
bool decodeProtectedPassword(const std::string& value, std::string& blob);

}  // namespace core
