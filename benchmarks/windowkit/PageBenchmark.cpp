// Building and first painting a 930 x 650 page of about a hundred controls, as the
// client's workspace page is: the skin text to controls, the layout, and the first paint
// (which decodes the page's images) into a bitmap.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/windowkit/KitTestSupport.h"

namespace {

// Encodes an opaque image whose rows shade from colour `from` at the top row to `to` at the bottom
// row.
std::string png(int width, int height, uint32_t from, uint32_t to) {
  return kittest::encodeImage(width, height, [=](int, int y) {
    uint32_t mix = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      uint32_t a = (from >> shift) & 0xFF;
      uint32_t b = (to >> shift) & 0xFF;
      // Each channel byte is taken as a + (b - a) * y / (height - 1); the divisor is at least 1,
      // so a one-row image gets the top colour alone.
      mix |= ((a + (b - a) * y / (height > 1 ? height - 1 : 1)) & 0xFF) << shift;
    }
    return mix;
  });
}

std::string workspaceXml() {
  std::string x =
      "<Window size='930,650' caption='0,0,0,39' roundcorner='4,4'>"
      "<Font id='1' name='Microsoft YaHei' size='12' default='true'/>"
      "<Font id='2' name='Microsoft YaHei' size='14' bold='true'/>"
      "<Default name='Option' value='textcolor=\"#FF333333\" selectedtextcolor=\"#FF1E90FF\" hottextcolor=\"#FF1E90FF\"'/>"
      "<VerticalLayout bkimage='bg.png'>"
      "<HorizontalLayout height='60' bkimage=\"file='bar.png' corner='4,4,4,4'\">"
      "<Label text='Drelk' font='2' width='120' textcolor='#FFFFFFFF'/>";
  // The entities become angle brackets when the XML is parsed, so each option's text holds the
  // kit's markup with an image and a line break.
  for (int i = 0; i < 10; ++i)
    x += "<Option group='nav' width='70' showhtml='true' text='&lt;i icon.png&gt;&lt;n&gt;页面 " + std::to_string(i) +
         "' align='center' normalimage='btn.png' hotimage=\"file='btn.png' fade='200'\"/>";
  x += "<Button name='minbtn' width='24' normalimage='btn.png'/><Button name='closebtn' width='24' normalimage='btn.png'/>"
       "</HorizontalLayout><HorizontalLayout height='40' inset='10,5,10,5' childpadding='6'>";
  for (const char* name : {"lbl_name", "lab_name", "lbl_day", "lab_day"})
    x += std::string("<Label name='") + name + "' width='90' text='用户 demo'/>";
  for (int i = 0; i < 4; ++i) x += "<Button width='80' text='按钮' normalimage=\"file='btn.png' corner='3,3,3,3'\"/>";
  x += "</HorizontalLayout><TabLayout name='switch'><VerticalLayout inset='10,0,10,0'>"
       "<HorizontalLayout height='30'><Label text='协议' width='50'/>";
  for (int i = 0; i < 3; ++i) x += "<Option group='p' width='80' text='IKEv2'/>";
  x += "<Label text='模式' width='50'/><Option group='m' width='80' text='全局'/><Option group='m' width='80' text='智能'/>"
       "<Button width='90' text='连接' normalimage='btn.png'/><Button width='90' text='断开' normalimage='btn.png'/>"
       "</HorizontalLayout><HorizontalLayout height='30'><Text text='地区' width='50'/>";
  for (int i = 0; i < 10; ++i) x += "<Option group='area' width='70' text='地区" + std::to_string(i) + "'/>";
  x += "</HorizontalLayout><HorizontalLayout><List name='list' itemfont='1'><ListHeader height='28'>";
  for (int w : {38, 110, 300, 90, 80}) x += "<ListHeaderItem width='" + std::to_string(w) + "' text='列'/>";
  x += "</ListHeader>";
  // Eight list rows are written into the skin itself, so the list has rows to lay out and paint on
  // the first frame.
  for (int r = 0; r < 8; ++r) {
    x += "<ListContainerElement height='30'><Label showhtml='true' text='&lt;i icon.png&gt;'/>"
         "<Label showhtml='true' text='&lt;b&gt;线路 " + std::to_string(r) + "&lt;/b&gt;'/><Label text='说明文字' endellipsis='true'/>"
         "<Label text='32ms'/><Label text='45%'/></ListContainerElement>";
  }
  x += "</List><VerticalLayout width='200' bkcolor='#FFF7F7F7'>";
  for (int i = 0; i < 6; ++i) x += "<Label height='30' text='公告 " + std::to_string(i) + "'/>";
  x += "</VerticalLayout></HorizontalLayout><HorizontalLayout height='24' bkcolor='#FFEEEEEE'>"
       "<Text text='%{142}'/><Text text='ISP'/><Text text='线路'/></HorizontalLayout>"
       "</VerticalLayout><VerticalLayout/></TabLayout></VerticalLayout></Window>";
  return x;
}

void BM_BuildAndFirstPaintWorkspace(benchmark::State& state) {
  // The archive is set before the loop, so every iteration builds from the same four images; their
  // names are the ones workspaceXml uses.
  kittest::useSkinArchive({{"bg.png", png(930, 650, 0xFFFFFF, 0xE8F0FA)},
                           {"bar.png", png(64, 60, 0x2A6FDB, 0x1E4FA0)},
                           {"btn.png", png(24, 24, 0x3D8BFD, 0x2B6CD1)},
                           {"icon.png", png(16, 16, 0xFF8800, 0xFFCC00)}});
  const std::string xml = workspaceXml();
  // One canvas of the page's size is reused; each iteration's paint draws over the last one's
  // pixels.
  kittest::Canvas canvas(930, 650);
  int controls = 0;
  for (auto _ : state) {
    // The build is inside the timed loop, so every iteration parses the skin text, makes the
    // controls and lays them out anew.
    kittest::BuiltSkin built = kittest::buildWithoutWindow(xml);
    if (!built.ok()) {
      state.SkipWithError("the page does not build");
      break;
    }
    built.manager->paintInto(canvas.dc(), RECT{0, 0, 930, 650});
    // Reading the centre pixel keeps the compiler from treating the paint as unused.
    benchmark::DoNotOptimize(canvas.pixel(465, 325));
    // The count is taken anew on each iteration, and only the last iteration's count is reported;
    // the callback always returns false, so it is called for every control it is given.
    controls = 0;
    built.manager->getRoot()->findFirst([&controls](windowkit::CControlUI*) { return ++controls, false; }, false);
  }
  state.counters["controls"] = controls;
}
BENCHMARK(BM_BuildAndFirstPaintWorkspace)->Unit(benchmark::kMillisecond);

}  // namespace
