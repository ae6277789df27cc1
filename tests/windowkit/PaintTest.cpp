// Painting checked by pixels: the kit paints a test skin into a bitmap and the tests read
// colours at known places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/support/MessagePump.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ButtonUI.h"
#include "windowkit/EditUI.h"
#include "windowkit/LabelUI.h"
#include "windowkit/OptionUI.h"
#include "windowkit/portable/Markup.h"

namespace {

using namespace windowkit;

// Colours are written as 0xRRGGBB. closeTo reads only a pixel's three low bytes, so any alpha byte
// in the canvas is ignored.
constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, YELLOW = 0xFFFF00;
constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000;

// 20 x 20 in four quadrants: red, green / blue, yellow.
std::string quadrants(const wchar_t* mime = L"image/png") {
  // Pixels are given as 0xAARRGGBB, all opaque; the same pattern encoded with the JPEG mime type
  // backs quad.jpg.
  return kittest::encodeImage(
      20, 20,
      [](int x, int y) {
        if (y < 10) return x < 10 ? 0xFFFF0000u : 0xFF00FF00u;
        return x < 10 ? 0xFF0000FFu : 0xFFFFFF00u;
      },
      mime);
}

// 12 x 12: a black frame 4 pixels wide round white.
std::string frame() {
  return kittest::encodeImage(12, 12, [](int x, int y) {
    // Any x or y below 4, or from 8 up, is frame, leaving a 4 by 4 white centre.
    bool edge = x < 4 || y < 4 || x >= 8 || y >= 8;
    return edge ? 0xFF000000u : 0xFFFFFFFFu;
  });
}

// half.png passes 0x80 as alpha here to get a half-transparent red.
std::string solid(uint32_t argb) { return kittest::encodeImage(8, 8, [argb](int, int) { return argb; }); }

// Each of the three colour bytes may differ by up to the tolerance. The JPEG checks widen it to 40
// for the codec's losses, and the blend checks narrow it to 8 around computed mixes.
bool closeTo(uint32_t actual, uint32_t expected, int tolerance = 12) {
  for (int shift : {0, 8, 16}) {
    int a = static_cast<int>((actual >> shift) & 0xFF);
    int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

::testing::AssertionResult pixelIs(const kittest::Canvas& canvas, int x, int y, uint32_t expected,
                                   int tolerance = 12) {
  uint32_t actual = canvas.pixel(x, y);
  if (closeTo(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  // std::hex stays set on the stream, so the expected value prints in hex as well.
  return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << actual << " not "
                                       << expected;
}

class PaintTest : public ::testing::Test {
 protected:
  // skinXml is virtual and is called here, after construction, so the subclass's skin is the one
  // stored as skin.xml, beside images every subclass can use.
  void SetUp() override {
    kittest::useSkinArchive({{"quad.png", quadrants()},
                             {"quad.jpg", quadrants(L"image/jpeg")},
                             {"frame.png", frame()},
                             {"half.png", solid(0x80FF0000)},
                             {"blue.png", solid(0xFF0000FF)},
                             {"green.png", solid(0xFF00FF00)},
                             {"red.png", solid(0xFFFF0000)},
                             {"grey.png", solid(0xFF808080)},
                             {"skin.xml", skinXml()}});
  }
  virtual std::string skinXml() const { return ""; }

  // The pixels of one control's rectangle, the whole window painted as it is now.
  static std::vector<uint32_t> rowPixels(kittest::TestWindow& window, const wchar_t* name) {
    window.manager().invalidateAll();
    SIZE size = window.manager().getInitSize();
    auto canvas = kittest::paintClient(window.manager(), size.cx, size.cy);
    RECT r = window.findControl(name)->getPos();
    // Pixels go row by row, top to bottom. Two such vectors are equal only for rectangles of the
    // same size drawn alike, which the comparisons with ref and between b and html rely on.
    std::vector<uint32_t> pixels;
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) pixels.push_back(canvas->pixel(x, y));
    return pixels;
  }
};

class ImagePaint : public PaintTest {
  std::string skinXml() const override {
    // Left to right the controls take 0..40, 40..80, 80..140, 140..180, 180..220, 220..240,
    // 240..260 and 260..280, and fill takes the rest, 280..400. Each starts at the top and is as
    // high as set.
    return "<Window size='400,100'><HorizontalLayout bkcolor='#FF336699'>"
           "<Control name='stretched' width='40' height='40' bkimage='quad.png'/>"
           "<Control name='source' width='40' height='40' bkimage=\"file='quad.png' source='10,0,20,10'\"/>"
           "<Control name='grid' width='60' height='30' bkimage=\"file='frame.png' corner='4,4,4,4'\"/>"
           "<Control name='dest' width='40' height='40' bkcolor='#FFFFFFFF' bkimage=\"file='quad.png' dest='0,0,10,10'\"/>"
           "<Control name='jpeg' width='40' height='40' bkimage='quad.jpg'/>"
           "<Control name='alpha' width='20' height='20' bkcolor='#FFFFFFFF' bkimage='half.png'/>"
           "<Control name='blend' width='20' height='20' bkcolor='#80FF0000'/>"
           "<Control name='border' width='20' height='20' bkcolor='#FFFFFFFF' bordersize='2' bordercolor='#FF000000'/>"
           "<Control name='fill'/>"
           "</HorizontalLayout></Window>";
  }
};

TEST_F(ImagePaint, BackgroundImagesSourcesNineGridAndBlends) {
  kittest::TestWindow window;
  ASSERT_NE(nullptr, window.open(false));
  auto canvas = kittest::paintClient(window.manager(), 400, 100);
  const kittest::Canvas& c = *canvas;
  // The layout's background where no control draws.
  EXPECT_TRUE(pixelIs(c, 390, 90, 0x336699));
  // A 20 x 20 image stretched over 40 x 40 keeps its quadrants.
  EXPECT_TRUE(pixelIs(c, 5, 5, RED));
  EXPECT_TRUE(pixelIs(c, 35, 5, GREEN));
  EXPECT_TRUE(pixelIs(c, 5, 35, BLUE));
  EXPECT_TRUE(pixelIs(c, 35, 35, YELLOW));
  // The source part alone fills the control.
  EXPECT_TRUE(pixelIs(c, 41, 1, GREEN));
  EXPECT_TRUE(pixelIs(c, 78, 38, GREEN));
  // Nine-grid: the 4-pixel frame stays 4 pixels at corners and edges, the centre stretches.
  EXPECT_TRUE(pixelIs(c, 81, 1, BLACK));
  EXPECT_TRUE(pixelIs(c, 83, 3, BLACK));
  EXPECT_TRUE(pixelIs(c, 84, 4, WHITE));
  EXPECT_TRUE(pixelIs(c, 139, 29, BLACK));
  EXPECT_TRUE(pixelIs(c, 110, 2, BLACK));
  EXPECT_TRUE(pixelIs(c, 110, 15, WHITE));
  EXPECT_TRUE(pixelIs(c, 135, 15, WHITE));
  EXPECT_TRUE(pixelIs(c, 136, 15, BLACK));
  // dest places the image in the top-left 10 x 10 only.
  EXPECT_TRUE(pixelIs(c, 141, 1, RED));
  EXPECT_TRUE(pixelIs(c, 149, 9, YELLOW));
  EXPECT_TRUE(pixelIs(c, 155, 15, WHITE));
  // JPEG decodes too (within its losses).
  EXPECT_TRUE(pixelIs(c, 185, 5, RED, 40));
  EXPECT_TRUE(pixelIs(c, 215, 35, YELLOW, 40));
  // Half-transparent red over white, and a half-transparent colour over the blue layout.
  EXPECT_TRUE(pixelIs(c, 230, 10, 0xFF7F7F, 8));
  EXPECT_TRUE(pixelIs(c, 250, 10, 0x99334C, 8));
  // A border 2 pixels wide.
  EXPECT_TRUE(pixelIs(c, 261, 1, BLACK));
  EXPECT_TRUE(pixelIs(c, 262, 10, WHITE));
  EXPECT_TRUE(pixelIs(c, 278, 10, BLACK));
  // Decoded once: the cache holds each file a single time.
  EXPECT_EQ(4u, window.manager().images().decodedCount());
}

class StatePaint : public PaintTest {
  std::string skinXml() const override {
    // The button spans 0..50 and the option 50..100, both 30 high. The read point 25,15 is the
    // button's centre, and 150,40 lies over the filler control, outside both.
    return "<Window size='200,60'><HorizontalLayout bkcolor='#FFFFFFFF'>"
           "<Button name='b' width='50' height='30' normalimage='blue.png' hotimage='green.png'"
           " pushedimage='red.png' disabledimage='grey.png'/>"
           "<Option name='o' width='50' height='30' normalimage='blue.png' selectedimage='red.png'"
           " selectedhotimage='green.png' disabledimage='grey.png'/><Control/></HorizontalLayout></Window>";
  }
};

TEST_F(StatePaint, ButtonShowsNormalHotPushedAndDisabledImages) {
  kittest::TestWindow window;
  HWND hwnd = window.open(false);
  ASSERT_NE(nullptr, hwnd);
  support::pumpPending();
  window.notes.clear();
  // Each step sends one mouse message straight to the window procedure, then paints the whole
  // client area again and reads the button's centre.
  auto colorAfter = [&](UINT message, int x, int y) {
    SendMessageW(hwnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    return kittest::paintClient(window.manager(), 200, 60)->pixel(25, 15);
  };
  EXPECT_TRUE(closeTo(colorAfter(WM_MOUSEMOVE, 150, 40), BLUE));
  EXPECT_TRUE(closeTo(colorAfter(WM_MOUSEMOVE, 25, 15), GREEN));
  EXPECT_TRUE(closeTo(colorAfter(WM_LBUTTONDOWN, 25, 15), RED));
  // With the button held, moving out shows the normal image and moving back in shows the pushed
  // one again, so the press lasts while the mouse is outside.
  EXPECT_TRUE(closeTo(colorAfter(WM_MOUSEMOVE, 150, 40), BLUE));  // pressed but outside
  EXPECT_TRUE(closeTo(colorAfter(WM_MOUSEMOVE, 25, 15), RED));    // back inside
  EXPECT_TRUE(closeTo(colorAfter(WM_LBUTTONUP, 25, 15), GREEN));
  // The press asked for focus before the release produced the click; the hover moves sent nothing.
  EXPECT_EQ((std::vector<std::wstring>{L"setfocus:b", L"click:b"}), window.notes);
  window.findControl(L"b")->setEnabled(false);
  EXPECT_TRUE(closeTo(kittest::paintClient(window.manager(), 200, 60)->pixel(25, 15), 0x808080));
}

TEST_F(StatePaint, ASelectedOptionShowsItIsChosenAlsoWhileDisabled) {
  kittest::TestWindow window;
  HWND hwnd = window.open(false);
  ASSERT_NE(nullptr, hwnd);
  support::pumpPending();
  auto* option = window.control<COptionUI>(L"o");
  auto colour = [&] { return kittest::paintClient(window.manager(), 200, 60)->pixel(75, 15); };
  EXPECT_TRUE(closeTo(colour(), BLUE));
  option->setSelected(true);
  // The option's centre is 75,15. Selected, it shows selectedimage, and selectedhotimage under the
  // mouse. Once disabled, it still shows selectedimage rather than disabledimage, and grey shows
  // only when it is no longer selected.
  EXPECT_TRUE(closeTo(colour(), RED));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(75, 15));
  EXPECT_TRUE(closeTo(colour(), GREEN));
  option->setEnabled(false);
  EXPECT_TRUE(closeTo(colour(), RED));
  option->setSelected(false);
  EXPECT_TRUE(closeTo(colour(), 0x808080));
}

// A button and an option whose drawn text and colour follow their state, compared with a
// reference label that draws the expected text in the expected colour.
class StateTextPaint : public PaintTest {
  std::string skinXml() const override {
    // The controls stack 30 high: b at 0..30, o at 30..60 and ref at 60..90, all 200 wide. So
    // OVER_BUTTON and OVER_OPTION, at y 15 and 45, fall on b and o. Their rows match ref's only if
    // their text is drawn centred like ref's.
    return "<Window size='200,120'><Font id='1' name='Microsoft YaHei' size='16' default='true'/>"
           "<VerticalLayout bkcolor='#FFFFFFFF'>"
           "<Button name='b' height='30' text='Plain' textcolor='#FF000000' disabledtextcolor='#FF808080'"
           " hottext='Hot' pushedtext='Pushed' focusedtext='Focus'/>"
           "<Option name='o' height='30' text='Plain' textcolor='#FF000000' disabledtextcolor='#FF808080'"
           " hottext='Hot' pushedtext='Pushed'/>"
           "<Label name='ref' height='30' align='center'/><Control/></VerticalLayout></Window>";
  }

};

TEST_F(StateTextPaint, ButtonAndOptionTextsFollowTheirState) {
  constexpr UIColor BLACK_TEXT = 0xFF000000, GREY_TEXT = 0xFF808080, RED_TEXT = 0xFFFF0000;
  constexpr UIColor BLUE_TEXT = 0xFF0000FF, GREEN_TEXT = 0xFF00A000;
  constexpr LPARAM OVER_BUTTON = MAKELPARAM(100, 15), OVER_OPTION = MAKELPARAM(100, 45);
  // The table gives id 3 the text Hot, so %{3} in the language-table case draws the same as Hot.
  kittest::LanguageTable texts({{3, L"Hot"}});
  struct Case {
    const char* name;
    const wchar_t* control;
    std::function<void(HWND, CButtonUI&)> arrange;
    const wchar_t* text;  // drawn; "" draws nothing
    UIColor color;
  };
  const Case cases[] = {
      {"plain", L"b", [](HWND, CButtonUI&) {}, L"Plain", BLACK_TEXT},
      {"hot text without a hot colour stays plain", L"b",
       [&](HWND w, CButtonUI&) { SendMessageW(w, WM_MOUSEMOVE, 0, OVER_BUTTON); }, L"Plain", BLACK_TEXT},
      {"hot text with a hot colour", L"b",
       [&](HWND w, CButtonUI& c) {
         // With a hot colour set, the skin's hottext Hot is drawn in that colour; the case before
         // shows the hot text is not used without one.
         c.setHotTextColor(RED_TEXT);
         SendMessageW(w, WM_MOUSEMOVE, 0, OVER_BUTTON);
       },
       L"Hot", RED_TEXT},
      {"hot text from the language table", L"b",
       [&](HWND w, CButtonUI& c) {
         c.setHotText(L"%{3}");
         c.setHotTextColor(RED_TEXT);
         SendMessageW(w, WM_MOUSEMOVE, 0, OVER_BUTTON);
       },
       L"Hot", RED_TEXT},
      {"pushed colour without a pushed text keeps the plain text", L"b",
       [&](HWND w, CButtonUI& c) {
         // With the pushed text cleared, the plain text is drawn, though the pushed colour still
         // applies.
         c.setPushedText(L"");
         c.setPushedTextColor(BLUE_TEXT);
         SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, OVER_BUTTON);
       },
       L"Plain", BLUE_TEXT},
      {"pushed wins over hot", L"b",
       [&](HWND w, CButtonUI& c) {
         // With both colours set, holding the button down draws the pushed text and colour, not
         // the hot ones, though the mouse is over it too.
         c.setHotTextColor(RED_TEXT);
         c.setPushedTextColor(BLUE_TEXT);
         SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, OVER_BUTTON);
       },
       L"Pushed", BLUE_TEXT},
      {"focused text with a focused colour", L"b",
       [](HWND, CButtonUI& c) {
         c.setFocusedTextColor(GREEN_TEXT);
         c.setFocus();
       },
       L"Focus", GREEN_TEXT},
      {"disabled without a disabled text", L"b", [](HWND, CButtonUI& c) { c.setEnabled(false); }, L"Plain",
       GREY_TEXT},
      {"disabled with a disabled text", L"b",
       [](HWND, CButtonUI& c) {
         // The grey comes from the skin's disabledtextcolor. A disabled text, where one is set,
         // replaces the plain text.
         c.setDisabledText(L"Off");
         c.setEnabled(false);
       },
       L"Off", GREY_TEXT},
      {"empty plain text draws no state text", L"b",
       [&](HWND w, CButtonUI& c) {
         // With no plain text the hot text is not drawn either, so the row is compared with an
         // empty ref.
         c.setText(L"");
         c.setHotTextColor(RED_TEXT);
         SendMessageW(w, WM_MOUSEMOVE, 0, OVER_BUTTON);
       },
       L"", BLACK_TEXT},
      {"normal text sets the plain text", L"b", [](HWND, CButtonUI& c) { c.setNormalText(L"Normal"); }, L"Normal",
       BLACK_TEXT},
      {"selected option shows its selected text in the selected colour", L"o",
       [](HWND, CButtonUI& c) {
         auto& o = static_cast<COptionUI&>(c);
         o.setSelectedText(L"Sel");
         o.setSelectedTextColor(GREEN_TEXT);
         o.setSelected(true);
       },
       L"Sel", GREEN_TEXT},
      {"selected option without a selected text shows its plain text", L"o",
       [](HWND, CButtonUI& c) {
         auto& o = static_cast<COptionUI&>(c);
         o.setSelectedTextColor(GREEN_TEXT);
         o.setSelected(true);
       },
       L"Plain", GREEN_TEXT},
      {"hovered selected option shows its hot text in the selected colour", L"o",
       [&](HWND w, CButtonUI& c) {
         auto& o = static_cast<COptionUI&>(c);
         o.setSelectedText(L"Sel");
         o.setSelectedTextColor(GREEN_TEXT);
         // Hovered while selected, the option draws its hot text, but in the selected colour
         // rather than the hot colour set here.
         o.setHotTextColor(RED_TEXT);
         o.setSelected(true);
         SendMessageW(w, WM_MOUSEMOVE, 0, OVER_OPTION);
       },
       L"Hot", GREEN_TEXT},
      {"an option that is not selected is never drawn pushed", L"o",
       [&](HWND w, CButtonUI& c) {
         // An unselected option held down draws its plain text in the plain colour; the pushed
         // colour set here is not used.
         c.setPushedTextColor(BLUE_TEXT);
         SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, OVER_OPTION);
       },
       L"Plain", BLACK_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a new window from the same skin, so no case's state carries into the next.
    kittest::TestWindow window;
    HWND hwnd = window.open(false);
    ASSERT_NE(nullptr, hwnd);
    auto* control = window.control<CButtonUI>(c.control);
    c.arrange(hwnd, *control);
    UIColor colorBefore = control->getTextColor();
    std::vector<uint32_t> drawn = rowPixels(window, c.control);
    auto* ref = window.control<CLabelUI>(L"ref");
    // ref gets the case's expected text and colour, so equal pixel rows mean the control drew that
    // text in that colour.
    ref->setText(c.text);
    ref->setTextColor(c.color);
    EXPECT_EQ(rowPixels(window, L"ref"), drawn);
    EXPECT_EQ(colorBefore, control->getTextColor());  // a paint never changes the control
  }
}

// The per-state texts of the skin are stored, and the normal text does not replace the
// plain one.
TEST_F(StateTextPaint, SkinAttributesStoreTheStateTexts) {
  kittest::BuiltSkin built = kittest::buildWithoutWindow(
      "<Window size='100,40'><HorizontalLayout><Button name='b' normaltext='N' hottext='H' pushedtext='P'"
      " focusedtext='F' disabledtext='D'/><Option name='o' text='T' selectedtext='S'/></HorizontalLayout></Window>");
  ASSERT_TRUE(built.ok()) << built.error.text();
  auto* b = static_cast<CButtonUI*>(built.find(L"b"));
  // The skin's normaltext is kept apart from the plain text, which stays empty here, though in the
  // case above setNormalText made its text the one drawn.
  EXPECT_EQ(L"", b->getText());
  EXPECT_EQ(L"N", b->getNormalText());
  EXPECT_EQ(L"H", b->getHotText());
  EXPECT_EQ(L"P", b->getPushedText());
  EXPECT_EQ(L"F", b->getFocusedText());
  EXPECT_EQ(L"D", b->getDisabledText());
  auto* o = static_cast<COptionUI*>(built.find(L"o"));
  EXPECT_EQ(L"T", o->getText());
  EXPECT_EQ(L"S", o->getSelectedText());
}

class TextPaint : public PaintTest {
  std::string skinXml() const override {
    // The labels and the edit stack 30 high, all 400 wide: left 0..30, right 30..60, padded
    // 60..90, a 90..120, b 120..150, html 150..180 and edit 180..210.
    return "<Window size='400,240'><Font id='1' name='Microsoft YaHei' size='20' default='true'/>"
           "<VerticalLayout bkcolor='#FFFFFFFF'>"
           "<Label name='left' height='30' text='Hello' textcolor='#FF000000'/>"
           "<Label name='right' height='30' text='Hello' textcolor='#FF000000' align='right'/>"
           "<Label name='padded' height='30' text='Hello' textcolor='#FF000000' textpadding='100,0,0,0'/>"
           "<Label name='a' height='30' textcolor='#FF000000'/>"
           "<Label name='b' height='30' textcolor='#FF000000'/>"
           "<Label name='html' height='30' showhtml='true' textcolor='#FF000000'/>"
           "<Edit name='edit' height='30' textcolor='#FF000000'/>"
           "<Control/></VerticalLayout></Window>";
  }

 protected:
  // Counts every pixel that is not exactly white, so anti-aliased edges count as ink.
  static int ink(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += p != WHITE;
    return n;
  }
};

TEST_F(TextPaint, TextDrawsInsideItsRectangleAsAligned) {
  kittest::TestWindow window;
  ASSERT_NE(nullptr, window.open(false));
  auto canvas = kittest::paintClient(window.manager(), 400, 240);
  // Worked: Hello at size 20 is expected to need under 100 pixels. Left-aligned it ends before x
  // 100, right-aligned it lies within 300..400, and the 100-pixel left padding moves it into
  // 100..200.
  EXPECT_GT(canvas->countOtherThan(RECT{0, 0, 100, 30}, WHITE), 40);  // "Hello" at the left
  EXPECT_EQ(0, canvas->countOtherThan(RECT{100, 0, 400, 30}, WHITE));
  EXPECT_EQ(0, canvas->countOtherThan(RECT{0, 30, 300, 60}, WHITE));  // right-aligned
  EXPECT_GT(canvas->countOtherThan(RECT{300, 30, 400, 60}, WHITE), 40);
  EXPECT_EQ(0, canvas->countOtherThan(RECT{0, 60, 100, 90}, WHITE));  // 100 pixels of padding
  EXPECT_GT(canvas->countOtherThan(RECT{100, 60, 200, 90}, WHITE), 40);
}

// "中" and "文" are glyphs of the mapped Chinese font: both have ink and they differ (a
// font without them draws the same box twice); the font has glyphs for them.
TEST_F(TextPaint, ChineseTextDrawsAsGlyphsNotBoxes) {
  kittest::TestWindow window;
  ASSERT_NE(nullptr, window.open(false));
  window.findControl(L"a")->setText(L"中");
  std::vector<uint32_t> zhong = rowPixels(window, L"a");
  window.findControl(L"a")->setText(L"文");
  std::vector<uint32_t> wen = rowPixels(window, L"a");
  EXPECT_GT(ink(zhong), 30);
  EXPECT_GT(ink(wen), 30);
  // Ink alone would also pass for two identical boxes; rows that differ show two distinct shapes.
  EXPECT_NE(zhong, wen);
  // With GGI_MARK_NONEXISTING_GLYPHS, GetGlyphIndicesW gives 0xFFFF for a character the selected
  // font lacks. Font 1 is selected into the screen DC for the call, and the old object is put back
  // before the DC is released.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, window.manager().fonts().get(1));
  WORD glyphs[2] = {};
  GetGlyphIndicesW(screen, L"中文", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  EXPECT_NE(0xFFFF, glyphs[0]);
  EXPECT_NE(0xFFFF, glyphs[1]);
}

// Language tokens are replaced when drawn; escaped outside text in markup draws as its
// characters; markup colours and password bullets draw.
TEST_F(TextPaint, TokensMarkupEscapesAndPasswords) {
  kittest::TestWindow window;
  ASSERT_NE(nullptr, window.open(false));
  auto* a = window.control<CLabelUI>(L"a");
  auto* b = window.control<CLabelUI>(L"b");
  auto* html = window.control<CLabelUI>(L"html");
  kittest::LanguageTable texts({{3, L"Login"}});
  a->setText(L"%{3} now");
  // The token row, drawn with id 3 as Login, is compared with the literal text. Id 3 is then
  // changed and the same string is drawn again.
  std::vector<uint32_t> token = rowPixels(window, L"a");
  a->setText(L"Login now");
  EXPECT_EQ(rowPixels(window, L"a"), token);
  texts.set(3, L"Sign in");
  a->setText(L"%{3} now");
  EXPECT_NE(rowPixels(window, L"a"), token);  // drawn from the table as it is now

  // Markup from outside, escaped, draws exactly what a plain label draws.
  const std::wstring outside = L"<b>50% & <i quad.png></b>";
  // b draws the text plainly while html gets it escaped, and the two rows, both 400 by 30, must
  // match pixel for pixel.
  b->setText(outside);
  html->setText(escapeMarkup(outside));
  std::vector<uint32_t> plain = rowPixels(window, L"b");
  EXPECT_EQ(plain, rowPixels(window, L"html"));
  // More than 100 pixels of ink keeps two blank rows from passing the comparison above.
  EXPECT_GT(ink(plain), 100);

  html->setText(L"<c #ff0000>red</c><i quad.png>");
  std::vector<uint32_t> marked = rowPixels(window, L"html");
  // The red text gives pixels within 30 of red in each byte, and an exact green shows quad.png's
  // green quadrant was drawn inside the markup.
  EXPECT_TRUE(std::any_of(marked.begin(), marked.end(), [](uint32_t p) { return closeTo(p, RED, 30) && p != WHITE; }));
  EXPECT_TRUE(std::any_of(marked.begin(), marked.end(), [](uint32_t p) { return closeTo(p, GREEN, 0); }));

  auto* edit = window.control<CEditUI>(L"edit");
  // Three password characters drawn as text must match three letters in password mode, so the edit
  // draws one PASSWORD_CHAR per character.
  edit->setText(std::wstring(3, CEditUI::PASSWORD_CHAR));
  std::vector<uint32_t> bullets = rowPixels(window, L"edit");
  edit->setText(L"abc");
  edit->setPasswordMode(true);
  EXPECT_EQ(bullets, rowPixels(window, L"edit"));
  edit->setText(L"");
  edit->setPlaceholder(L"name");
  // With no text the placeholder is drawn, which shows as ink in the edit's row.
  EXPECT_GT(ink(rowPixels(window, L"edit")), 20);
}

TEST_F(TextPaint, RoundCornersCutTheWindowRegion) {
  // This test installs a skin of its own after the fixture's SetUp.
  kittest::useSkinArchive({{"skin.xml", "<Window size='100,80' roundcorner='12,12'><Control bkcolor='#FF000000'/></Window>"}});
  kittest::TestWindow window;
  HWND hwnd = window.open(false);
  ASSERT_NE(nullptr, hwnd);
  base::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  // A rectangle with rounded corners is not a single rectangle, so GetWindowRgn reports
  // COMPLEXREGION. The corner pixels 0,0 and 99,79 lie outside it while the mid-edge points lie
  // inside.
  ASSERT_EQ(COMPLEXREGION, GetWindowRgn(hwnd, region.get()));
  EXPECT_FALSE(PtInRegion(region.get(), 0, 0));
  EXPECT_FALSE(PtInRegion(region.get(), 99, 79));
  EXPECT_TRUE(PtInRegion(region.get(), 50, 0));
  EXPECT_TRUE(PtInRegion(region.get(), 99, 40));
}

}  // namespace
