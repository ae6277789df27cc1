// The rectangles layout gives: the window's size, fixed and stretching sizes, insets,
// child and own padding, floats, hidden controls, min and max, tabs and list columns.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/LabelUI.h"
#include "windowkit/ListUI.h"

namespace {

using namespace windowkit;
using kittest::buildWithoutWindow;
using kittest::rectText;

// One control's expected rectangle, looked up by name and written left,top,right,bottom as
// rectText prints it.
struct Expected {
  const wchar_t* name;
  const wchar_t* rect;
};

// Worked: in vertical_fixed_and_stretch, a's 30 and c's 10 leave 60 of the 100 for b, so b runs
// from 30 to 90. In inset_and_child_padding the inset 10,5,20,15 leaves x 10 to 80 and y 5 to 85,
// and the child padding of 4 starts b at 25 + 4 = 29. In min_and_max, c's 500 is held at 100, and
// a, capped at 50, leaves b 150 of the other 200.
TEST(Layout, PlacesControlsOfSmallSkins) {
  // More worked cases: own padding shrinks a control inside its slot, and the next control starts
  // after that padding, at 32 + 4 = 36. A float's pos is an offset from its parent's top-left, 50
  // + 570 = 620, and it may reach past the window. Floats and hidden controls take no room, so
  // rest fills the whole panel. Only the selected tab is laid out. List cells follow the visible
  // header items, so c2, under the hidden h2, stays empty and c3 takes h3's span.
  const struct {
    const char* label;
    std::string xml;
    std::vector<Expected> rects;
  } cases[] = {
      {"vertical_fixed_and_stretch",
       "<Window size='200,100'><VerticalLayout name='v'><Control name='a' height='30'/><Control name='b'/>"
       "<Control name='c' height='10'/></VerticalLayout></Window>",
       {{L"v", L"0,0,200,100"}, {L"a", L"0,0,200,30"}, {L"b", L"0,30,200,90"}, {L"c", L"0,90,200,100"}}},
      {"horizontal_shares_equally_remainder_last",
       "<Window size='100,20'><HorizontalLayout><Control name='a'/><Control name='b'/><Control name='c'/>"
       "</HorizontalLayout></Window>",
       {{L"a", L"0,0,33,20"}, {L"b", L"33,0,66,20"}, {L"c", L"66,0,100,20"}}},
      {"inset_and_child_padding",
       "<Window size='100,100'><VerticalLayout inset='10,5,20,15' childpadding='4'><Control name='a' height='20'/>"
       "<Control name='b'/></VerticalLayout></Window>",
       {{L"a", L"10,5,80,25"}, {L"b", L"10,29,80,85"}}},
      {"own_padding_and_fixed_width",
       "<Window size='100,50'><HorizontalLayout><Control name='a' width='30' padding='2,3,4,5'/>"
       "<Control name='b' height='10'/></HorizontalLayout></Window>",
       {{L"a", L"2,3,32,45"}, {L"b", L"36,0,100,10"}}},
      {"hidden_takes_no_room",
       "<Window size='100,60'><VerticalLayout><Control name='a' height='20' visible='false'/>"
       "<Control name='b' height='20'/><Control name='c'/></VerticalLayout></Window>",
       {{L"b", L"0,0,100,20"}, {L"c", L"0,20,100,60"}}},
      {"float_by_position_relative_to_parent",
       "<Window size='640,440'><VerticalLayout inset='50,50,0,0'><Label name='top' height='100'/>"
       "<VerticalLayout name='panel'><Button name='x' float='true' pos='570,8,0,0' width='22' height='22'/>"
       "<Control name='y' float='true' pos='10,20,60,50'/><Control name='rest'/></VerticalLayout></VerticalLayout>"
       "</Window>",
       {{L"panel", L"50,150,640,440"}, {L"x", L"620,158,642,180"}, {L"y", L"60,170,110,200"},
        {L"rest", L"50,150,640,440"}}},
      {"min_and_max",
       "<Window size='300,10'><HorizontalLayout><Control name='a' maxwidth='50'/><Control name='b'/>"
       "<Control name='c' width='500' maxwidth='100'/></HorizontalLayout></Window>",
       {{L"a", L"0,0,50,10"}, {L"b", L"50,0,200,10"}, {L"c", L"200,0,300,10"}}},
      {"nested_horizontal_in_vertical",
       "<Window size='120,90'><VerticalLayout><HorizontalLayout height='40'><Control name='l' width='20'/>"
       "<Control name='r'/></HorizontalLayout><HorizontalLayout><Control name='m' width='60' height='30'/>"
       "</HorizontalLayout></VerticalLayout></Window>",
       {{L"l", L"0,0,20,40"}, {L"r", L"20,0,120,40"}, {L"m", L"0,40,60,70"}}},
      {"tab_layout_shows_one_child",
       "<Window size='80,60'><TabLayout name='t' selectedid='1' inset='1,1,1,1'><Control name='p0'/>"
       "<Control name='p1'/></TabLayout></Window>",
       {{L"p1", L"1,1,79,59"}, {L"p0", L"0,0,0,0"}}},
      {"list_header_items_set_columns",
       "<Window size='400,200'><List name='list'><ListHeader height='30'><ListHeaderItem name='h1' width='100'/>"
       "<ListHeaderItem name='h2' width='50' visible='false'/><ListHeaderItem name='h3' width='120'/>"
       "</ListHeader><ListContainerElement name='row' height='25'><Label name='c1'/><Label name='c2'/>"
       "<Label name='c3'/><Label name='f' float='true' pos='5,5,15,15'/></ListContainerElement></List></Window>",
       {{L"h1", L"0,0,100,30"}, {L"h3", L"100,0,220,30"}, {L"row", L"0,30,400,55"}, {L"c1", L"0,30,100,55"},
        {L"c2", L"0,0,0,0"}, {L"c3", L"100,30,220,55"}, {L"f", L"5,35,15,45"}}},
  };
  // An ASSERT inside the loop ends the whole test at the first case that does not build or lacks a
  // control, so later cases go unchecked.
  for (const auto& c : cases) {
    kittest::BuiltSkin built = buildWithoutWindow(c.xml);
    ASSERT_TRUE(built.ok()) << c.label;
    for (const Expected& e : c.rects) {
      CControlUI* control = built.find(e.name);
      ASSERT_NE(nullptr, control) << c.label;
      // Only the name's first character, cast to char, goes into the message, so c1, c2 and c3
      // read alike there.
      EXPECT_EQ(std::wstring(e.rect), rectText(control->getPos())) << c.label << " " << static_cast<char>(e.name[0]);
    }
  }
}

// Each change is followed by updateLayout before positions are read. Worked: a's height set to 50
// moves b down to 50..100, and hiding a then gives b the whole 100.
TEST(Layout, ChangesAskForANewLayoutAndGetIt) {
  kittest::BuiltSkin built = buildWithoutWindow(
      "<Window size='100,100'><VerticalLayout><Control name='a' height='20'/><Control name='b'/>"
      "</VerticalLayout></Window>");
  ASSERT_TRUE(built.ok());
  CControlUI* a = built.find(L"a");
  CControlUI* b = built.find(L"b");
  a->setFixedHeight(50);
  built.manager->updateLayout();
  EXPECT_EQ(L"0,50,100,100", rectText(b->getPos()));
  a->setVisible(false);
  built.manager->updateLayout();
  EXPECT_EQ(L"0,0,100,100", rectText(b->getPos()));
  // A floating control moved keeps its size.
  b->setFloat(true);
  // Worked: 25 - 5 = 20 wide and 15 - 5 = 10 high, put at the origin 40,60, gives 40,60,60,70.
  b->setFloatPos(RECT{5, 5, 25, 15});
  b->setFloatOrigin(40, 60);
  built.manager->updateLayout();
  EXPECT_EQ(L"40,60,60,70", rectText(b->getPos()));
}

// Long lists: only the rows in view are laid out; the rows' tops come from their heights.
TEST(Layout, ListLaysOutOnlyTheRowsInViewAndScrolls) {
  kittest::BuiltSkin built = buildWithoutWindow(
      "<Window size='300,300'><List name='list' itemheight='30'><ListHeader><ListHeaderItem width='300'/>"
      "</ListHeader></List></Window>");
  ASSERT_TRUE(built.ok());
  auto* list = static_cast<CListUI*>(built.find(L"list"));
  // Row 5 is made 60 high so the rows' tops are not simply index times 30: every row after it sits
  // 30 lower.
  for (int i = 0; i < 10000; ++i) {
    auto* row = new CListContainerElementUI;
    row->setName(L"row" + std::to_wstring(i));
    if (i == 5) row->setFixedHeight(60);
    list->add(row);
  }
  built.manager->updateLayout();
  CListBodyUI* body = list->getBody();
  // The header has no height in the skin yet takes 24, leaving the body 300 - 24 = 276 high.
  EXPECT_EQ(L"0,24,300,300", rectText(body->getPos()));
  EXPECT_EQ(0, body->firstRowInView());
  // 9 is one past the last row shown. Rows 0 to 7 fill 270 pixels, counting row 5's 60, and row 8,
  // at 270 to 300, shows only its first 6 pixels.
  EXPECT_EQ(9, body->lastRowInView());  // 276 pixels: rows 0-8, row 5 being 60 high
  EXPECT_EQ(L"0,174,290,234", rectText(list->getItemAt(5)->getPos()));  // the bar takes 10 on the right
  // The content is 9999 rows of 30 plus row 5's 60; the range is that total less the 276 in view.
  EXPECT_EQ(30 * 9999 + 60 - 276, body->getScrollRange());

  body->setScrollPos(30 * 5000 + 30);  // 5000 rows of 30 and row 5's extra 30 above row 5000
  // The end is again one past the last row shown: rows 5000 to 5008 fill 270 pixels from the
  // body's top, and row 5009 is cut at 276.
  EXPECT_EQ(5000, body->firstRowInView());
  EXPECT_EQ(L"0,24,290,54", rectText(list->getItemAt(5000)->getPos()));
  EXPECT_EQ(5010, body->lastRowInView());

  // Selecting the last row scrolls it into view. That takes the scroll to the end of its range and
  // puts the row's bottom at the body's bottom, 300.
  list->selectItem(9999, false, false);
  EXPECT_EQ(body->getScrollRange(), body->getScrollPos());
  EXPECT_EQ(L"0,270,290,300", rectText(list->getItemAt(9999)->getPos()));
  list->removeAll();
  built.manager->updateLayout();
  EXPECT_EQ(0, list->getCount());
  EXPECT_EQ(0, body->getScrollPos());
  EXPECT_EQ(-1, list->getCurSel());
}

// Rows added to a list already laid out in a window lay out the list alone: its rows and
// scroll bar are right at once, and only what changed is painted again.
TEST(Layout, RowsAddedToAShownListRepaintOnlyWhatChanged) {
  // Worked: the body starts at 64, under the title's 40 and the header's 24, and is 300 - 64 = 236
  // high, so 7 rows of 30 fit and the 8th overflows.
  kittest::useSkinArchive({{"skin.xml",
                            "<Window size='300,300'><VerticalLayout><Label name='title' height='40'/>"
                            "<List name='list' itemheight='30'><ListHeader><ListHeaderItem width='300'/>"
                            "</ListHeader></List></VerticalLayout></Window>"}});
  kittest::TestWindow window;
  HWND hwnd = window.open(true, 40, 40);
  auto* list = window.control<CListUI>(L"list");
  ASSERT_NE(nullptr, list);
  // UpdateWindow paints whatever is invalid at once, so the first full paint is over before any
  // change is measured.
  UpdateWindow(hwnd);
  CListBodyUI* body = list->getBody();
  auto addRowAt = [&](int index) {
    auto* row = new CListContainerElementUI;
    row->setFixedHeight(30);
    ASSERT_TRUE(list->addAt(row, index));
  };
  // The helper first checks that nothing waits to be painted, so the bounds it returns after the
  // change come from that change alone.
  auto repaintedAfter = [&](const std::function<void()>& change) {
    EXPECT_TRUE(kittest::paintedAll(window));
    change();
    return rectText(window.manager().pendingPaintBounds());
  };
  const std::wstring bodyRect = L"0,64,300,300";  // under the title and the list's header
  ASSERT_EQ(bodyRect, rectText(body->getPos()));

  // A row in view, while the rows fit: the list's body.
  EXPECT_EQ(bodyRect, repaintedAfter([&] { addRowAt(0); }));
  EXPECT_EQ(L"0,64,300,94", rectText(list->getItemAt(0)->getPos()));
  // Rows up to the one that overflows the view: the bar comes and the rows narrow.
  for (int i = 1; i < 20; ++i) addRowAt(i);
  EXPECT_EQ(20 * 30 - 236, body->getScrollRange());
  EXPECT_EQ(L"0,94,290,124", rectText(list->getItemAt(1)->getPos()));
  // A row below the view: the scroll bar alone.
  EXPECT_EQ(L"290,64,300,300", repaintedAfter([&] { addRowAt(20); }));
  EXPECT_EQ(21 * 30 - 236, body->getScrollRange());
  // A row above the others: every row in view moves down.
  CControlUI* first = list->getItemAt(0);
  EXPECT_EQ(bodyRect, repaintedAfter([&] { addRowAt(0); }));
  EXPECT_EQ(L"0,94,290,124", rectText(first->getPos()));
  EXPECT_EQ(1, list->getItemIndex(first));
}

}  // namespace
