/*
 * The PAC version is the bare digits that open the file's first 20 bytes.
 */
#include "Net/portable/PacVersion.h"

#include "Net/portable/LeadingNumber.h"

namespace net {

int32_t pacVersionNumber(std::string_view fileStart) {
  return leadingDigits(fileStart.substr(0, PAC_VERSION_MAX_BYTES));
}

}  // namespace net
