// Unpacking the client's own payload archive (resource 103 of the built client) into a
// fresh work folder, the whole of what UNPACK_PAYLOAD does on a first start: the archive
// written to disk, every entry extracted, the archive deleted.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Command.h"
#include "core/ExtractPayloadThread.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/support/TestFiles.h"

using namespace core;

namespace {

bool loadClientPayload(std::string& archive) {
  HMODULE client = LoadLibraryExW(programPath(L"DrelkVpn.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!client) return false;
  const bool loaded = loadPayloadResource(client, archive) == PAYLOAD_OK;
  FreeLibrary(client);
  return loaded;
}

void BM_UnpackClientPayloadIntoFreshFolder(benchmark::State& state) {
  std::string archive;
  if (!loadClientPayload(archive)) {
    state.SkipWithError("the built client's payload could not be loaded");
    return;
  }
  support::TempFolder scratch;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::wstring work = scratch / (L"work" + std::to_wstring(run++));
    CreateDirectoryW(work.c_str(), nullptr);
    state.ResumeTiming();
    if (unpackPayload(work, 1, archive) != PAYLOAD_OK) {
      state.SkipWithError("the payload did not unpack");
      break;
    }
    state.PauseTiming();
    support::emptyFolder(work);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(archive.size()));
  state.counters["archive_KiB"] = static_cast<double>(archive.size()) / 1024.0;
}
BENCHMARK(BM_UnpackClientPayloadIntoFreshFolder)->Unit(benchmark::kMillisecond);

}  // namespace
