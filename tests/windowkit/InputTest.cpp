// Real input: mouse and keyboard input synthesized at screen positions (SendInput, which
// Wine feeds through its input path like the X server's own events) reaches the right
// control and gives the notifications in order. The window is shown topmost on the test
// display; these tests hold the display alone.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <thread>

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

constexpr int WINDOW_X = 120;
constexpr int WINDOW_Y = 90;

// SendInput inserts the whole batch at once, so the events of one vector reach the queue back to
// back with no other input between them.
void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// dx and dy only count with MOUSEEVENTF_MOVE. data carries the wheel delta for MOUSEEVENTF_WHEEL,
// where a negative value scrolls towards the user. A zero time lets the system stamp the event.
INPUT mouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  return input;
}

// Sends the virtual key alone, with no scan code; a press has no flags.
INPUT key(WORD vk, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// The mouse to a screen point, in the absolute co-ordinates SendInput takes.
void moveTo(POINT screen) {
  // Normalised co-ordinates run over the primary screen. The division rounds up: for a width of
  // 800 and x 5, 327680/800 is 409.6 and becomes 410, while 409 would land just short of pixel 5.
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  send({mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (screen.x * 65536 + width - 1) / width,
              (screen.y * 65536 + height - 1) / height)});
}

void typeText(const std::wstring& text) {
  for (wchar_t c : text) {
    // The low byte is the virtual key. The shift state in the high byte is dropped, so only
    // characters typed without modifiers, such as the lowercase letters used here, come out as
    // given.
    SHORT vk = VkKeyScanW(c);
    send({key(LOBYTE(vk), false), key(LOBYTE(vk), true)});
  }
}

class InputTest : public ::testing::Test {
 protected:
  void open(const std::string& xml) {
    // Colours are 0xAARRGGBB, so each image is a fully opaque 4x4 square of one colour for the
    // button's three states.
    kittest::useSkinArchive({{"skin.xml", xml},
                             {"blue.png", kittest::encodeImage(4, 4, [](int, int) { return 0xFF0000FFu; })},
                             {"green.png", kittest::encodeImage(4, 4, [](int, int) { return 0xFF00FF00u; })},
                             {"red.png", kittest::encodeImage(4, 4, [](int, int) { return 0xFFFF0000u; })}});
    ASSERT_NE(nullptr, window.open(true, WINDOW_X, WINDOW_Y)) << "skin";
    // Clearing the first note lets each test's expected list start from its own input.
    ASSERT_TRUE(support::pumpUntil([&] { return !window.notes.empty(); }));  // "windowinit"
    window.notes.clear();
    // The mouse starts away from the window.
    moveTo(POINT{5, 5});
    support::pumpUntil([] { return false; }, 200);
  }

  // A client point of the window on the screen; fails the test when another window covers it.
  POINT screenPoint(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window.getHWND(), &p);
    // EXPECT rather than ASSERT, so a covered point is reported and the point is still returned.
    EXPECT_EQ(window.getHWND(), WindowFromPoint(p)) << "the test window is covered at " << x << "," << y;
    return p;
  }
  POINT centreOf(const wchar_t* name) {
    // getPos is in client co-ordinates, and integer halving takes the centre pixel.
    RECT r = window.findControl(name)->getPos();
    return screenPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void click(POINT screen) {
    moveTo(screen);
    send({mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP)});
  }
  // Waits until at least as many notes have come as expected, then compares the whole list, so an
  // extra, missing or reordered note fails. It is also false when the pump's bound passes first.
  bool waitForNotes(const Notes& expected) {
    return support::pumpUntil([&] { return window.notes.size() >= expected.size(); }) && window.notes == expected;
  }
  // The screen's colour at a client point now.
  uint32_t screenPixel(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window.getHWND(), &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    // A COLORREF is 0x00BBGGRR and is repacked to 0xRRGGBB to match the tests' constants: pure
    // red, 0x0000FF as a COLORREF, becomes 0xFF0000.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // Whether the screen comes to show the colour at a client point: the window paints, and
  // Wine passes its surface on to the display a moment later.
  bool screenShows(int x, int y, uint32_t rgb) {
    // Paints whatever is pending now instead of waiting for WM_PAINT in the pump.
    UpdateWindow(window.getHWND());
    return support::pumpUntil([&] { return screenPixel(x, y) == rgb; });
  }

  kittest::TestWindow window;
};

TEST_F(InputTest, HoverPressAndClickReachTheButton) {
  // The inset places the button at client (20,40)-(80,70), below the 30-pixel caption strip, so
  // (50,55) is its centre and shows whichever state image is drawn.
  open("<Window size='300,200' caption='0,0,0,30'><VerticalLayout bkcolor='#FFFFFFFF' inset='20,40,0,0'>"
       "<Button name='ok' width='60' height='30' normalimage='blue.png' hotimage='green.png' pushedimage='red.png'/>"
       "<Control/></VerticalLayout></Window>");
  auto* ok = window.control<CButtonUI>(L"ok");
  EXPECT_TRUE(screenShows(50, 55, 0x0000FF));
  moveTo(centreOf(L"ok"));
  ASSERT_TRUE(support::pumpUntil([&] { return ok->isHot(); }));
  EXPECT_TRUE(screenShows(50, 55, 0x00FF00));
  // A press alone pushes the button and captures the mouse; the click only comes on release.
  send({mouse(MOUSEEVENTF_LEFTDOWN)});
  ASSERT_TRUE(support::pumpUntil([&] { return ok->isPushed(); }));
  EXPECT_TRUE(screenShows(50, 55, 0xFF0000));
  EXPECT_EQ(window.getHWND(), GetCapture());
  send({mouse(MOUSEEVENTF_LEFTUP)});
  EXPECT_TRUE(waitForNotes({L"setfocus:ok", L"click:ok"}));
  EXPECT_EQ(nullptr, GetCapture());
  // Pressed, then released outside: no click.
  send({mouse(MOUSEEVENTF_LEFTDOWN)});
  // Still inside the window, over the filler Control, so the release is seen by the captured
  // window but off the button.
  moveTo(screenPoint(200, 150));
  send({mouse(MOUSEEVENTF_LEFTUP)});
  support::pumpUntil([&] { return !ok->isHot() && !ok->isPushed(); });
  // The full 300 pump gives any stray click time to arrive, so its absence means something.
  support::pumpUntil([] { return false; }, 300);
  EXPECT_EQ((Notes{L"setfocus:ok", L"click:ok"}), window.notes);
}

TEST_F(InputTest, OptionGroupsAndTabSelectionByClicks) {
  open("<Window size='300,200'><VerticalLayout bkcolor='#FFFFFFFF'>"
       "<HorizontalLayout height='30'><Option name='p0' group='pages' selected='true' width='60'/>"
       "<Option name='p1' group='pages' width='60'/></HorizontalLayout>"
       "<TabLayout name='tabs'><HorizontalLayout><Button name='in0' width='80' height='30'/></HorizontalLayout>"
       "<HorizontalLayout><Button name='in1' width='80' height='30'/></HorizontalLayout></TabLayout>"
       "</VerticalLayout></Window>");
  // onNotify runs after the note is recorded, so the tabselect note that selectItem causes lands
  // after selectchanged.
  window.onNotify = [&](TNotifyUI& msg) {
    if (msg.type == NOTIFY_SELECTCHANGED)
      window.control<CTabLayoutUI>(L"tabs")->selectItem(msg.sender->getName() == L"p1" ? 1 : 0);
  };
  // Measured on the first page. in1 sits at the same place on the second page, so this point later
  // hits in1.
  POINT page = centreOf(L"in0");
  click(centreOf(L"p1"));
  EXPECT_TRUE(waitForNotes({L"setfocus:p1", L"click:p1", L"selectchanged:p1", L"tabselect:tabs"}));
  EXPECT_FALSE(window.control<COptionUI>(L"p0")->isSelected());
  window.notes.clear();
  click(centreOf(L"p1"));  // the selected option: a click, no change
  click(page);             // the button of the page shown now
  // The already selected option gives a click but no selectchanged. Focus moves before the
  // button's click is noted.
  EXPECT_TRUE(waitForNotes({L"click:p1", L"killfocus:p1", L"setfocus:in1", L"click:in1"}));
}

TEST_F(InputTest, EditTakesFocusAndTypingWithPasswordMode) {
  open("<Window size='300,200'><VerticalLayout bkcolor='#FFFFFFFF' inset='10,10,10,10' childpadding='10'>"
       "<Edit name='user' height='30' bordersize='1' bordercolor='#FF888888'/>"
       "<Edit name='pass' height='30' password='true'/><Button name='go' height='30'/><Control/>"
       "</VerticalLayout></Window>");
  auto* user = window.control<CEditUI>(L"user");
  auto* pass = window.control<CEditUI>(L"pass");
  click(centreOf(L"user"));
  ASSERT_TRUE(waitForNotes({L"setfocus:user"}));
  // The edit types through a native child window of the kit window, created when it gains focus;
  // it holds the keyboard focus.
  HWND native = user->getNativeWindow();
  ASSERT_NE(nullptr, native);
  EXPECT_EQ(window.getHWND(), GetParent(native));
  EXPECT_EQ(native, GetFocus());
  typeText(L"abc");
  EXPECT_TRUE(support::pumpUntil([&] { return user->getText() == L"abc"; }));
  // One textchanged per typed character.
  EXPECT_EQ((Notes{L"setfocus:user", L"textchanged:user", L"textchanged:user", L"textchanged:user"}),
            window.notes);

  window.notes.clear();
  send({key(VK_TAB, false), key(VK_TAB, true)});
  ASSERT_TRUE(waitForNotes({L"killfocus:user", L"setfocus:pass"}));
  // The native window is destroyed when focus leaves, and only the focused edit has one.
  EXPECT_EQ(nullptr, user->getNativeWindow());
  HWND secret = pass->getNativeWindow();
  ASSERT_NE(nullptr, secret);
  EXPECT_TRUE(GetWindowLongPtrW(secret, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(static_cast<LRESULT>(CEditUI::PASSWORD_CHAR), SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0));
  typeText(L"xy");
  EXPECT_TRUE(support::pumpUntil([&] { return pass->getText() == L"xy"; }));
  // Password mode switched off while typing shows the characters.
  pass->setPasswordMode(false);
  // Applied to the live native window at once, not only to the next one.
  EXPECT_EQ(0, SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0));

  window.notes.clear();
  click(centreOf(L"go"));
  EXPECT_TRUE(waitForNotes({L"killfocus:pass", L"setfocus:go", L"click:go"}));
  EXPECT_EQ(nullptr, pass->getNativeWindow());
  // The text outlives the native window that typed it.
  EXPECT_EQ(L"xy", pass->getText());

  // Select all on focus: typing then replaces the whole text.
  user->setSelectAllOnFocus(true);
  click(centreOf(L"user"));
  ASSERT_TRUE(support::pumpUntil([&] { return user->getNativeWindow() != nullptr; }));
  DWORD start = 0;
  DWORD end = 0;
  // EM_GETSEL writes the selection start and end through the two pointers; 0 to 3 covers all of
  // "abc".
  SendMessageW(user->getNativeWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(0u, start);
  EXPECT_EQ(3u, end);
  typeText(L"z");
  EXPECT_TRUE(support::pumpUntil([&] { return user->getText() == L"z"; }));
}

TEST_F(InputTest, DoubleClickOnARowActivatesItAndTheWheelScrolls) {
  open("<Window size='300,240'><VerticalLayout bkcolor='#FFFFFFFF'>"
       "<List name='list' itemheight='30'><ListHeader><ListHeaderItem width='280'/></ListHeader></List>"
       "</VerticalLayout></Window>");
  auto* list = window.control<CListUI>(L"list");
  // A thousand rows of 30 make the body scroll far past one page.
  for (int i = 0; i < 1000; ++i) {
    auto* row = new CListContainerElementUI;
    row->setName(L"row" + std::to_wstring(i));
    list->add(row);
  }
  // Lays out the new rows so centreOf reads real positions.
  window.manager().updateLayout();
  POINT row2 = centreOf(L"row2");
  moveTo(row2);
  // Two press-release pairs at one point inside the double-click time make a double-click. The
  // first click selects, and the second activates.
  send({mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP), mouse(MOUSEEVENTF_LEFTDOWN),
        mouse(MOUSEEVENTF_LEFTUP)});
  EXPECT_TRUE(waitForNotes({L"setfocus:list", L"itemclick:row2", L"itemselect:list", L"itemactivate:row2"}));
  EXPECT_EQ(2, list->getCurSel());

  CListBodyUI* body = list->getBody();
  // One notch down scrolls 90, three rows of 30; two more notches reach 270, nine rows.
  send({mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA))});
  EXPECT_TRUE(support::pumpUntil([&] { return body->getScrollPos() == 90; }));
  send({mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-2 * WHEEL_DELTA))});
  EXPECT_TRUE(support::pumpUntil([&] { return body->getScrollPos() == 270; }));
  // The row now under the mouse is the one nine rows further.
  window.notes.clear();
  click(row2);
  EXPECT_TRUE(waitForNotes({L"itemclick:row11", L"itemselect:list"}));
  // Ten notches up would pass the top, so the position stops at 0.
  send({mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(10 * WHEEL_DELTA))});
  EXPECT_TRUE(support::pumpUntil([&] { return body->getScrollPos() == 0; }));
  // A press on the scroll bar's track below the thumb pages down.
  RECT bar = body->getPos();
  // The right edge of the body is its vertical scroll bar. At position 0 the thumb is at the top,
  // so a point 5 pixels above the bottom lies on the track below it.
  click(screenPoint(bar.right - 4, bar.bottom - 5));
  // Paging moves by the body's own height, from 0 to getHeight.
  EXPECT_TRUE(support::pumpUntil([&] { return body->getScrollPos() == body->getHeight(); }));
}

TEST_F(InputTest, CaptionStripDragsTheWindowExceptOverButtons) {
  open("<Window size='300,200' caption='0,0,0,40'><VerticalLayout bkcolor='#FFFFFFFF'>"
       "<HorizontalLayout height='40'><Control/><Button name='pin' width='30'/></HorizontalLayout>"
       "<Control/></VerticalLayout></Window>");
  RECT before = {};
  GetWindowRect(window.getHWND(), &before);
  // Inside the 40-pixel caption strip and over the first Control, away from the pin button.
  POINT grab = screenPoint(100, 20);
  // The system's move loop runs inside this thread's message handling: the input comes
  // from another thread meanwhile.
  std::thread hand([grab] {
    moveTo(grab);
    send({mouse(MOUSEEVENTF_LEFTDOWN)});
    // The pauses give the move loop time to start and to follow each step before the release.
    Sleep(300);
    moveTo(POINT{grab.x + 20, grab.y + 15});
    Sleep(100);
    moveTo(POINT{grab.x + 40, grab.y + 30});
    Sleep(300);
    send({mouse(MOUSEEVENTF_LEFTUP)});
  });
  RECT after = {};
  EXPECT_TRUE(support::pumpUntil([&] {
    GetWindowRect(window.getHWND(), &after);
    // The window follows the mouse's 40,30 displacement exactly.
    return after.left == before.left + 40 && after.top == before.top + 30;
  })) << after.left << "," << after.top;
  hand.join();
  // Dragging by the strip notifies nothing.
  EXPECT_TRUE(window.notes.empty());
  // Over a button the strip is the button's.
  click(centreOf(L"pin"));
  EXPECT_TRUE(waitForNotes({L"setfocus:pin", L"click:pin"}));
  GetWindowRect(window.getHWND(), &before);
  // Compared with the rectangle after the drag: the click on the button did not move the window.
  EXPECT_EQ(after.left, before.left);
}

TEST_F(InputTest, TooltipShowsWhileTheMouseRests) {
  open("<Window size='300,200'><VerticalLayout bkcolor='#FFFFFFFF'>"
       "<Button name='hint' height='40' tooltip='Press %{5}'/><Control/></VerticalLayout></Window>");
  // The table must live while the tooltip text is resolved; %{5} takes the text of id 5.
  kittest::LanguageTable texts({{5, L"here"}});
  moveTo(centreOf(L"hint"));
  HWND tip = nullptr;
  ASSERT_TRUE(support::pumpUntil([&] {
    tip = FindWindowW(L"tooltips_class32", nullptr);
    return tip && IsWindowVisible(tip);
  }));
  wchar_t text[64] = {};
  TTTOOLINFOW tool = {};
  // The window's handle and id 1 name the tool whose text is read back into the 64-character
  // buffer.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = window.getHWND();
  tool.uId = 1;
  tool.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(L"Press here", text);
  moveTo(screenPoint(150, 150));
  EXPECT_TRUE(support::pumpUntil([&] { return !IsWindowVisible(tip); }));
}

// A change repaints its own rectangle only, through the back buffer.
TEST_F(InputTest, OnlyTheChangedAreaIsRepainted) {
  open("<Window size='300,200'><VerticalLayout bkcolor='#FFFFFFFF'>"
       "<Label name='a' height='40' textcolor='#FF000000'/><Label name='b' height='40' text='fixed'/>"
       "<Control/></VerticalLayout></Window>");
  HWND hwnd = window.getHWND();
  // Starts from nothing pending, so the bounds below come from the change alone.
  ASSERT_TRUE(kittest::paintedAll(window));
  window.findControl(L"a")->setText(L"changed");
  // Label a's rectangle alone: the full 300 width and its 40 height.
  EXPECT_EQ(L"0,0,300,40", kittest::rectText(window.manager().pendingPaintBounds()));
  UpdateWindow(hwnd);
  EXPECT_TRUE(support::pumpUntil([&] {
    int ink = 0;
    // Counts non-white pixels along y 20 in label a's first 100 columns; more than 3 means the new
    // text reached the screen.
    for (int x = 0; x < 100; ++x) ink += screenPixel(x, 20) != 0xFFFFFF;
    return ink > 3;
  }));
}

}  // namespace
