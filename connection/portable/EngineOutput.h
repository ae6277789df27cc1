#pragma once
// The words the client reads on the engine's output pipe. The client's own stop word
// "quit" travels in the same pipe, so it may share a read with engine output (or be cut
// between two reads): it counts wherever it starts a line. No Windows header.
#include <string>
#include <string_view>

namespace connection {

// One read of the pipe takes at most this much.
constexpr size_t ENGINE_READ_MAX_BYTES = 1023;

extern const char ENGINE_READY_WORD[];         // "listening", case as it stands
extern const char ENGINE_REMOTE_ERROR_WORDS[]; // "remote connect to out side error"
extern const char ENGINE_STOP_WORD[];          // "quit", any case

struct EngineWords {
  bool ready = false;
  bool remoteError = false;
  bool stop = false;
};

class EngineOutputScanner {
 public:
  // The words in this read, a word cut between this read and the last one included.
  EngineWords feed(std::string_view read);

 private:
  std::string carry_;  // the end of the last read, where a cut word may begin
  bool startsLine_ = true;  // carry_ begins a line
};

}  // namespace connection
