// Line listings: the rows of one area in order after LIST_BEGIN, and the hand-over to a
// newer listing that never lets the rows of two listings mix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/ListServersThread.h"
#include "tests/workers/WorkerHarness.h"

using namespace core;
using namespace support;

namespace {

// Area "A" holds a0..a(n-1) offering PPTP, "B" holds b0..b(n-1); each also has a line
// offering only IKEv2, which a PPTP listing leaves out.
void storeAreas(int linesPerArea) {
  AppState& state = testStore();
  state.clearServers();
  for (const wchar_t* area : {L"A", L"B", L"C"}) {
    for (int i = 0; i < linesPerArea; ++i) {
      const std::wstring id = std::wstring(1, static_cast<wchar_t>(towlower(area[0]))) + std::to_wstring(i);
      state.storeServer(makeLine(area, id.c_str()));
    }
    state.storeServer(makeLine(area, (std::wstring(area) + L"-ikev2").c_str(), L"127.0.0.1", PROTO_IKEV2));
  }
}

std::vector<std::wstring> idsOf(const wchar_t* prefix, int count) {
  std::vector<std::wstring> ids;
  for (int i = 0; i < count; ++i) ids.push_back(prefix + std::to_wstring(i));
  return ids;
}

// The listing's results as text: "BEGIN" or the row's id.
std::vector<std::wstring> sequence(const ReplyWindow& window) {
  std::vector<std::wstring> out;
  for (const Reply& r : window.replies) {
    EXPECT_EQ(r.code, LIST_SERVERS);
    EXPECT_EQ(r.flags, 0);
    if (r.status == LIST_BEGIN) {
      EXPECT_FALSE(r.hasLine);
      out.push_back(L"BEGIN");
    } else {
      EXPECT_EQ(r.status, LIST_ROW);
      out.push_back(r.line.id);
    }
  }
  return out;
}

void expectNoListingMarked() {
  const HandOverMarks& marks = testMarks().listing;
  EXPECT_EQ(marks.active.load(), 0);
  EXPECT_EQ(marks.threadId.load(), 0u);
  EXPECT_FALSE(marks.thread);
}

TEST(ListServers, RowsOfTheAreaAndMaskFollowTheBeginInOrder) {
  const struct {
    const wchar_t* area;
    int32_t mask;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"A", PROTO_PPTP, {L"BEGIN", L"a0", L"a1", L"a2"}},
      {L"B", PROTO_PPTP | PROTO_IKEV2, {L"BEGIN", L"b0", L"b1", L"b2", L"B-ikev2"}},
      {L"C", PROTO_SS, {L"BEGIN"}},
      {L"nowhere", PROTO_PPTP, {L"BEGIN"}},
  };
  storeAreas(3);
  for (const auto& c : cases) {
    ReplyWindow window;
    base::UniqueHandle thread = startWorker(ListServersThread, makeCommand(window.handle(), LIST_SERVERS, c.mask, c.area));
    ASSERT_TRUE(pumpUntilEnded(thread.get()));
    EXPECT_EQ(sequence(window), c.expected) << c.area;
    expectNoListingMarked();
  }
}

// The newer listing starts while the first waits on its first row; the first sends no
// further row and the second begins only once the first thread has ended.
TEST(ListServers, NewerListingStopsTheOlderAndBeginsAfterItEnded) {
  storeAreas(6);
  ReplyWindow window;
  base::UniqueHandle first, second;
  bool firstEndedAtSecondBegin = false;
  window.onReply = [&](const Reply& r) {
    if (r.status == LIST_ROW && !second) {
      second = startWorker(ListServersThread, makeCommand(window.handle(), LIST_SERVERS, PROTO_PPTP, L"B"));
      // The newer listing clears the mark as it takes over, before it sends anything.
      for (int waited = 0; testMarks().listing.active.load() != 0 && waited < 5000; ++waited) Sleep(1);
    } else if (r.status == LIST_BEGIN && second) {
      firstEndedAtSecondBegin = WaitForSingleObject(first.get(), 0) == WAIT_OBJECT_0;
    }
  };
  first = startWorker(ListServersThread, makeCommand(window.handle(), LIST_SERVERS, PROTO_PPTP, L"A"));
  ASSERT_TRUE(pumpUntilEnded(first.get()));
  ASSERT_TRUE(second);
  ASSERT_TRUE(pumpUntilEnded(second.get()));

  std::vector<std::wstring> expected = {L"BEGIN", L"a0", L"BEGIN"};
  for (const std::wstring& id : idsOf(L"b", 6)) expected.push_back(id);
  EXPECT_EQ(sequence(window), expected);
  EXPECT_TRUE(firstEndedAtSecondBegin);
  expectNoListingMarked();
}

// Listings started back to back, in whatever order they get going: after each BEGIN come
// rows of one area only, in order, and the listing that began last sends all its rows.
TEST(ListServers, ListingsStartedBackToBackNeverMixTheirRows) {
  constexpr int LINE_COUNT = 20;
  storeAreas(LINE_COUNT);
  ReplyWindow window;
  window.onReply = [](const Reply&) { Sleep(1); };  // a window that takes its time
  std::vector<base::UniqueHandle> threads;
  for (const wchar_t* area : {L"A", L"B", L"C", L"A", L"B"})
    threads.push_back(startWorker(ListServersThread, makeCommand(window.handle(), LIST_SERVERS, PROTO_PPTP, area)));
  for (const base::UniqueHandle& thread : threads) ASSERT_TRUE(pumpUntilEnded(thread.get()));

  const std::vector<std::wstring> seen = sequence(window);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], L"BEGIN");
  std::vector<std::wstring> segment;
  size_t begins = 0;
  for (size_t i = 0; i <= seen.size(); ++i) {
    if (i == seen.size() || seen[i] == L"BEGIN") {
      if (!segment.empty()) {
        const std::vector<std::wstring> area = idsOf(segment[0].substr(0, 1).c_str(), LINE_COUNT);
        ASSERT_LE(segment.size(), area.size());
        EXPECT_EQ(segment, std::vector<std::wstring>(area.begin(), area.begin() + segment.size()));
      }
      if (i == seen.size()) {
        EXPECT_EQ(segment.size(), static_cast<size_t>(LINE_COUNT));
      }
      segment.clear();
      ++begins;
    } else {
      segment.push_back(seen[i]);
    }
  }
  EXPECT_EQ(begins - 1, threads.size());
  expectNoListingMarked();
}

}  // namespace
