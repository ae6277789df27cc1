#pragma once
// ASCII text both ways, for test data that is ASCII by making (loopback URLs, addresses,
// built file names): each byte becomes one character and back. Text that may hold more
// goes through base's UTF-8 or code-page conversion.
#include <string>

namespace support {

inline std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
inline std::string narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

}  // namespace support
