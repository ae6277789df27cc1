#pragma once
// Paints a window at most once a frame. Rows that arrive one message each would otherwise
// each wait for a paint of their own; a paint asked for sooner than a frame after the
// last is held, and its area painted when the frame is up. The first paint after a quiet
// frame goes at once, so a single change shows without delay.
#include <windows.h>

#include "base/HandleOwner.h"

namespace windowkit {

class PaintPacer {
 public:
  // At WM_PAINT: true when the paint waits for the frame (the area is then validated and
  // kept, so no WM_PAINT comes again before it).
  bool hold(HWND window);
  // After a paint that began at the tick given.
  void painted(DWORD startTick);
  // At WM_TIMER: true when the timer was the pacer's; the held area is then invalidated.
  bool onTimer(HWND window, WPARAM id);

 private:
  // The shortest frame, and how many times a paint's own duration a frame lasts, so that
  // painting takes at most a quarter of the time however slow a paint is.
  static constexpr DWORD FRAME_MIN_MS = 16;
  static constexpr DWORD FRAME_PER_PAINT = 4;
  // Timer ids of the window's own code lie elsewhere.
  static constexpr UINT_PTR FRAME_TIMER = 0x4B50;

  bool paintedOnce_ = false;
  DWORD lastPaintEnd_ = 0;
  DWORD frameMs_ = FRAME_MIN_MS;
  bool timerSet_ = false;
  base::UniqueRegion held_;
};

}  // namespace windowkit
