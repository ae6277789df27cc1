// Placeholder until the text cipher lands: encipherPageId then sizes a buffer for the
// cipher text and calls encryptText; until then no id is handed out.
#include "core/PageIdCipher.h"

std::string encipherPageId(const std::string&) { return std::string(); }
