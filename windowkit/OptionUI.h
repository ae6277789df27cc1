#pragma once
// Options: buttons that stay selected. Options of one group (window-wide, by name) are
// exclusive; an option without a group toggles. "selectchanged" goes out for the option
// that became selected (and, without a group, for one that became unselected); an
// option losing its selection to another of its group sends nothing, and selecting the
// selected option changes and sends nothing. A click sends "click" first. A selected
// option shows its selected text (or a state's text, as a button does) in the selected
// text colour.
#include "windowkit/ButtonUI.h"

namespace windowkit {

class COptionUI : public CButtonUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  const std::wstring& getGroup() const { return group_; }
  void setGroup(const std::wstring& group);
  bool isSelected() const { return selected_; }
  // With notify false nothing is sent (the other options of the group still lose it).
  void setSelected(bool selected, bool notify = true);

  bool setSelectedImage(const std::wstring& image) { return setImage(selectedImage_, image); }
  bool setSelectedHotImage(const std::wstring& image) { return setImage(selectedHotImage_, image); }
  bool setForeImage(const std::wstring& image) { return setImage(foreImage_, image); }
  // 0: none (the state colours apply).
  UIColor getSelectedTextColor() const { return selectedTextColor_; }
  void setSelectedTextColor(UIColor color);
  UIColor getSelectedBkColor() const { return selectedBkColor_; }
  void setSelectedBkColor(UIColor color);

  void setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) override;
  bool activate() override;
  void paintStatusImage(HDC dc) override;
  void paintText(HDC dc) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  void joinGroup();

  std::wstring group_;
  bool selected_ = false;
  ImageRef selectedImage_;
  ImageRef selectedHotImage_;
  ImageRef foreImage_;
  UIColor selectedTextColor_ = 0;
  UIColor selectedBkColor_ = 0;
};

}  // namespace windowkit
