#pragma once
// A vertical scroll bar: a track and a thumb the user drags; a press on the track pages
// towards the press. It reports positions to the control it scrolls.
#include <functional>

#include "windowkit/ControlUI.h"

namespace windowkit {

class CScrollBarUI : public CControlUI {
 public:
  // Narrow enough to leave the rows their room, wide enough to grab.
  static constexpr int WIDTH_DEFAULT_PIXELS = 10;
  static constexpr int THUMB_MIN_PIXELS = 20;

  explicit CScrollBarUI(std::function<void(int)> onScroll);
  const wchar_t* getClass() const override;

  // range: the largest position (content less view); page: the view's length.
  void setScrollRange(int range, int page);
  int getScrollRange() const { return range_; }
  int getScrollPos() const { return pos_; }
  void setScrollPos(int pos);
  RECT getThumbRect() const;

  void doEvent(TEventUI& e) override;
  void paintBkColor(HDC dc) override;
  void paintStatusImage(HDC dc) override;

 private:
  int positionForThumbTop(int top) const;

  std::function<void(int)> onScroll_;
  int range_ = 0;
  int page_ = 0;
  int pos_ = 0;
  bool hot_ = false;
  bool dragging_ = false;
  int dragOffset_ = 0;
};

}  // namespace windowkit
