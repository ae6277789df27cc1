// Reading a server list of 10,000 lines: the JSON text to a value, the value to records
// (the part that runs before the store is touched), and storing the records as a list
// reply does (clear the store, then store every line).
#include <benchmark/benchmark.h>

#include <string>

#include "Net/portable/ServerListReply.h"
#include "core/AppState.h"
#include "core/portable/JsonText.h"

using namespace core;

namespace {

constexpr int AREA_COUNT = 50;
constexpr int LINES_PER_AREA = 200;

std::string listDocument(int linesPerArea = LINES_PER_AREA) {
  // Lines per area sets the area count so the total stays 10,000: 200 per area gives 50 areas,
  // 10,000 gives one.
  const int areaCount = AREA_COUNT * LINES_PER_AREA / linesPerArea;
  std::string doc = "{\"status\":200,\"msg\":\"\",\"list\":[";
  for (int a = 0; a < areaCount; ++a) {
    if (a) doc += ',';
    // Area names hold non-ASCII UTF-8 bytes and the area number.
    doc += "{\"name\":\"\xE5\x8C\xBA\xE5\x9F\x9F" + std::to_string(a) + "\",\"list\":[";
    for (int l = 0; l < linesPerArea; ++l) {
      if (l) doc += ',';
      // n counts lines across all areas, so every id, name and key is distinct.
      const std::string n = std::to_string(a * linesPerArea + l);
      doc += "{\"id\":\"line" + n + "\",\"name\":\"\xE7\xBA\xBF\xE8\xB7\xAF" + n +
             "\",\"digest\":\"a line of the sample list\",\"ip\":\"127.0.0.1,127.0.0.2 127.0.0.3\","
             "\"port\":\"8388,8389,8390\",\"shadowsocks_contype\":\"rc4-md5,rc4-md5,rc4-md5\","
             "\"sskey\":\"key" + n + "\",\"load\":\"42\",\"protocol\":[\"1\",\"2\",\"3\",\"4\"],"
             "\"multi_ip\":2,\"canuse\":1,\"ping\":0}";
    }
    doc += "]}";
  }
  doc += "]}";
  return doc;
}

void BM_ParseListText(benchmark::State& state) {
  const std::string doc = listDocument();
  for (auto _ : state) {
    Json::Value root;
    // DoNotOptimize keeps the parse from being dropped as unused.
    benchmark::DoNotOptimize(parseJsonText(doc, root));
  }
  // Throughput is measured in bytes of JSON text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.size());
}
BENCHMARK(BM_ParseListText)->Unit(benchmark::kMillisecond);

void BM_ReadServerList(benchmark::State& state) {
  Json::Value root;
  // Parsed once, outside the loop, so only readServerList is timed.
  parseJsonText(listDocument(), root);
  for (auto _ : state) {
    const net::ServerListReply reply = net::readServerList(root);
    benchmark::DoNotOptimize(reply.records.data());
  }
  // One item per line: 50 × 200 = 10,000 per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * AREA_COUNT * LINES_PER_AREA);
}
BENCHMARK(BM_ReadServerList)->Unit(benchmark::kMillisecond);

void BM_ParseAndReadServerList(benchmark::State& state) {
  const std::string doc = listDocument();
  for (auto _ : state) {
    Json::Value root;
    // A fresh value each round, so no parse reuses the previous round's tree.
    parseJsonText(doc, root);
    const net::ServerListReply reply = net::readServerList(root);
    benchmark::DoNotOptimize(reply.records.data());
  }
}
BENCHMARK(BM_ParseAndReadServerList)->Unit(benchmark::kMillisecond);

void storeList(AppState& store, const net::ServerListReply& reply) {
  // Each iteration starts from an empty store, as a list reply does.
  store.clearServers();
  for (const ServerRecord& record : reply.records) store.storeServer(record);
}

// The same 10,000 lines as 50 areas of 200 and as one area of 10,000.
void BM_StoreServerList(benchmark::State& state) {
  Json::Value root;
  // range(0) is the lines per area, taken from the two Arg values below.
  parseJsonText(listDocument(static_cast<int>(state.range(0))), root);
  const net::ServerListReply reply = net::readServerList(root);
  // One store serves every iteration; storeList clears it first.
  AppState store;
  for (auto _ : state) storeList(store, reply);
  // Both arguments give 10,000 lines, so items per iteration are the same.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * AREA_COUNT * LINES_PER_AREA);
}
BENCHMARK(BM_StoreServerList)->Arg(LINES_PER_AREA)->Arg(AREA_COUNT * LINES_PER_AREA)->Unit(benchmark::kMillisecond);

// The whole of a list reply's handling after deciphering: parse, read, store.
void BM_ParseReadAndStoreServerList(benchmark::State& state) {
  const std::string doc = listDocument();
  // Parsing runs inside the loop here, so all three stages are timed together.
  AppState store;
  for (auto _ : state) {
    Json::Value root;
    parseJsonText(doc, root);
    storeList(store, net::readServerList(root));
  }
}
BENCHMARK(BM_ParseReadAndStoreServerList)->Unit(benchmark::kMillisecond);

}  // namespace
