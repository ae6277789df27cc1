// DrelkIP's route list: parsing an 8,000-line list, and parsing, applying and taking it
// back through the scripted system (the journal written to disk as in the product).
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

#include "iphelper/RouteKeeper.h"
#include "iphelper/portable/Ipv4Text.h"
#include "tests/iphelper/FakeHelperSystem.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr size_t LIST_LINES = 8000;

std::string routeListFile() {
  std::string file = "\xEF\xBB\xBF";
  for (size_t i = 0; i < LIST_LINES; ++i)
    file += iphelper::formatIpv4(0x0B000000u + (static_cast<uint32_t>(i) << 8)) + "/24\r\n";
  return file;
}

std::wstring journalPath() {
  // A static folder outlives every iteration, so each journal goes to the same path.
  static const support::TempFolder folder;
  return folder / L"routes.journal";
}

void BM_ParseRouteList8000(benchmark::State& state) {
  const std::string file = routeListFile();
  for (auto _ : state) {
    iphelper::RouteListParse parsed = iphelper::parseRouteList(file);
    // Every line of the file must come back as a route.
    if (parsed.routes.size() != LIST_LINES) state.SkipWithError("not every line parsed");
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * LIST_LINES));
}
BENCHMARK(BM_ParseRouteList8000)->Unit(benchmark::kMillisecond);

void BM_ParseApplyRemove8000(benchmark::State& state) {
  const std::string file = routeListFile();
  for (auto _ : state) {
    // System, journal and keeper are made anew each iteration, so nothing carries over between
    // rounds.
    iphelper::FakeHelperSystem system;
    iphelper::HelperJournal journal(journalPath());
    iphelper::RouteKeeper keeper(system, journal);
    std::vector<MIB_IPFORWARDROW> rows;
    // The default route is looked up in the fake's own route table and passed to addListed.
    system.readRouteTable(rows);
    MIB_IPFORWARDROW defaultRoute;
    iphelper::findDefaultRoute(rows, false, 0, defaultRoute);
    keeper.addListed(iphelper::parseRouteList(file).routes, defaultRoute, 6);
    // Removal is timed too; the check expects one create and one delete call per listed line.
    keeper.removeCreated();
    if (system.createCalls.size() != LIST_LINES || system.deleteCalls.size() != LIST_LINES)
      state.SkipWithError("routes missing");
  }
  // One item per route line.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * LIST_LINES));
}
BENCHMARK(BM_ParseApplyRemove8000)->Unit(benchmark::kMillisecond);

}  // namespace
