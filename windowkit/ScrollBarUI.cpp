/*
 * A vertical bar whose range and position are set by its owner. Mouse input never moves the
 * position itself: track presses and thumb drags pass the wanted position to onScroll_, and that
 * position may lie outside 0..range. The thumb's size and place are derived from range, page and
 * position on each call.
 */
#include "windowkit/ScrollBarUI.h"

#include <algorithm>

#include "windowkit/PaintManagerUI.h"

namespace windowkit {

namespace {
constexpr UIColor TRACK_COLOR = 0xFFF0F0F0;
constexpr UIColor THUMB_COLOR = 0xFFC8C8C8;
constexpr UIColor THUMB_ACTIVE_COLOR = 0xFFA0A0A0;
}  // namespace

CScrollBarUI::CScrollBarUI(std::function<void(int)> onScroll) : onScroll_(std::move(onScroll)) {
  setFixedWidth(WIDTH_DEFAULT_PIXELS);
}

const wchar_t* CScrollBarUI::getClass() const { return L"ScrollBar"; }

void CScrollBarUI::setScrollRange(int range, int page) {
  range_ = std::max(0, range);
  page_ = std::max(0, page);
  // Keeps the position within the new range.
  pos_ = std::min(pos_, range_);
  invalidate();
}

void CScrollBarUI::setScrollPos(int pos) {
  pos = std::max(0, std::min(pos, range_));
  if (pos == pos_) return;
  pos_ = pos;
  invalidate();
}

RECT CScrollBarUI::getThumbRect() const {
  int track = getHeight();
  // Without a range the thumb fills the bar, and paintStatusImage then draws no thumb.
  if (range_ <= 0 || track <= 0) return rect_;
  long long total = static_cast<long long>(range_) + page_;
  // The thumb's length is the view's share of the content, at least 20 pixels. Example: a 200
  // pixel track with range 300 and page 100 gives 200*100/400 = 50, and position 150 puts the top
  // at 150*150/300 = 75.
  int thumb = static_cast<int>(std::max<long long>(THUMB_MIN_PIXELS, track * static_cast<long long>(page_) / total));
  thumb = std::min(thumb, track);
  int top = rect_.top + static_cast<int>(static_cast<long long>(track - thumb) * pos_ / range_);
  return RECT{rect_.left, top, rect_.right, top + thumb};
}

int CScrollBarUI::positionForThumbTop(int top) const {
  RECT thumb = getThumbRect();
  int travel = getHeight() - (thumb.bottom - thumb.top);
  if (travel <= 0) return 0;
  // Inverts getThumbRect's mapping: a thumb top 75 pixels down with 150 pixels of travel and range
  // 300 gives 150.
  return static_cast<int>(static_cast<long long>(top - rect_.top) * range_ / travel);
}

void CScrollBarUI::doEvent(TEventUI& e) {
  switch (e.type) {
    case UIEvent::MOUSE_ENTER:
      hot_ = true;
      invalidate();
      return;
    case UIEvent::MOUSE_LEAVE:
      hot_ = false;
      invalidate();
      return;
    case UIEvent::BUTTON_DOWN:
    case UIEvent::DOUBLE_PRESS: {
      RECT thumb = getThumbRect();
      if (PtInRect(&thumb, e.point)) {
        dragging_ = true;
        // Remembers where in the thumb the press landed, so the grabbed point stays under the
        // cursor while dragging.
        dragOffset_ = e.point.y - thumb.top;
      } else {
        // A press above the thumb pages up by one view, and a press below it pages down.
        onScroll_(pos_ + (e.point.y < thumb.top ? -page_ : page_));
      }
      invalidate();
      return;
    }
    case UIEvent::MOUSE_MOVING:
      if (dragging_) onScroll_(positionForThumbTop(e.point.y - dragOffset_));
      return;
    case UIEvent::BUTTON_UP:
      dragging_ = false;
      invalidate();
      return;
    default:
      CControlUI::doEvent(e);
  }
}

void CScrollBarUI::paintBkColor(HDC dc) {
  if (manager_) manager_->renderer().fill(dc, rect_, TRACK_COLOR);
}

void CScrollBarUI::paintStatusImage(HDC dc) {
  if (!manager_ || range_ <= 0) return;
  RECT thumb = getThumbRect();
  InflateRect(&thumb, -2, 0);
  manager_->renderer().fill(dc, thumb, hot_ || dragging_ ? THUMB_ACTIVE_COLOR : THUMB_COLOR);
}

}  // namespace windowkit
