#include "connection/portable/EngineOutput.h"

#include <cctype>
#include <cstring>

namespace connection {

const char ENGINE_READY_WORD[] = "listening";
const char ENGINE_REMOTE_ERROR_WORDS[] = "remote connect to out side error";
const char ENGINE_STOP_WORD[] = "quit";

namespace {

// Enough of the last read to hold all of the longest word but its last character, and the
// line end before it.
constexpr size_t CARRY_BYTES = sizeof(ENGINE_REMOTE_ERROR_WORDS);

bool stopWordAt(std::string_view text, size_t at) {
  const size_t n = sizeof(ENGINE_STOP_WORD) - 1;
  if (text.size() - at < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != ENGINE_STOP_WORD[i]) return false;
  }
  return true;
}

}  // namespace

EngineWords EngineOutputScanner::feed(std::string_view read) {
  const std::string text = carry_ + std::string(read);
  EngineWords words;
  words.ready = text.find(ENGINE_READY_WORD) != std::string::npos;
  words.remoteError = text.find(ENGINE_REMOTE_ERROR_WORDS) != std::string::npos;
  if (startsLine_ && stopWordAt(text, 0)) words.stop = true;
  for (size_t at = text.find('\n'); at != std::string::npos && !words.stop; at = text.find('\n', at + 1)) {
    words.stop = stopWordAt(text, at + 1);
  }
  if (text.size() > CARRY_BYTES) {
    const size_t cut = text.size() - CARRY_BYTES;
    startsLine_ = text[cut - 1] == '\n';
    carry_ = text.substr(cut);
  } else {
    carry_ = text;  // still begins where it began
  }
  return words;
}

}  // namespace connection
