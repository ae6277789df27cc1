// A list of 10,000 lines filled, painted and scrolled end to end, page by page with a
// paint after every page, in the kit's list and in the system's list view (SysListView32,
// report view) with the same lines, font, row height and size, in one run. The kit's rows
// are the client's line rows (kitdemo::lineRow: a flag image, marked-up name, description
// cut with an ellipsis, delay, and a load cell of a bar and a label); the list view's rows
// hold the same five texts. Both windows are shown on the display: painting is measured.
// The kit paints a window at most once a frame, so of the pages it scrolls sooner than a
// frame after its last paint, only the area is kept: its scroll figure counts fewer paints.
#include <windows.h>

#include <commctrl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/ThreadHandle.h"
#include "testtools/kitdemo/DemoSkin.h"
#include "tests/support/MessagePump.h"
#include "tests/windowkit/KitTestSupport.h"

namespace {

using namespace windowkit;
using Clock = std::chrono::steady_clock;

constexpr int ROWS = 10000;
constexpr int ROW_HEIGHT = 30;
constexpr int WIDTH = 900;
constexpr int HEIGHT = 430;
const std::vector<int> COLUMN_WIDTHS = {48, 170, 380, 120, 150};

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Phases {
  double fill = 0;
  double paint = 0;
  double scroll = 0;
  int pages = 0;
  void report(benchmark::State& state, int runs) const {
    state.counters["fill_ms"] = fill / runs;
    state.counters["first_paint_ms"] = paint / runs;
    state.counters["scroll_ms"] = scroll / runs;
    state.counters["pages"] = pages;
  }
};

std::string kitSkin() {
  std::string xml = "<Window size='" + std::to_string(WIDTH) + "," + std::to_string(HEIGHT) +
                    "'><Font id='1' name='Microsoft YaHei' size='12' default='true'/>"
                    "<List name='list' bkcolor='#FFFFFFFF' itemheight='30'><ListHeader height='24'>";
  for (int w : COLUMN_WIDTHS) xml += "<ListHeaderItem width='" + std::to_string(w) + "' text='col'/>";
  return xml + "</ListHeader></List></Window>";
}

// The demo skin's images, with a page that holds the list alone.
void useListSkin() {
  std::vector<std::pair<std::string, std::string>> files = kitdemo::demoSkinFiles();
  files.emplace_back("skin.xml", kitSkin());
  kittest::useSkinArchive(files);
}

std::vector<kitdemo::Line> demoLines() {
  std::vector<kitdemo::Line> lines;
  for (int i = 0; i < ROWS; ++i) lines.push_back(kitdemo::demoLine(i));
  return lines;
}

void BM_KitListFillPaintScroll(benchmark::State& state) {
  useListSkin();
  const std::vector<kitdemo::Line> lines = demoLines();
  Phases phases;
  int runs = 0;
  for (auto _ : state) {
    kittest::TestWindow window;
    HWND hwnd = window.open(true, 40, 40);
    auto* list = window.control<CListUI>(L"list");
    UpdateWindow(hwnd);

    Clock::time_point start = Clock::now();
    for (const kitdemo::Line& line : lines) list->add(kitdemo::lineRow(line, COLUMN_WIDTHS));
    phases.fill += msSince(start);

    start = Clock::now();
    UpdateWindow(hwnd);
    phases.paint += msSince(start);

    start = Clock::now();
    CListBodyUI* body = list->getBody();
    int pages = 0;
    while (body->getScrollPos() < body->getScrollRange()) {
      body->setScrollPos(body->getScrollPos() + body->getHeight());
      UpdateWindow(hwnd);
      ++pages;
    }
    phases.scroll += msSince(start);
    phases.pages = pages;
    ++runs;
  }
  phases.report(state, runs);
}
BENCHMARK(BM_KitListFillPaintScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rows arriving one at a time with the window's messages handled after each, as the client
// lists a service's lines (the window paints as often as its frame lets it): the cost of
// one more row, over the last thousand of the given count.
void BM_KitListRowsAddedOneByOne(benchmark::State& state) {
  useListSkin();
  const int rows = static_cast<int>(state.range(0));
  const std::vector<kitdemo::Line> lines = demoLines();
  double lastThousandMs = 0;
  int runs = 0;
  for (auto _ : state) {
    kittest::TestWindow window;
    HWND hwnd = window.open(true, 40, 40);
    auto* list = window.control<CListUI>(L"list");
    UpdateWindow(hwnd);
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rows; ++i) {
      if (i == rows - 1000) start = Clock::now();
      list->add(kitdemo::lineRow(lines[static_cast<size_t>(i)], COLUMN_WIDTHS));
      support::pumpPending();
    }
    lastThousandMs += msSince(start);
    ++runs;
  }
  state.counters["ms_per_row"] = lastThousandMs / runs / 1000;
}
BENCHMARK(BM_KitListRowsAddedOneByOne)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Registers a window class of this program; its name for CreateWindowExW.
const wchar_t* registerWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
  return name;
}

// Rows sent one at a time from another thread, one SendMessageW each, as the client's
// listing thread sends its lines to the window: with an empty handler (Arg 0: the message
// round trip alone, the floor of any listing that sends a row a message) and with each row
// added to the shown list (Arg 1), the window's messages handled between rows.
constexpr UINT ROW_MESSAGE = WM_APP;
constexpr UINT ROWS_DONE_MESSAGE = WM_APP + 1;
constexpr int SENT_ROWS = 2000;

struct RowReceiver {
  CListUI* list = nullptr;  // null: rows are taken and dropped
  const std::vector<kitdemo::Line>* lines = nullptr;
  bool done = false;
};

LRESULT CALLBACK rowReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* receiver = reinterpret_cast<RowReceiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == ROW_MESSAGE && receiver) {
    if (receiver->list) receiver->list->add(kitdemo::lineRow((*receiver->lines)[wParam], COLUMN_WIDTHS));
    return 0;
  }
  if (message == ROWS_DONE_MESSAGE && receiver) {
    receiver->done = true;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI sendRows(LPVOID target) {
  HWND window = static_cast<HWND>(target);
  for (int i = 0; i < SENT_ROWS; ++i) SendMessageW(window, ROW_MESSAGE, static_cast<WPARAM>(i), 0);
  PostMessageW(window, ROWS_DONE_MESSAGE, 0, 0);
  return 0;
}

void BM_RowsSentFromAThread(benchmark::State& state) {
  useListSkin();
  const bool addToList = state.range(0) != 0;
  const std::vector<kitdemo::Line> lines = demoLines();
  const wchar_t* receiverClass = registerWindowClass(L"RowReceiver", rowReceiverProc);
  double totalMs = 0;
  int runs = 0;
  for (auto _ : state) {
    kittest::TestWindow window;
    HWND hwnd = window.open(true, 40, 40);
    UpdateWindow(hwnd);
    RowReceiver receiver;
    receiver.list = addToList ? window.control<CListUI>(L"list") : nullptr;
    receiver.lines = &lines;
    base::UniqueWindow target(
        CreateWindowExW(0, receiverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetWindowLongPtrW(target.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&receiver));
    const Clock::time_point start = Clock::now();
    base::UniqueHandle sender = base::startThread(sendRows, target.get());
    if (!sender || !support::pumpUntil([&] { return receiver.done; }, 600000)) {
      state.SkipWithError("the rows did not all arrive");
      return;
    }
    totalMs += msSince(start);
    WaitForSingleObject(sender.get(), INFINITE);
    ++runs;
  }
  state.counters["ms_per_row"] = totalMs / runs / SENT_ROWS;
}
BENCHMARK(BM_RowsSentFromAThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void BM_NativeListViewFillPaintScroll(benchmark::State& state) {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
  const wchar_t* hostClass = registerWindowClass(L"ListBenchHost", plainWindowProc);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  LOGFONTW lf = {};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy(lf.lfFaceName, L"Microsoft YaHei");
  base::UniqueFont font(CreateFontIndirectW(&lf));
  const std::vector<kitdemo::Line> lines = demoLines();
  Phases phases;
  int runs = 0;
  for (auto _ : state) {
    base::UniqueWindow host(CreateWindowExW(WS_EX_TOPMOST, hostClass, L"", WS_POPUP | WS_VISIBLE, 40, 40, WIDTH,
                                            HEIGHT, nullptr, nullptr, instance, nullptr));
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, WIDTH,
                                HEIGHT, host.get(), nullptr, instance, nullptr);
    SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    // Rows as high as the kit's: an image list of that height (the list view owns it).
    SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(ImageList_Create(1, ROW_HEIGHT, ILC_COLOR32, 1, 0)));
    for (int c = 0; c < 5; ++c) {
      LVCOLUMNW column = {};
      column.mask = LVCF_WIDTH | LVCF_TEXT;
      column.cx = COLUMN_WIDTHS[static_cast<size_t>(c)];
      column.pszText = const_cast<wchar_t*>(L"col");
      SendMessageW(view, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    UpdateWindow(host.get());

    Clock::time_point start = Clock::now();
    for (int i = 0; i < ROWS; ++i) {
      const kitdemo::Line& line = lines[static_cast<size_t>(i)];
      std::wstring texts[] = {line.area, line.name, line.digest, std::to_wstring(line.delayMs) + L"ms",
                              std::to_wstring(line.load) + L"%"};
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = &texts[0][0];
      SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      for (int c = 1; c < 5; ++c) {
        item.iSubItem = c;
        item.pszText = &texts[c][0];
        SendMessageW(view, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
      }
    }
    phases.fill += msSince(start);

    start = Clock::now();
    UpdateWindow(host.get());
    phases.paint += msSince(start);

    start = Clock::now();
    RECT client = {};
    GetClientRect(view, &client);
    int pages = 0;
    for (;;) {
      LRESULT top = SendMessageW(view, LVM_GETTOPINDEX, 0, 0);
      LRESULT perPage = SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0);
      if (top + perPage >= ROWS) break;
      SendMessageW(view, LVM_SCROLL, 0, client.bottom - ROW_HEIGHT);
      UpdateWindow(host.get());
      if (SendMessageW(view, LVM_GETTOPINDEX, 0, 0) == top) break;
      ++pages;
    }
    phases.scroll += msSince(start);
    phases.pages = pages;
    ++runs;
  }
  phases.report(state, runs);
}
BENCHMARK(BM_NativeListViewFillPaintScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
