/*
 * Decides, for each invalidation, whether it waits for the end of the current frame. defer gathers
 * waiting areas into one region and sets a single timer. painted records when each paint ended and
 * sizes the next frame from how long that paint took. onTimer invalidates the gathered region when
 * the timer fires.
 */
#include "windowkit/PaintPacer.h"

#include <algorithm>

namespace windowkit {

bool PaintPacer::defer(HWND window, const RECT* area) {
  // The unsigned subtraction still gives the elapsed time after GetTickCount wraps.
  const DWORD sinceLast = GetTickCount() - lastPaintEnd_;
  if (!paintedOnce_ || sinceLast >= frameMs_) return false;
  if (!deferred_) deferred_.reset(CreateRectRgn(0, 0, 0, 0));
  const RECT whole = {0, 0, SHRT_MAX, SHRT_MAX};
  base::UniqueRegion added(CreateRectRgnIndirect(area ? area : &whole));
  if (!deferred_ || !added) return false;
  // The timer covers only what is left of the frame: a 40 ms frame with 15 ms gone fires after 25
  // ms.
  if (!timerSet_) timerSet_ = SetTimer(window, FRAME_TIMER, frameMs_ - sinceLast, nullptr) != 0;
  // Without the timer nothing would invalidate the kept area later: invalidate it now.
  if (!timerSet_) return false;
  CombineRgn(deferred_.get(), deferred_.get(), added.get(), RGN_OR);
  return true;
}

void PaintPacer::painted(DWORD startTick) {
  paintedOnce_ = true;
  lastPaintEnd_ = GetTickCount();
  // Example: a paint of 10 ms makes a 40 ms frame, and one of 2 ms gives 8 ms, which is raised to
  // 16.
  frameMs_ = std::max(FRAME_MIN_MS, FRAME_PER_PAINT * (lastPaintEnd_ - startTick));
}

bool PaintPacer::onTimer(HWND window, WPARAM id) {
  if (id != FRAME_TIMER) return false;
  KillTimer(window, FRAME_TIMER);
  timerSet_ = false;
  if (deferred_) {
    InvalidateRgn(window, deferred_.get(), FALSE);
    // Empties the region but keeps the object, so later defers reuse it.
    SetRectRgn(deferred_.get(), 0, 0, 0, 0);
  }
  return true;
}

RECT PaintPacer::deferredBounds() const {
  RECT bounds = {};
  if (deferred_) GetRgnBox(deferred_.get(), &bounds);
  return bounds;
}

}  // namespace windowkit
