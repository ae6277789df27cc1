#pragma once
// A progress bar: a label whose fore image fills the part of it that the value gives,
// from the left (or, vertical, from the bottom).
#include "windowkit/LabelUI.h"

namespace windowkit {

class CProgressUI : public CLabelUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  int getMinValue() const { return min_; }
  void setMinValue(int value);
  int getMaxValue() const { return max_; }
  void setMaxValue(int value);
  int getValue() const { return value_; }
  // Kept within the minimum and maximum.
  void setValue(int value);
  bool isHorizontal() const { return horizontal_; }
  void setHorizontal(bool horizontal);
  bool setForeImage(const std::wstring& image) { return setImage(foreImage_, image); }
  const std::wstring& getForeImage() const { return foreImage_.text; }
  // The filled part of the bar.
  RECT getFilledRect() const;

  void paintStatusImage(HDC dc) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool horizontal_ = true;
  ImageRef foreImage_;
};

}  // namespace windowkit
