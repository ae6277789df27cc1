#include "windowkit/PaintPacer.h"

#include <algorithm>

namespace windowkit {

bool PaintPacer::hold(HWND window) {
  const DWORD sinceLast = GetTickCount() - lastPaintEnd_;
  if (!paintedOnce_ || sinceLast >= frameMs_) return false;
  if (!held_) held_.reset(CreateRectRgn(0, 0, 0, 0));
  base::UniqueRegion update(CreateRectRgn(0, 0, 0, 0));
  if (!held_ || !update) return false;
  if (!timerSet_) timerSet_ = SetTimer(window, FRAME_TIMER, frameMs_ - sinceLast, nullptr) != 0;
  // Without the timer nothing would paint the held area later: paint now.
  if (!timerSet_) return false;
  GetUpdateRgn(window, update.get(), FALSE);
  CombineRgn(held_.get(), held_.get(), update.get(), RGN_OR);
  ValidateRect(window, nullptr);
  return true;
}

void PaintPacer::painted(DWORD startTick) {
  paintedOnce_ = true;
  lastPaintEnd_ = GetTickCount();
  frameMs_ = std::max(FRAME_MIN_MS, FRAME_PER_PAINT * (lastPaintEnd_ - startTick));
}

bool PaintPacer::onTimer(HWND window, WPARAM id) {
  if (id != FRAME_TIMER) return false;
  KillTimer(window, FRAME_TIMER);
  timerSet_ = false;
  if (held_) {
    InvalidateRgn(window, held_.get(), FALSE);
    SetRectRgn(held_.get(), 0, 0, 0, 0);
  }
  return true;
}

}  // namespace windowkit
