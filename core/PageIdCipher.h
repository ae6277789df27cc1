#pragma once
// Enciphering of the session and user ids that the function-form page URLs carry.
#include <string>

namespace core {

// The id enciphered with the service cipher (Base64 text, used as it is in the URL);
// empty when it cannot be enciphered.
std::string encipherPageId(const std::string& plain);

}  // namespace core
