#pragma once
// The two bars of the updater's window: the download alone, and the whole update, of
// which the download is the first 90 per cent and the rest comes when the new program
// has been written.
#include <cstdint>

namespace updater {

constexpr int DOWNLOAD_SHARE_PERCENT = 90;
constexpr int PERCENT_FULL = 100;

struct ProgressPercents {
  int download = 0;  // bytes received against the announced length
  int total = 0;     // the whole update
};

// Whole percents, rounded down. An unknown or zero length reads as nothing done yet;
// more bytes than announced read as the download done.
ProgressPercents downloadProgress(uint64_t received, uint64_t announced);

// Once the new program is written.
constexpr ProgressPercents PROGRAM_WRITTEN_PROGRESS = {PERCENT_FULL, PERCENT_FULL};

}  // namespace updater
