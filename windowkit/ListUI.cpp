/*
 * Implements the list, its header and its header items. The list keeps its header at child 0 and
 * its body at child 1, and hands every row operation to the body. It keeps curSel_, the selected
 * row's index, in step with each insert, removal and move. selectItem changes the marking of the
 * old and new rows, scrolls to the new row and sends the notification, and key presses move the
 * selection by rows or pages.
 */
#include "windowkit/ListUI.h"

#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

CListHeaderItemUI::CListHeaderItemUI() { setTextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

const wchar_t* CListHeaderItemUI::getClass() const { return L"ListHeaderItem"; }

void* CListHeaderItemUI::getInterface(const std::wstring& name) {
  return name == L"ListHeaderItem" ? this : CLabelUI::getInterface(name);
}

const wchar_t* CListHeaderUI::getClass() const { return L"ListHeader"; }

void* CListHeaderUI::getInterface(const std::wstring& name) {
  return name == L"ListHeader" ? this : CHorizontalLayoutUI::getInterface(name);
}

int CListHeaderUI::headerHeight() const {
  // A hidden header, or one without column items, takes no room, so the body gets the whole inner
  // height.
  if (!isVisible() || getCount() == 0) return 0;
  return getFixedHeight() > 0 ? getFixedHeight() : HEIGHT_DEFAULT_PIXELS;
}

CListUI::CListUI() {
  header_ = new CListHeaderUI;
  body_ = new CListBodyUI(*this);
  // The header must stay child 0 and the body child 1: addAt removes child 0 when a skin header
  // replaces the list's own.
  CVerticalLayoutUI::addAt(header_, 0);
  CVerticalLayoutUI::addAt(body_, 1);
}

const wchar_t* CListUI::getClass() const { return L"List"; }

void* CListUI::getInterface(const std::wstring& name) {
  return name == L"List" ? this : CVerticalLayoutUI::getInterface(name);
}

CControlUI* CListUI::getItemAt(int index) const { return body_->getItemAt(index); }

int CListUI::getItemIndex(CControlUI* control) const { return body_->getItemIndex(control); }

bool CListUI::setItemIndex(CControlUI* control, int index) {
  // The selected control is found again after the move, because the move can shift its index; if
  // none is selected, the list is left with no selection.
  CControlUI* selected = getItemAt(curSel_);
  if (!body_->setItemIndex(control, index)) return false;
  curSel_ = selected ? getItemIndex(selected) : -1;
  return true;
}

int CListUI::getCount() const { return body_->getCount(); }

bool CListUI::add(CControlUI* control) { return addAt(control, getCount()); }

bool CListUI::addAt(CControlUI* control, int index) {
  if (control && control->getInterface(L"ListHeader")) {
    // A header of the skin takes the place of the list's own.
    CVerticalLayoutUI::removeAt(0);
    header_ = static_cast<CListHeaderUI*>(control);
    return CVerticalLayoutUI::addAt(control, 0);
  }
  adoptRow(control);
  if (!body_->addAt(control, index)) return false;
  // Inserting at or before the selected row pushes the selection down one: with row 3 selected,
  // inserting at 2 makes the selection 4. With no selection (-1), no index of 0 or more changes
  // it.
  if (curSel_ >= index) ++curSel_;
  return true;
}

CListContainerElementUI* CListUI::rowAt(int index) const {
  CControlUI* row = getItemAt(index);
  return row ? static_cast<CListContainerElementUI*>(row->getInterface(L"ListContainerElement")) : nullptr;
}

void CListUI::adoptRow(CControlUI* row) {
  if (!row) return;
  if (auto* element = static_cast<CListContainerElementUI*>(row->getInterface(L"ListContainerElement")))
    element->setOwner(this);
}

bool CListUI::remove(CControlUI* control) {
  int index = getItemIndex(control);
  return index >= 0 && removeAt(index);
}

bool CListUI::removeAt(int index) {
  if (!body_->removeAt(index)) return false;
  // Removing the selected row clears the selection, and removing a row above it moves it up: with
  // row 5 selected, removing row 2 makes the selection 4.
  if (index == curSel_) {
    curSel_ = -1;
  } else if (index < curSel_) {
    --curSel_;
  }
  return true;
}

void CListUI::removeAll() {
  curSel_ = -1;
  body_->removeAll();
}

bool CListUI::selectItem(int index, bool takeFocus, bool notify) {
  // -1 is accepted and clears the selection.
  if (index < -1 || index >= getCount()) return false;
  if (index == curSel_) return true;
  int old = curSel_;
  // The old row is unmarked before curSel_ changes. rowAt gives null for a child that is no list
  // container element, and that child's look is left as it is.
  if (CListContainerElementUI* row = rowAt(old)) row->setSelectedState(false);
  curSel_ = index;
  if (index >= 0) {
    if (CListContainerElementUI* row = rowAt(index)) row->setSelectedState(true);
    body_->ensureVisible(index);
    if (takeFocus) setFocus();
  }
  // wParam carries the new index and lParam the old one, also when the new index is -1.
  if (notify) sendNotify(NOTIFY_ITEMSELECT, static_cast<WPARAM>(index), old);
  return true;
}

// Zero columns when the header is hidden or empty, because headerHeight then gives 0.
int CListUI::getColumnCount() const { return header_->headerHeight() > 0 ? header_->getCount() : 0; }

RECT CListUI::getColumnRect(int column) const {
  CControlUI* item = header_->getItemAt(column);
  if (!item || !item->isVisible()) return RECT{};
  return item->getPos();
}

void CListUI::setPos(const RECT& rect) {
  CControlUI::setPos(rect);
  RECT inner = innerRect();
  int headerHeight = header_->headerHeight();
  // Example: with an inner top of 10 and a header height of 24, the header covers 10 to 34 and the
  // body covers 34 to the inner bottom.
  header_->setPos(RECT{inner.left, inner.top, inner.right, inner.top + headerHeight});
  body_->setPos(RECT{inner.left, inner.top + headerHeight, inner.right, inner.bottom});
}

void CListUI::doEvent(TEventUI& e) {
  if (e.type == UIEvent::SCROLL_WHEEL) {
    body_->doEvent(e);
    return;
  }
  if (e.type == UIEvent::KEY_DOWN && getCount() > 0) {
    // Rows in a page: a body height of 240 and an item height of 24 give 10. A non-positive item
    // height makes a page one row.
    int page = getItemHeight() > 0 ? body_->getHeight() / getItemHeight() : 1;
    int next = curSel_;
    switch (e.wParam) {
      // With no selection (-1), both Up and Down go to row 0.
      case VK_UP: next = curSel_ <= 0 ? 0 : curSel_ - 1; break;
      case VK_DOWN: next = curSel_ + 1; break;
      case VK_HOME: next = 0; break;
      case VK_END: next = getCount() - 1; break;
      case VK_PRIOR: next = curSel_ - page; break;
      case VK_NEXT: next = curSel_ + page; break;
      default: CVerticalLayoutUI::doEvent(e); return;
    }
    // Clamps the result to [0, count-1], so Page Up from row 3 with a page of 10 lands on row 0.
    next = next < 0 ? 0 : (next >= getCount() ? getCount() - 1 : next);
    selectItem(next, false, true);
    return;
  }
  CVerticalLayoutUI::doEvent(e);
}

bool CListUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"header") {
    // "hidden" hides the header; anything else shows it.
    header_->setVisible(asciiLower(value) != L"hidden");
    return true;
  }
  if (name == L"vscrollbar") {
    std::optional<bool> show = parseBoolean(value);
    if (!show) return false;
    body_->showScrollBar(*show);
    return true;
  }
  if (name == L"itemfont" || name == L"itemheight") {
    std::optional<int> n = parseInteger(value);
    if (!n) return false;
    if (name == L"itemfont") itemFont_ = *n;
    else if (*n > 0) itemHeight_ = *n;
    return true;
  }
  if (name == L"itemselectedimage") return setImage(itemSelectedImage_, value);
  if (name == L"itemhotimage") return setImage(itemHotImage_, value);
  if (name == L"itemtextcolor" || name == L"itembkcolor" || name == L"itemselectedbkcolor" ||
      name == L"itemhotbkcolor") {
    std::optional<uint32_t> color = parseColor(value);
    if (!color) return false;
    if (name == L"itemtextcolor") itemTextColor_ = *color;
    if (name == L"itembkcolor") itemBkColor_ = *color;
    if (name == L"itemselectedbkcolor") itemSelectedBkColor_ = *color;
    if (name == L"itemhotbkcolor") itemHotBkColor_ = *color;
    // Repaints the list so its rows are drawn in the new colour.
    invalidate();
    return true;
  }
  return CVerticalLayoutUI::setAttribute(name, value);
}

}  // namespace windowkit
