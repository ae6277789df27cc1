// Notifications: notify maps, and what the kit chooses where the program's needs leave it
// open (option groups, re-selection, tab and list selection, removing rows, focus).
#include <gtest/gtest.h>

#include "tests/support/MessagePump.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ButtonUI.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/EditUI.h"
#include "windowkit/ListUI.h"
#include "windowkit/OptionUI.h"

namespace {

using namespace windowkit;
using Notes = std::vector<std::wstring>;

const char SKIN[] =
    "<Window size='300,200' caption='0,0,0,30'><VerticalLayout name='root'>"
    "<HorizontalLayout height='30'><Button name='ok' width='60'/><Button name='closebtn' width='30'/>"
    "<Button name='other' width='60'/><Edit name='edit' width='80'/></HorizontalLayout>"
    "<HorizontalLayout height='30'><Option name='a' group='g' selected='true' width='40'/>"
    "<Option name='b' group='g' width='40'/><Option name='u' width='40'/></HorizontalLayout>"
    "<TabLayout name='tabs' height='40'><HorizontalLayout><Button name='inTab0' width='40'/></HorizontalLayout>"
    "<HorizontalLayout><Button name='inTab1' width='40'/></HorizontalLayout></TabLayout>"
    "<List name='list'><ListHeader><ListHeaderItem width='200'/></ListHeader></List>"
    "</VerticalLayout></Window>";

// A window with a map of its own over the kit's base map.
class MappedWindow : public kittest::TestWindow {
 public:
  std::vector<std::wstring> handled;
  UINT closeWParam = 0xFFFF;

  static const NotifyMap NOTIFY_MAP;

 protected:
  const NotifyMap* notifyMap() const override { return &NOTIFY_MAP; }
  LRESULT onWindowClose(UINT, WPARAM wParam, LPARAM, bool& handledClose) override {
    closeWParam = static_cast<UINT>(wParam);
    handledClose = true;
    return 0;
  }

 private:
  void onOk(TNotifyUI& msg) { handled.push_back(L"onOk:" + msg.type); }
  void onAnySelect(TNotifyUI& msg) { handled.push_back(L"onAnySelect:" + msg.sender->getName()); }

  static const NotifyMapEntry ENTRIES[];
};

const NotifyMapEntry MappedWindow::ENTRIES[] = {
    {L"click", L"ok", notifyHandler(&MappedWindow::onOk)},
    {L"selectchanged", nullptr, notifyHandler(&MappedWindow::onAnySelect)},
    {L"", nullptr, nullptr},  // the end: nothing after it is read
    {L"click", L"other", notifyHandler(&MappedWindow::onOk)},
};
const NotifyMap MappedWindow::NOTIFY_MAP = {&WindowImplBase::NOTIFY_MAP, ENTRIES};

class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override { kittest::useSkinArchive({{"skin.xml", SKIN}}); }
  void TearDown() override { support::pumpPending(); }

  template <typename Window>
  void open(Window& window) {
    ASSERT_NE(nullptr, window.open(false));
    window.manager().updateLayout();
    support::pumpPending();  // "windowinit"
    window.notes.clear();
  }
};

TEST_F(NotifyTest, MapMatchesTypeAndNameThenFallsToBaseMap) {
  MappedWindow window;
  open(window);
  window.control<CButtonUI>(L"ok")->activate();
  window.control<CButtonUI>(L"other")->activate();  // after the end marker: not handled
  window.control<COptionUI>(L"b")->setSelected(true);
  EXPECT_EQ((Notes{L"onOk:click", L"onAnySelect:b"}), window.handled);
  // "closebtn" is not in the window's map: the base map closes with wParam 1.
  window.control<CButtonUI>(L"closebtn")->activate();
  ASSERT_TRUE(support::pumpUntil([&] { return window.closeWParam != 0xFFFF; }));
  EXPECT_EQ(1u, window.closeWParam);
}

TEST_F(NotifyTest, WindowInitComesOnceAfterLayout) {
  kittest::TestWindow window;
  RECT okAtInit = {};
  window.onNotify = [&](TNotifyUI& msg) {
    if (msg.type == NOTIFY_WINDOWINIT) okAtInit = window.findControl(L"ok")->getPos();
  };
  ASSERT_NE(nullptr, window.open(false));
  EXPECT_TRUE(window.notes.empty());  // not during creation
  support::pumpPending();
  support::pumpPending();
  EXPECT_EQ((Notes{L"windowinit:root"}), window.notes);
  EXPECT_EQ(L"0,0,60,30", kittest::rectText(okAtInit));
}

// Grouped options are exclusive and only the newly selected one reports; an option without
// a group reports both ways; selecting the selected one reports nothing; a click reports
// "click" before "selectchanged".
TEST_F(NotifyTest, OptionGroupsAndReselection) {
  kittest::TestWindow window;
  open(window);
  auto* a = window.control<COptionUI>(L"a");
  auto* b = window.control<COptionUI>(L"b");
  auto* u = window.control<COptionUI>(L"u");
  const struct {
    const char* label;
    std::function<void()> act;
    Notes notes;
    bool aSelected, bSelected, uSelected;
  } steps[] = {
      {"select_b", [&] { b->setSelected(true); }, {L"selectchanged:b"}, false, true, false},
      {"reselect_b", [&] { b->setSelected(true); }, {}, false, true, false},
      {"click_selected_b", [&] { b->activate(); }, {L"click:b"}, false, true, false},
      {"click_a", [&] { a->activate(); }, {L"click:a", L"selectchanged:a"}, true, false, false},
      {"unselect_grouped_a", [&] { a->setSelected(false); }, {}, false, false, false},
      {"silent_select_b", [&] { b->setSelected(true, false); }, {}, false, true, false},
      {"silent_select_a_unselects_b", [&] { a->setSelected(true, false); }, {}, true, false, false},
      {"click_u_on", [&] { u->activate(); }, {L"click:u", L"selectchanged:u"}, true, false, true},
      {"click_u_off", [&] { u->activate(); }, {L"click:u", L"selectchanged:u"}, true, false, false},
      {"disabled_does_nothing", [&] { b->setEnabled(false); b->activate(); }, {}, true, false, false},
  };
  for (const auto& step : steps) {
    window.notes.clear();
    step.act();
    EXPECT_EQ(step.notes, window.notes) << step.label;
    EXPECT_EQ(step.aSelected, a->isSelected()) << step.label;
    EXPECT_EQ(step.bSelected, b->isSelected()) << step.label;
    EXPECT_EQ(step.uSelected, u->isSelected()) << step.label;
  }
}

TEST_F(NotifyTest, TabSelectionReportsChangesOnly) {
  kittest::TestWindow window;
  open(window);
  auto* tabs = window.control<CTabLayoutUI>(L"tabs");
  WPARAM newIndex = 99;
  LPARAM oldIndex = 99;
  window.onNotify = [&](TNotifyUI& msg) {
    newIndex = msg.wParam;
    oldIndex = msg.lParam;
  };
  EXPECT_TRUE(tabs->selectItem(1));
  EXPECT_EQ((Notes{L"tabselect:tabs"}), window.notes);
  EXPECT_EQ(1u, newIndex);
  EXPECT_EQ(0, oldIndex);
  EXPECT_TRUE(tabs->selectItem(1));
  EXPECT_TRUE(tabs->selectItem(0, false));
  EXPECT_FALSE(tabs->selectItem(2));
  EXPECT_EQ(1u, window.notes.size());
  EXPECT_FALSE(window.findControl(L"inTab1")->isShown());
  EXPECT_TRUE(window.findControl(L"inTab0")->isShown());
}

// The list's selection: "itemselect" with the new and old index; removing rows keeps the
// selection on its row, or clears it without a notification.
TEST_F(NotifyTest, ListSelectionAndRemovingRows) {
  kittest::TestWindow window;
  open(window);
  auto* list = window.control<CListUI>(L"list");
  for (int i = 0; i < 5; ++i) {
    auto* row = new CListContainerElementUI;
    row->setName(L"row" + std::to_wstring(i));
    list->add(row);
  }
  std::vector<std::pair<WPARAM, LPARAM>> selections;
  window.onNotify = [&](TNotifyUI& msg) { selections.emplace_back(msg.wParam, msg.lParam); };
  EXPECT_TRUE(list->selectItem(3));
  EXPECT_TRUE(list->selectItem(3));
  EXPECT_TRUE(list->selectItem(1));
  EXPECT_FALSE(list->selectItem(5));
  EXPECT_EQ((Notes{L"itemselect:list", L"itemselect:list"}), window.notes);
  EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{3, -1}, {1, 3}}), selections);
  EXPECT_TRUE(static_cast<CListContainerElementUI*>(list->getItemAt(1))->isSelected());
  EXPECT_FALSE(static_cast<CListContainerElementUI*>(list->getItemAt(3))->isSelected());

  list->addAt(new CListContainerElementUI, 0);
  EXPECT_EQ(2, list->getCurSel());  // the same row, one further down
  list->removeAt(0);
  EXPECT_EQ(1, list->getCurSel());
  list->removeAt(1);
  EXPECT_EQ(-1, list->getCurSel());
  list->selectItem(2);
  window.notes.clear();
  list->removeAll();
  EXPECT_EQ(-1, list->getCurSel());
  EXPECT_EQ(0, list->getCount());
  EXPECT_TRUE(window.notes.empty());
  EXPECT_EQ(nullptr, window.findControl(L"row2"));
}

// A handler may remove the control whose notification it handles: the control is deleted
// once the message is done, never while it is delivering.
TEST_F(NotifyTest, HandlerMayRemoveTheSenderOfItsNotification) {
  kittest::TestWindow window;
  open(window);
  auto* list = window.control<CListUI>(L"list");
  for (int i = 0; i < 3; ++i) list->add(new CListContainerElementUI);
  window.manager().updateLayout();
  window.onNotify = [&](TNotifyUI& msg) {
    if (msg.type == NOTIFY_ITEMCLICK) list->removeAll();
  };
  RECT row = list->getItemAt(1)->getPos();
  int before = kittest::threadWindowCount();
  LPARAM at = MAKELPARAM(row.left + 5, row.top + 5);
  SendMessageW(window.getHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(window.getHWND(), WM_LBUTTONUP, 0, at);
  support::pumpPending();
  // The row was gone before it could select itself.
  EXPECT_EQ((Notes{L"setfocus:list", L"itemclick:"}), window.notes);
  EXPECT_EQ(0, list->getCount());
  EXPECT_EQ(-1, list->getCurSel());
  EXPECT_EQ(before, kittest::threadWindowCount());
}

// Focus: "killfocus" for the old control before "setfocus" for the new; a focused control
// that is hidden or disabled loses the focus; Tab goes through the shown tab stops only.
TEST_F(NotifyTest, FocusMovesWithNotificationsAndTab) {
  kittest::TestWindow window;
  open(window);
  CPaintManagerUI& m = window.manager();
  m.setFocus(window.findControl(L"ok"));
  m.setFocus(window.findControl(L"b"));
  EXPECT_EQ((Notes{L"setfocus:ok", L"killfocus:ok", L"setfocus:b"}), window.notes);
  window.notes.clear();
  window.findControl(L"b")->setEnabled(false);
  EXPECT_EQ((Notes{L"killfocus:b"}), window.notes);
  EXPECT_EQ(nullptr, m.getFocus());

  // Tab from nothing: the first tab stop, then on in tree order (the disabled option,
  // the hidden tab page and the label are passed over), round to the start.
  std::vector<std::wstring> order;
  for (int i = 0; i < 9; ++i) {
    m.moveFocus(true);
    order.push_back(m.getFocus() ? m.getFocus()->getName() : L"-");
  }
  EXPECT_EQ((Notes{L"ok", L"closebtn", L"other", L"edit", L"a", L"u", L"inTab0", L"list", L"ok"}), order);
  m.moveFocus(false);
  EXPECT_EQ(L"list", m.getFocus()->getName());

  m.setFocus(window.findControl(L"inTab0"));
  window.notes.clear();
  window.control<CTabLayoutUI>(L"tabs")->selectItem(1, false);
  EXPECT_EQ((Notes{L"killfocus:inTab0"}), window.notes);
  EXPECT_EQ(nullptr, m.getFocus());
}

// The kit's own controls send no "mouseenter" or "mouseleave": a program's control sends
// them from its events, and they reach the window at once, in the order the mouse went.
class HoverTile : public CContainerUI {
 public:
  void doEvent(TEventUI& e) override {
    if (e.type == UIEvent::MOUSE_ENTER) sendNotify(NOTIFY_MOUSEENTER, e.wParam, e.lParam);
    if (e.type == UIEvent::MOUSE_LEAVE) sendNotify(NOTIFY_MOUSELEAVE, e.wParam, e.lParam);
    CContainerUI::doEvent(e);
  }
};

TEST_F(NotifyTest, ProgramControlsSendMouseEnterAndLeave) {
  kittest::useSkinArchive({{"skin.xml",
                            "<Window size='200,40'><HorizontalLayout><Tile name='t1' width='50'/>"
                            "<Button name='plain' width='50'/><Tile name='t2' width='50'/></HorizontalLayout></Window>"}});
  kittest::TestWindow window;
  window.customControls = [](const std::wstring& className) -> CControlUI* {
    return className == L"Tile" ? new HoverTile : nullptr;
  };
  open(window);
  // Each move's notifications are there when the move's message returns (none queued).
  const struct {
    int x;
    Notes notes;
  } moves[] = {
      {10, {L"mouseenter:t1"}},
      {20, {L"mouseenter:t1"}},
      {70, {L"mouseenter:t1", L"mouseleave:t1"}},
      {120, {L"mouseenter:t1", L"mouseleave:t1", L"mouseenter:t2"}},
  };
  for (const auto& move : moves) {
    SendMessageW(window.getHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(move.x, 20));
    EXPECT_EQ(move.notes, window.notes) << "at x " << move.x;
  }
}

}  // namespace
