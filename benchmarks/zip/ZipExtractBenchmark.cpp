// Unpacking a payload-sized archive (about 20 entries, a few MB) from a file into a
// folder, the way the payload unpack does it: folders first, read-only cleared, old
// file deleted, entry extracted by file name.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zip/ZipReader.h"
#include "tests/support/ZipWriter.h"
#include "tests/support/TestFiles.h"

using namespace zip;

namespace {

// Program-like bytes: runs of noise between runs of zeros and repeated words.
std::string programBytes(size_t size, uint32_t seed) {
  // Every choice comes from one linear congruential state started at seed, so the same size and
  // seed always give the same bytes. Each run is 64 plus the state's top byte long, so 64 to 319
  // bytes.
  std::string out;
  out.reserve(size);
  uint32_t state = seed;
  while (out.size() < size) {
    state = state * 1103515245u + 12345u;
    const size_t run = 64 + (state >> 24);
    // Bits 8 and up, taken modulo 3, pick the run kind: case 0 draws a fresh noise byte per step
    // from bits 16 to 23, case 1 appends zeros, and the default appends the fixed text once,
    // whatever run is.
    switch ((state >> 8) % 3) {
      case 0:
        for (size_t i = 0; i < run; ++i) {
          state = state * 1103515245u + 12345u;
          out += static_cast<char>(state >> 16);
        }
        break;
      case 1:
        out.append(run, '\0');
        break;
      default:
        out += "mov eax, dword ptr [ebp+8]; call GetProcAddress; ";
    }
  }
  // The last run usually overshoots; for example, a run ending at 1600 bytes for a size of 1500
  // loses its last 100.
  out.resize(size);
  return out;
}

std::string routeList(size_t lines) {
  std::string out;
  for (size_t i = 0; i < lines; ++i) {
    out += std::to_string(1 + i % 223) + "." + std::to_string(i % 256) + ".0.0 255.255.0.0\r\n";
  }
  return out;
}

std::vector<support::ZipEntry> payloadEntries() {
  std::vector<support::ZipEntry> entries;
  const struct {
    const char* name;
    size_t size;
  } programs[] = {{"update.exe", 700000},         {"DrelkMonitor.exe", 250000},      {"DrelkIP.exe", 300000},
                  {"DrelkEngine.exe", 900000},    {"libeay32.dll", 1300000},         {"libgcc_s_dw2-1.dll", 120000},
                  {"libssp-0.dll", 40000},        {"libwinpthread-1.dll", 60000},   {"cert/ca.cer", 1500}};
  // The programs take seeds 1 to 9, and Drelk.ini and config/urls take 10 and 11, so no two
  // generated entries share bytes.
  uint32_t seed = 1;
  for (const auto& program : programs) entries.push_back({program.name, programBytes(program.size, seed++)});
  // 0x10 is the bit unpack tests as FILE_ATTRIBUTE_DIRECTORY; each folder entry comes before its
  // files.
  entries.push_back({"pac/", "", 0x10});
  entries.push_back({"pac/all.pac", "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:1080\"; }\n"});
  entries.push_back({"pac/part.pac", routeList(4000)});
  entries.push_back({"route/", "", 0x10});
  entries.push_back({"route/route.txt", routeList(8000)});
  entries.push_back({"lang/", "", 0x10});
  entries.push_back({"lang/zh.lng", std::string(30000, 'z')});
  entries.push_back({"lang/en.lng", std::string(30000, 'e')});
  entries.push_back({"Drelk.ini", programBytes(2000, seed++)});
  entries.push_back({"config/urls", programBytes(3000, seed++)});
  entries.push_back({"filter.ini", "8bytes!!"});
  return entries;
}

void unpack(const std::wstring& archive, const std::wstring& folder) {
  ZipHandlePtr zip(ZipOpenArchive(archive.c_str(), 0, ZIP_MODE_FILE));
  ZipEntryInfo info;
  if (!zip || ZipGetEntry(zip.get(), -1, &info) != ZIP_OK) return;
  // Index -1 reports the entry count in info.index; an archive that fails to open or count leaves
  // the folder untouched.
  const int32_t count = info.index;
  const std::wstring root = folder + L"\\";
  for (int32_t i = 0; i < count; ++i) {
    // Entries that cannot be read, or that fail the name check against this root's length, are
    // skipped, and the rest still unpack.
    if (ZipGetEntry(zip.get(), i, &info) != ZIP_OK || !zip::isSafeEntryName(info.name, root.size())) continue;
    std::wstring name = info.name;
    for (wchar_t& c : name) {
      if (c == L'/') c = L'\\';
    }
    if (info.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      ZipEnsureDirectory(root.c_str(), name.c_str());
      continue;
    }
    // The parent folder is ensured too, so "pac\part.pac" makes "pac" even without its folder
    // entry.
    const size_t cut = name.find_last_of(L'\\');
    if (cut != std::wstring::npos) ZipEnsureDirectory(root.c_str(), name.substr(0, cut).c_str());
    const std::wstring target = root + name;
    // Every iteration extracts into the same folder, so each file from the previous pass is made
    // writable and removed first.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(target.c_str());
    // The result is not checked here; the engine comparison after the loop catches a bad
    // extraction.
    ZipExtractEntry(zip.get(), i, const_cast<wchar_t*>(target.c_str()), 0, ZIP_MODE_FILE);
  }
}

void BM_UnpackPayloadArchive(benchmark::State& state) {
  support::TempFolder folder;
  const std::vector<support::ZipEntry> entries = payloadEntries();
  int64_t bytes = 0;
  // The uncompressed total, not the archive size, feeds the bytes-per-second figure.
  for (const auto& entry : entries) bytes += static_cast<int64_t>(entry.data.size());
  const std::string zip = support::buildZip(entries);
  const std::wstring archive = folder / L"Drelk.zip";
  const std::wstring out = folder / L"out";
  if (!support::writeBytes(archive, zip)) state.SkipWithError("the archive was not written");
  CreateDirectoryW(out.c_str(), nullptr);
  for (auto _ : state) unpack(archive, out);
  // entries[3] is DrelkEngine.exe, by the order payloadEntries builds.
  if (support::readBytes(out + L"\\DrelkEngine.exe") != entries[3].data) {
    state.SkipWithError("the unpacked engine differs from its entry");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["entries"] = static_cast<double>(entries.size());
  state.counters["archive_KiB"] = static_cast<double>(zip.size()) / 1024.0;
  state.counters["unpacked_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_UnpackPayloadArchive)->Unit(benchmark::kMillisecond);

}  // namespace
