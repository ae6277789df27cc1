/*
 * A progress bar that keeps its value clamped between min and max; setting either bound clamps the
 * value again through setValue. getFilledRect turns the value's share of the range into a
 * rectangle, and paintStatusImage draws the fore image only there.
 */
#include "windowkit/ProgressUI.h"

#include <algorithm>

#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

const wchar_t* CProgressUI::getClass() const { return L"Progress"; }

void* CProgressUI::getInterface(const std::wstring& name) {
  return name == L"Progress" ? this : CLabelUI::getInterface(name);
}

void CProgressUI::setMinValue(int value) {
  min_ = value;
  // Clamps the value to the new bound; when min exceeds max, setValue settles on min.
  setValue(value_);
  invalidate();
}

void CProgressUI::setMaxValue(int value) {
  max_ = value;
  setValue(value_);
  invalidate();
}

void CProgressUI::setValue(int value) {
  // Example: with min 0 and max 100, a value of 150 becomes 100.
  value = std::max(min_, std::min(value, max_));
  if (value == value_) return;
  value_ = value;
  invalidate();
}

void CProgressUI::setHorizontal(bool horizontal) {
  horizontal_ = horizontal;
  invalidate();
}

RECT CProgressUI::getFilledRect() const {
  RECT filled = rect_;
  // An empty or inverted range fills nothing: the zero-size rectangle makes paintStatusImage skip
  // drawing.
  if (max_ <= min_) return RECT{rect_.left, rect_.top, rect_.left, rect_.top};
  // Uses 64-bit arithmetic so the size times the progress cannot overflow int; 200 wide at 25 of
  // 0..100 fills 50 from the left.
  long long done = value_ - min_;
  long long range = max_ - min_;
  if (horizontal_) {
    filled.right = rect_.left + static_cast<LONG>(getWidth() * done / range);
  } else {
    filled.top = rect_.bottom - static_cast<LONG>(getHeight() * done / range);
  }
  return filled;
}

void CProgressUI::paintStatusImage(HDC dc) {
  RECT filled = getFilledRect();
  if (filled.right > filled.left && filled.bottom > filled.top) drawImage(dc, foreImage_, filled);
}

bool CProgressUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"foreimage") return setForeImage(value);
  // Attributes apply in order, so value="150" before max="200" is clamped to the old max of 100.
  // Text that is not an integer is refused and leaves the bar as it was.
  if (name == L"min" || name == L"max" || name == L"value") {
    std::optional<int> n = parseInteger(value);
    if (!n) return false;
    if (name == L"min") setMinValue(*n);
    if (name == L"max") setMaxValue(*n);
    if (name == L"value") setValue(*n);
    return true;
  }
  if (name == L"hor") {
    std::optional<bool> horizontal = parseBoolean(value);
    if (!horizontal) return false;
    setHorizontal(*horizontal);
    return true;
  }
  return CLabelUI::setAttribute(name, value);
}

}  // namespace windowkit
