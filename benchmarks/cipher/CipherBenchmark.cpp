// The service cipher both ways on a request-sized JSON text (2 KiB).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Encrypt.h"

using namespace core;

namespace {

std::string jsonText(size_t bytes) {
  std::string text = "{\"action\":\"VPNLIST\",\"sessionid\":\"0123456789abcdef\",\"list\":[";
  while (text.size() + 40 < bytes) text += "{\"id\":\"12345\",\"name\":\"line-01\"},";
  // For 2048 bytes the text is still short at this point, so resize only pads with blanks.
  text += "{}]}";
  text.resize(bytes, ' ');
  return text;
}

void BM_EncryptDecrypt2KiB(benchmark::State& state) {
  const std::string plain = jsonText(2048);
  // Sized by cipherTextLength for the plain size, plus one byte; both directions work in place in
  // it.
  std::vector<char> buffer(cipherTextLength(plain.size()) + 1);
  for (auto _ : state) {
    // The plain text is copied in afresh so that every round starts from the same input.
    std::memcpy(buffer.data(), plain.data(), plain.size());
    uint32_t out = 0;
    if (!encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                     static_cast<uint32_t>(plain.size()), out) ||
        !decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                     static_cast<int32_t>(out), out) ||
        out != plain.size()) {
      state.SkipWithError("cipher round trip failed");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048);
}
BENCHMARK(BM_EncryptDecrypt2KiB);

}  // namespace
