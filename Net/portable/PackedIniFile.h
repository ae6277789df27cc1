#pragma once
// The packed settings file "Drelk.ini" as stored: its JSON text enciphered with desCrypt
// under the PACKED_INI_KEY setting.
#include <cstddef>
#include <string>

#include "Net/portable/PackedIni.h"

namespace net {

// The shipped file is a few hundred bytes; a larger one is no settings file.
constexpr size_t PACKED_INI_MAX_BYTES = 1024 * 1024;

// Deciphers the file's bytes and reads them (readPackedIni). Bytes that do not
// decipher, or more than PACKED_INI_MAX_BYTES, give parsed false.
PackedIni readPackedIniFile(const std::string& fileBytes, const std::string& key);

}  // namespace net
