/*
 * Implements the scrolling body of a list. It keeps tops_, a prefix array in which tops_[i] is row
 * i's top and the last entry is the total height. tops_ is measured lazily, starting from the
 * first stale row, topsKnown_. setPos decides whether the bar shows, clamps the scroll position
 * and lays out only the rows in view, recording them as the half-open range [first_, last_).
 * Painting, hit-testing and shown-only searches use just that range. Adding a row renumbers the
 * rows and, when possible, only widens the bar's range.
 */
#include <algorithm>

#include "windowkit/ListUI.h"
#include "windowkit/PaintManagerUI.h"

namespace windowkit {

namespace {
// Rows a wheel notch scrolls, as the system's list view does by default.
constexpr int WHEEL_ROWS = 3;
}  // namespace

CListBodyUI::CListBodyUI(CListUI& owner)
    : owner_(owner), scrollBar_(std::make_unique<CScrollBarUI>([this](int pos) { setScrollPos(pos); })) {}

const wchar_t* CListBodyUI::getClass() const { return L"ListBody"; }

void CListBodyUI::setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CVerticalLayoutUI::setManager(manager, parent, init);
  scrollBar_->setManager(manager, this, init);
}

bool CListBodyUI::addAt(CControlUI* control, int index) {
  if (!insertChild(control, index)) return false;
  // Rows from index on have shifted by one, so their stored indexes are rewritten.
  renumberFrom(index);
  rowAdded(index);
  return true;
}

void CListBodyUI::rowAdded(int index) {
  // Tops above index stay valid; measurement resumes at the new row.
  topsKnown_ = std::min(topsKnown_, static_cast<size_t>(index));
  if (!manager_ || IsRectEmpty(&rect_)) {
    // Not laid out yet: the window's first layout takes the rows in.
    CVerticalLayoutUI::needUpdate();
    return;
  }
  // Fast path: a row added below the view while the bar shows moves nothing on screen.
  if (scrollBarShown_ && appendedBelowView(index)) return;
  const bool barBefore = scrollBarShown_;
  // A full relayout may show or hide the bar, which changes the row width.
  setPos(rect_);
  const bool belowView = tops_[static_cast<size_t>(index)] >= scrollPos_ + viewHeight();
  // Only the bar is repainted when the new row is out of view and the bar was shown both before
  // and after.
  if (belowView && barBefore && scrollBarShown_) {
    scrollBar_->invalidate();
  } else {
    invalidate();
  }
}

bool CListBodyUI::appendedBelowView(int index) {
  // With the bar shown, more rows keep it shown and the row width as it is.
  measureTops();
  if (tops_[static_cast<size_t>(index)] < scrollPos_ + viewHeight()) return false;
  // No shown row moved: only the bar's range grew.
  scrollBar_->setScrollRange(getScrollRange(), viewHeight());
  scrollBar_->invalidate();
  return true;
}

bool CListBodyUI::removeAt(int index) {
  if (!CVerticalLayoutUI::removeAt(index)) return false;
  renumberFrom(index);
  return true;
}

void CListBodyUI::removeAll() {
  CVerticalLayoutUI::removeAll();
  // The scroll state is reset to match an empty list.
  scrollPos_ = 0;
  first_ = last_ = 0;
}

void CListBodyUI::renumberFrom(int index) {
  // Children that are not list elements keep no index and are skipped.
  for (int i = std::max(index, 0); i < getCount(); ++i)
    if (auto* row = static_cast<CListContainerElementUI*>(getItemAt(i)->getInterface(L"ListContainerElement")))
      row->setIndex(i);
}

void CListBodyUI::needUpdate() {
  // Forgetting every top makes the next layout measure each row again, for example after a row
  // changed size.
  topsKnown_ = 0;
  CVerticalLayoutUI::needUpdate();
}

void CListBodyUI::showScrollBar(bool show) {
  scrollBarWanted_ = show;
  needUpdate();
}

int CListBodyUI::rowHeight(CControlUI* row) {
  if (!row->isVisible()) return 0;
  // Heights are measured at rowWidth_, so word-broken rows depend on whether the bar takes room.
  int height = row->estimateSize(SIZE{rowWidth_, 0}).cy;
  // Hidden rows take no height, and a row reporting 0 takes the owner's item height.
  return height > 0 ? height : owner_.getItemHeight();
}

bool CListBodyUI::topsCurrent() const {
  return topsKnown_ == items_.size() && tops_.size() == items_.size() + 1;
}

void CListBodyUI::measureTops() {
  // A new row width makes every stored top stale.
  if (topsWidth_ != rowWidth_) topsKnown_ = 0;
  topsWidth_ = rowWidth_;
  if (topsCurrent()) return;
  tops_.resize(items_.size() + 1);
  size_t i = std::min(topsKnown_, items_.size());
  // Resumes at the top of the first stale row; with topsKnown_ 5, y starts at tops_[5] from the
  // earlier pass.
  int y = i == 0 ? 0 : tops_[i];
  for (; i < items_.size(); ++i) {
    tops_[i] = y;
    y += rowHeight(items_[i].get());
  }
  tops_.back() = y;
  topsKnown_ = items_.size();
}

int CListBodyUI::getScrollRange() const {
  // With 40 rows of 20 pixels in a 300-pixel view, the range is 800 - 300 = 500; it never goes
  // below 0.
  return tops_.empty() ? 0 : std::max(0, tops_.back() - viewHeight());
}

int CListBodyUI::rowAtOffset(int y) const {
  if (tops_.size() < 2 || y < 0 || y >= tops_.back()) return -1;
  // The row holding y is the one before the first top greater than y; with tops {0,20,40,60} and y
  // 25 that gives row 1, and zero-height rows are skipped.
  return static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin()) - 1;
}

void CListBodyUI::setPos(const RECT& rect) {
  CControlUI::setPos(rect);
  int width = getWidth();
  bool bar = scrollBarWanted_;
  // Rows are first measured as if the bar takes its width.
  rowWidth_ = width - (bar ? CScrollBarUI::WIDTH_DEFAULT_PIXELS : 0);
  measureTops();
  // The bar takes room only when the rows overflow.
  if (bar && tops_.back() <= viewHeight()) {
    bar = false;
    rowWidth_ = width;
  }
  // A shrunken list can leave the old position past the new range, so it is clamped.
  scrollPos_ = std::max(0, std::min(scrollPos_, getScrollRange()));
  scrollBarShown_ = bar;
  scrollBar_->setScrollRange(getScrollRange(), viewHeight());
  scrollBar_->setScrollPos(scrollPos_);
  // An empty rect keeps a hidden bar out of painting and hit-testing.
  scrollBar_->setPos(bar ? RECT{rect.right - CScrollBarUI::WIDTH_DEFAULT_PIXELS, rect.top, rect.right, rect.bottom}
                         : RECT{});
  layoutRows();
}

void CListBodyUI::layoutRows() {
  first_ = last_ = 0;
  int count = getCount();
  if (count == 0 || viewHeight() <= 0) return;
  // When scrollPos_ lies past every row, -1 is mapped to row 0.
  int start = std::max(rowAtOffset(scrollPos_), 0);
  int end = scrollPos_ + viewHeight();
  first_ = start;
  int i = start;
  // The loop stops at the first row starting at or below the view's bottom, so last_ is exclusive.
  for (; i < count && tops_[static_cast<size_t>(i)] < end; ++i) {
    int top = tops_[static_cast<size_t>(i)];
    int bottom = tops_[static_cast<size_t>(i) + 1];
    // Zero-height rows get no position.
    if (bottom == top) continue;
    items_[static_cast<size_t>(i)]->setPos(
        RECT{rect_.left, rect_.top + top - scrollPos_, rect_.left + rowWidth_, rect_.top + bottom - scrollPos_});
  }
  last_ = i;
}

void CListBodyUI::setScrollPos(int pos) {
  // Stale tops are refreshed first, so the clamp uses current heights.
  if (!topsCurrent() && manager_) manager_->updateLayout();
  pos = std::max(0, std::min(pos, getScrollRange()));
  if (pos == scrollPos_) return;
  scrollPos_ = pos;
  scrollBar_->setScrollPos(pos);
  layoutRows();
  invalidate();
}

void CListBodyUI::ensureVisible(int index) {
  if (!topsCurrent() && manager_) manager_->updateLayout();
  if (index < 0 || static_cast<size_t>(index) + 1 >= tops_.size() || viewHeight() <= 0) return;
  int top = tops_[static_cast<size_t>(index)];
  int bottom = tops_[static_cast<size_t>(index) + 1];
  // Scrolls as little as possible: a row at 200..220 in a 100-pixel view at 50 gives
  // setScrollPos(120).
  if (top < scrollPos_) {
    setScrollPos(top);
  } else if (bottom > scrollPos_ + viewHeight()) {
    setScrollPos(bottom - viewHeight());
  }
}

CControlUI* CListBodyUI::findControlAt(POINT pt) {
  if (!isVisible() || !PtInRect(&rect_, pt)) return nullptr;
  if (scrollBarShown_) {
    if (CControlUI* hit = scrollBar_->findControlAt(pt)) return hit;
  }
  if (isMouseChildEnabled()) {
    // The window y is turned into an offset in the content.
    int index = rowAtOffset(pt.y - rect_.top + scrollPos_);
    // Only rows laid out in view are tested, since the others keep stale positions.
    if (index >= first_ && index < last_) {
      CControlUI* row = items_[static_cast<size_t>(index)].get();
      if (row->isVisible())
        if (CControlUI* hit = row->findControlAt(pt)) return hit;
    }
  }
  return isMouseEnabled() ? this : nullptr;
}

CControlUI* CListBodyUI::findFirst(const std::function<bool(CControlUI*)>& match, bool shownOnly) {
  if (shownOnly && !isVisible()) return nullptr;
  if (match(this)) return this;
  // Shown rows are the ones in view.
  int from = shownOnly ? first_ : 0;
  int to = shownOnly ? std::min(last_, getCount()) : getCount();
  for (int i = from; i < to; ++i)
    if (CControlUI* found = items_[static_cast<size_t>(i)]->findFirst(match, shownOnly)) return found;
  return nullptr;
}

void CListBodyUI::doPaint(HDC dc, const RECT& paintArea) {
  RECT area = {};
  if (!IntersectRect(&area, &paintArea, &rect_)) return;
  CControlUI::doPaint(dc, paintArea);
  // The clip keeps partly visible rows inside the body; RestoreDC lifts it before the bar paints.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  int to = std::min(last_, getCount());
  for (int i = first_; i < to; ++i) {
    CControlUI* row = items_[static_cast<size_t>(i)].get();
    RECT meet = {};
    if (row->isVisible() && IntersectRect(&meet, &area, &row->getPos())) row->doPaint(dc, area);
  }
  RestoreDC(dc, saved);
  if (scrollBarShown_) scrollBar_->doPaint(dc, area);
}

void CListBodyUI::doEvent(TEventUI& e) {
  if (e.type == UIEvent::SCROLL_WHEEL) {
    int delta = static_cast<short>(HIWORD(e.wParam));
    // One notch up (delta 120) with 20-pixel items scrolls up 120 * 3 * 20 / 120 = 60 pixels.
    setScrollPos(scrollPos_ - delta * WHEEL_ROWS * owner_.getItemHeight() / WHEEL_DELTA);
    return;
  }
  CVerticalLayoutUI::doEvent(e);
}

}  // namespace windowkit
