/*
 * A list row. When the owner has header columns, it places its visible, non-floating children one
 * to a column. Otherwise it lays them out as a horizontal layout. Presses and double clicks go to
 * the owner's selection and raise row notifications. Hot and selected state choose the owner's
 * background colours and images.
 */
#include "windowkit/ListUI.h"
#include "windowkit/PaintManagerUI.h"

namespace windowkit {

const wchar_t* CListContainerElementUI::getClass() const { return L"ListContainerElement"; }

void* CListContainerElementUI::getInterface(const std::wstring& name) {
  return name == L"ListContainerElement" ? this : CHorizontalLayoutUI::getInterface(name);
}

void CListContainerElementUI::setSelectedState(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  invalidate();
}

SIZE CListContainerElementUI::estimateSize(SIZE available) {
  SIZE size = CHorizontalLayoutUI::estimateSize(available);
  // A row with no natural height takes the owner's item height.
  if (size.cy == 0 && owner_) size.cy = owner_->getItemHeight();
  return size;
}

void CListContainerElementUI::setPos(const RECT& rect) {
  int columns = owner_ ? owner_->getColumnCount() : 0;
  if (columns == 0) {
    CHorizontalLayoutUI::setPos(rect);
    return;
  }
  CControlUI::setPos(rect);
  // The header's columns, moved from the header's left edge to the row's.
  LONG shift = rect.left - owner_->getHeader()->getPos().left;
  int column = 0;
  for (auto& item : items_) {
    CControlUI* child = item.get();
    if (!child->isVisible()) continue;
    if (child->isFloat()) {
      placeFloating(child);
      continue;
    }
    // Only visible, non-floating children consume columns, so the nth such child takes column n.
    RECT cell = owner_->getColumnRect(column++);
    if (cell.right <= cell.left) {
      child->setPos(RECT{});  // a hidden column: its cell is neither drawn nor hit
      continue;
    }
    const RECT& pad = child->getPadding();
    child->setPos(RECT{cell.left + shift + pad.left, rect.top + pad.top, cell.right + shift - pad.right,
                       rect.bottom - pad.bottom});
  }
}

void CListContainerElementUI::doEvent(TEventUI& e) {
  switch (e.type) {
    case UIEvent::BUTTON_DOWN:
    case UIEvent::RIGHT_BUTTON_DOWN:
      if (isEnabled() && owner_) {
        // A press notifies before selecting; a double press selects before the activate
        // notification.
        sendNotify(NOTIFY_ITEMCLICK);
        owner_->selectItem(index_);
      }
      return;
    case UIEvent::DOUBLE_PRESS:
      if (isEnabled() && owner_) {
        owner_->selectItem(index_);
        sendNotify(NOTIFY_ITEMACTIVATE);
      }
      return;
    case UIEvent::MOUSE_ENTER:
    case UIEvent::MOUSE_LEAVE:
      hot_ = e.type == UIEvent::MOUSE_ENTER;
      invalidate();
      return;
    default:
      CHorizontalLayoutUI::doEvent(e);
  }
}

void CListContainerElementUI::paintBkColor(HDC dc) {
  CHorizontalLayoutUI::paintBkColor(dc);
  if (!owner_ || !manager_) return;
  UIColor color = selected_ ? owner_->getItemSelectedBkColor()
                            : hot_ ? owner_->getItemHotBkColor() : (getBkColor() ? 0 : owner_->getItemBkColor());
  manager_->renderer().fill(dc, rect_, color);
}

void CListContainerElementUI::paintStatusImage(HDC dc) {
  if (!owner_) return;
  // A row that is neither selected nor hot draws no status image.
  if (selected_) {
    drawImage(dc, owner_->getItemSelectedImage());
  } else if (hot_) {
    drawImage(dc, owner_->getItemHotImage());
  }
}

}  // namespace windowkit
