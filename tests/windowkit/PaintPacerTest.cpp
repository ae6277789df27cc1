// The kit's frame pacing on a plain shown window: what is painted, and when.
#include <gtest/gtest.h>

#include "base/HandleOwner.h"
#include "tests/support/MessagePump.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/PaintPacer.h"

namespace {

using windowkit::PaintPacer;

// The window routes its timer to the pacer and records what each paint was asked to cover.
struct PacedWindow {
  PaintPacer pacer;
  RECT painted = {};

  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PacedWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_TIMER && self->pacer.onTimer(window, wParam)) return 0;
    if (self && message == WM_PAINT) {
      PAINTSTRUCT ps = {};
      BeginPaint(window, &ps);
      UnionRect(&self->painted, &self->painted, &ps.rcPaint);
      EndPaint(window, &ps);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

base::UniqueWindow openShown(PacedWindow& paced) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PacedWindow::proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PacedWindow";
  RegisterClassExW(&wc);
  base::UniqueWindow window(CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                                            200, nullptr, nullptr, wc.hInstance, nullptr));
  if (window) SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&paced));
  return window;
}

TEST(PaintPacer, AChangeWithinAFrameIsPaintedWhenTheFrameEndsAndAChangeAfterAQuietFrameAtOnce) {
  PacedWindow paced;
  base::UniqueWindow window = openShown(paced);
  ASSERT_TRUE(window);
  HWND hwnd = window.get();
  ASSERT_TRUE(support::pumpUntil([&] { return !GetUpdateRect(hwnd, nullptr, FALSE); }));
  const RECT change = {10, 10, 50, 30};

  // Nothing painted yet: the change goes to the window at once.
  EXPECT_FALSE(paced.pacer.defer(hwnd, &change));

  // A paint of 100 ms just ended, so the frame lasts 400 ms: a change now waits for its end.
  const DWORD paintEnd = GetTickCount();
  paced.pacer.painted(paintEnd - 100);
  paced.painted = {};
  ASSERT_TRUE(paced.pacer.defer(hwnd, &change));
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
  EXPECT_EQ(L"10,10,50,30", kittest::rectText(paced.pacer.deferredBounds()));

  // The frame's end invalidates the kept area, and the paint covers it alone.
  ASSERT_TRUE(support::pumpUntil([&] { return !IsRectEmpty(&paced.painted); }));
  EXPECT_GE(GetTickCount() - paintEnd, 400u - 20u);  // the timer's own granularity
  EXPECT_EQ(L"10,10,50,30", kittest::rectText(paced.painted));
  EXPECT_EQ(L"0,0,0,0", kittest::rectText(paced.pacer.deferredBounds()));

  // Once the frame has passed, a change goes to the window at once again.
  Sleep(400);
  EXPECT_FALSE(paced.pacer.defer(hwnd, &change));
}

}  // namespace
