/*
 * Converts the platform MD5 helper's wide hexadecimal result to narrow text, and returns empty
 * when hashing fails.
 */
#include "testtools/localservice/Md5.h"

#include "base/Md5.h"

namespace localservice {

std::string md5Hex(const std::string& bytes) {
  std::wstring hex;
  if (!base::md5Hex(bytes.data(), bytes.size(), hex)) return std::string();
  return std::string(hex.begin(), hex.end());  // hexadecimal digits only
}

}  // namespace localservice
