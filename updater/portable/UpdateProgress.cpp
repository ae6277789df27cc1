#include "updater/portable/UpdateProgress.h"

namespace updater {

ProgressPercents downloadProgress(uint64_t received, uint64_t announced) {
  if (announced == 0) return {};
  if (received > announced) received = announced;
  // Both fit 64 bits: the package is capped far below 2^56 bytes.
  ProgressPercents p;
  p.download = static_cast<int>(received * PERCENT_FULL / announced);
  p.total = static_cast<int>(received * DOWNLOAD_SHARE_PERCENT / announced);
  return p;
}

}  // namespace updater
