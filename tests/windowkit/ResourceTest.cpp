// Everything a window owns goes with it, and using a window does not pile up GDI objects:
// fonts, brushes, bitmaps and decoded images are made once per skin, native child windows
// are destroyed when they are done.
#include <gtest/gtest.h>

#include "tests/support/MessagePump.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/EditUI.h"
#include "windowkit/LabelUI.h"
#include "windowkit/ListUI.h"
#include "windowkit/ProgressUI.h"

namespace {

using namespace windowkit;

// Three pages like the client's: images, fonts, markup with bold and italic, edits, a
// list with rows and load bars.
const char RICH_SKIN[] =
    "<Window size='930,650' roundcorner='4,4'>"
    "<Font id='1' name='Microsoft YaHei' size='12' default='true'/><Font id='2' name='SimSun' size='14' bold='true'/>"
    "<TabLayout name='pages'>"
    "<VerticalLayout bkimage='bg.jpg'><Label name='status' text='loading' font='2'/></VerticalLayout>"
    "<VerticalLayout bkcolor='#FFF5F5F5'><Edit name='user' height='32' tipvalue='name'/>"
    "<Edit name='pass' height='32' password='true'/><Button name='go' height='36' normalimage='btn.png'"
    " hotimage=\"file='btn.png' corner='2,2,2,2'\" text='&lt;b&gt;Go&lt;/b&gt; &lt;i&gt;now&lt;/i&gt;'"
    " showhtml='true' tooltip='tip'/><Control/></VerticalLayout>"
    "<VerticalLayout><List name='list'><ListHeader><ListHeaderItem width='300' text='line'/>"
    "<ListHeaderItem width='100' text='load'/></ListHeader></List></VerticalLayout>"
    "</TabLayout></Window>";

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kittest::useSkinArchive(
        {{"skin.xml", RICH_SKIN},
         {"bg.jpg", kittest::encodeImage(64, 64, [](int x, int y) { return 0xFF000000u | (x * 4 << 8) | y * 4; },
                                         L"image/jpeg")},
         {"btn.png", kittest::encodeImage(12, 12, [](int x, int) { return x < 6 ? 0x8000FF00u : 0xFF00AA00u; })},
         {"prg.png", kittest::encodeImage(12, 7, [](int, int) { return 0xFF3399FFu; })}});
  }

  static void fillRows(CListUI* list, int count) {
    for (int i = 0; i < count; ++i) {
      auto* row = new CListContainerElementUI;
      row->setFixedHeight(30);
      auto* name = new CLabelUI;
      name->setShowHtml(true);
      name->setText(L"<b><i>" + escapeMarkup(L"line " + std::to_wstring(i)) + L"</i></b>");
      row->add(name);
      auto* bar = new CProgressUI;
      bar->setForeImage(L"file='prg.png' corner='3,3,3,3'");
      bar->setValue(i % 100);
      row->add(bar);
      list->add(row);
    }
  }

  // Shows page, focuses its edit when it has one, and paints it through WM_PAINT.
  static void usePage(kittest::TestWindow& window, int page) {
    window.control<CTabLayoutUI>(L"pages")->selectItem(page);
    if (page == 1) window.manager().setFocus(window.findControl(L"user"));
    InvalidateRect(window.getHWND(), nullptr, FALSE);
    SendMessageW(window.getHWND(), WM_PAINT, 0, 0);
    support::pumpPending();
  }
};

// The counter reads the process's real GDI objects (GetGuiResources, or Wine's handle
// table): objects made and deleted move it by their number.
TEST_F(ResourceTest, GdiObjectCounterSeesObjectsComeAndGo) {
  int before = kittest::liveGdiObjects();
  ASSERT_GT(before, 0);
  std::vector<base::UniqueBrush> brushes;
  for (int i = 0; i < 50; ++i) brushes.emplace_back(CreateSolidBrush(RGB(i, 0, 0)));
  EXPECT_EQ(before + 50, kittest::liveGdiObjects());
  brushes.clear();
  EXPECT_EQ(before, kittest::liveGdiObjects());
}

TEST_F(ResourceTest, ThousandPageSwitchesDoNotGrowGdiObjectsOrWindows) {
  kittest::TestWindow window;
  ASSERT_NE(nullptr, window.open(false));
  fillRows(window.control<CListUI>(L"list"), 200);
  for (int i = 0; i < 6; ++i) usePage(window, i % 3);  // every font, image and buffer made once
  int gdi = kittest::liveGdiObjects();
  int windows = kittest::threadWindowCount();
  for (int i = 0; i < 1000; ++i) usePage(window, i % 3);
  EXPECT_EQ(gdi, kittest::liveGdiObjects());
  EXPECT_EQ(windows, kittest::threadWindowCount());
}

TEST_F(ResourceTest, WindowReleasesEverythingItOwns) {
  int gdi = 0;
  int windows = 0;
  // The first round also makes what the process keeps (system classes, codecs).
  for (int round = 0; round < 11; ++round) {
    if (round == 1) {
      support::pumpPending();
      gdi = kittest::liveGdiObjects();
      windows = kittest::threadWindowCount();
    }
    kittest::TestWindow window;
    ASSERT_NE(nullptr, window.open(false));
    fillRows(window.control<CListUI>(L"list"), 50);
    for (int page : {0, 1, 2, 1}) usePage(window, page);  // the edit is typing when it goes
    window.manager().images().get(L"prg.png");
    ASSERT_NE(nullptr, window.control<CEditUI>(L"user")->getNativeWindow());
    if (round % 2) DestroyWindow(window.getHWND());  // by the system, or with the object
  }
  support::pumpPending();
  EXPECT_EQ(gdi, kittest::liveGdiObjects());
  EXPECT_EQ(windows, kittest::threadWindowCount());
}

}  // namespace
