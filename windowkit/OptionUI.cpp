/*
 * Implements options: buttons that stay selected and are kept exclusive within a named group
 * through the paint manager's group lists. An option joins its group when it gets a manager and a
 * parent, or when its group changes while it has a parent. setSelected clears the other members of
 * the group. The activate method and the "selected" attribute both go through setSelected.
 */
#include "windowkit/OptionUI.h"

#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

const wchar_t* COptionUI::getClass() const { return L"Option"; }

void* COptionUI::getInterface(const std::wstring& name) {
  return name == L"Option" ? this : CButtonUI::getInterface(name);
}

void COptionUI::setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CButtonUI::setManager(manager, parent, init);
  // Only an option that has both a manager and a parent registers in its group.
  if (manager && parent) joinGroup();
}

void COptionUI::joinGroup() {
  if (!manager_ || group_.empty()) return;
  manager_->addOptionToGroup(group_, this);
  // A skin that selects two options of a group keeps the later one.
  if (selected_)
    for (CControlUI* other : manager_->getOptionGroup(group_))
      if (other != this) static_cast<COptionUI*>(other)->setSelected(false, false);
}

void COptionUI::setGroup(const std::wstring& group) {
  if (group_ == group) return;
  // The option leaves its old group's list before it takes the new name, so it never sits in two
  // groups.
  if (manager_ && !group_.empty()) manager_->removeOptionFromGroup(group_, this);
  group_ = group;
  // Without a parent, joining waits until setManager is called.
  if (getParent()) joinGroup();
}

void COptionUI::setSelected(bool selected, bool notify) {
  // Setting the current value returns at once; this also ends the recursion when group members
  // clear each other.
  if (selected_ == selected) return;
  selected_ = selected;
  invalidate();
  if (manager_ && !group_.empty()) {
    // A deselection inside a group returns before the notify. The others are called with the
    // caller's flag, but because they are being deselected, they return here too and send nothing.
    if (!selected) return;
    for (CControlUI* other : manager_->getOptionGroup(group_))
      if (other != this) static_cast<COptionUI*>(other)->setSelected(false, notify);
  }
  if (notify) sendNotify(NOTIFY_SELECTCHANGED);
}

void COptionUI::setSelectedTextColor(UIColor color) {
  selectedTextColor_ = color;
  invalidate();
}

void COptionUI::setSelectedBkColor(UIColor color) {
  selectedBkColor_ = color;
  invalidate();
}

bool COptionUI::activate() {
  if (!CButtonUI::activate()) return false;
  // Within a group a click only selects; without a group it toggles.
  setSelected(group_.empty() ? !selected_ : true);
  return true;
}

void COptionUI::paintStatusImage(HDC dc) {
  // A disabled option keeps showing that it is the chosen one (while a connection runs).
  if (selected_) {
    if (selectedBkColor_ && manager_) manager_->renderer().fill(dc, rect_, selectedBkColor_);
    // The selected-hot image is tried only while the option is enabled and hovered. If it isn't
    // drawn, the selected image is tried, then the button's own status images.
    bool drawn = isEnabled() && isHot() && drawImage(dc, selectedHotImage_);
    if (!drawn) drawn = drawImage(dc, selectedImage_);
    if (!drawn) CButtonUI::paintStatusImage(dc);
  } else {
    CButtonUI::paintStatusImage(dc);
  }
  // The fore image is drawn on top in every state.
  drawImage(dc, foreImage_);
}

void COptionUI::paintText(HDC dc) {
  if (getText().empty()) return;
  UINT state = getButtonState();
  if (!selected_) {
    // An option is never drawn pushed while it is not selected.
    ShownText shown = shownText(state & ~UISTATE_PUSHED);
    drawText(dc, textRect(), shown.text, shown.color);
    return;
  }
  // Selected: the states pick the text only; the colour stays the selected one.
  bool enabled = isEnabled();
  // When disabled, or when no selected text colour is set (0), the button's effective colour is
  // used.
  UIColor color = enabled && selectedTextColor_ ? selectedTextColor_ : effectiveTextColor(enabled);
  std::wstring text = enabled || getDisabledText().empty() ? getText() : getDisabledText();
  if (std::optional<StateStyle> style = firstStateStyle(state, true)) text = *style->text;
  else if (!getSelectedText().empty()) text = getSelectedText();
  drawText(dc, textRect(), text, color);
}

bool COptionUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"group") {
    setGroup(value);
    return true;
  }
  if (name == L"selected") {
    std::optional<bool> selected = parseBoolean(value);
    // An unparsable value is rejected and the selection stays as it was.
    if (!selected) return false;
    // A skin sets the selection without sending a notification.
    setSelected(*selected, false);
    return true;
  }
  if (name == L"selectedimage") return setSelectedImage(value);
  if (name == L"selectedhotimage") return setSelectedHotImage(value);
  if (name == L"foreimage") return setForeImage(value);
  if (name == L"selectedtext") {
    setSelectedText(value);
    return true;
  }
  if (name == L"selectedtextcolor" || name == L"selectedbkcolor") {
    std::optional<uint32_t> color = parseColor(value);
    if (!color) return false;
    if (name == L"selectedtextcolor") setSelectedTextColor(*color);
    else setSelectedBkColor(*color);
    return true;
  }
  return CButtonUI::setAttribute(name, value);
}

}  // namespace windowkit
