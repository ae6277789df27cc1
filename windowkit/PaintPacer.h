#pragma once
// Paints a window at most once a frame. Rows that arrive one message each would otherwise
// each ask for a paint of their own, and under Wine each request to invalidate, paint or
// validate is a trip to the server. A change sooner than a frame after the last paint is
// kept here, and its area invalidated when the frame is up; the first change after a quiet
// frame is invalidated at once, so a single change shows without delay.
#include <windows.h>

#include "base/HandleOwner.h"

namespace windowkit {

class PaintPacer {
 public:
  // Before invalidating area (null: the whole window): true when the area is kept for the
  // frame's end instead.
  bool defer(HWND window, const RECT* area);
  // After a paint that began at the tick given.
  void painted(DWORD startTick);
  // At WM_TIMER: true when the timer was the pacer's; the kept area is then invalidated.
  bool onTimer(HWND window, WPARAM id);
  // The bounds of the kept area; empty when nothing waits for the frame's end.
  RECT deferredBounds() const;

 private:
  // The shortest frame, and how many times a paint's own duration a frame lasts, so that
  // painting takes at most a fifth of the time however slow a paint is.
  static constexpr DWORD FRAME_MIN_MS = 16;
  static constexpr DWORD FRAME_PER_PAINT = 4;
  // Timer ids of the window's own code lie elsewhere.
  static constexpr UINT_PTR FRAME_TIMER = 0x4B50;

  bool paintedOnce_ = false;
  DWORD lastPaintEnd_ = 0;
  DWORD frameMs_ = FRAME_MIN_MS;
  bool timerSet_ = false;
  base::UniqueRegion deferred_;
};

}  // namespace windowkit
