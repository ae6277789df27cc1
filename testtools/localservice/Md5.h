#pragma once
// MD5 of a byte block as lower-case hexadecimal text (the form the client compares).
#include <string>

namespace localservice {

// Empty when the system's hash provider is unavailable.
std::string md5Hex(const std::string& bytes);

}  // namespace localservice
