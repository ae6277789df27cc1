/*
 * Builds the demo skin in memory: the layout XML, plus every image it names, drawn pixel by pixel
 * through kittest::encodeImage. Small shape functions return encoded images, and demoSkinFiles
 * pairs each one with the file name that the XML and the row cells refer to. The tab layout holds
 * the sign-in page first and the workspace second, and each page's userdata carries its window
 * size.
 */
#include "testtools/kitdemo/DemoSkin.h"

#include <cmath>

#include "tests/windowkit/KitTestSupport.h"

namespace kitdemo {

namespace {

constexpr uint32_t ACCENT = 0xFF2D7FF9;
constexpr uint32_t ACCENT_DARK = 0xFF1C5FCC;

// Interpolates each of the four 8-bit channels, alpha included, separately and rounds the result.
// For example, t = 0.5 between channel values 0x3B and 0x1C gives lround(43.5) = 44.
uint32_t blend(uint32_t from, uint32_t to, double t) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16, 24}) {
    double a = (from >> shift) & 0xFF;
    double b = (to >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

// A rounded rectangle of one colour with a softened edge; outside it is transparent.
std::string rounded(int width, int height, int radius, uint32_t fill, uint32_t border = 0) {
  return kittest::encodeImage(width, height, [=](int x, int y) -> uint32_t {
    // Clamps the pixel centre into the inner rectangle that lies radius away from every edge.
    // Inside that rectangle d is 0; in a corner it is the distance to the corner's arc centre. For
    // example, in a 24x24 image with radius 6, pixel (0,0) gives d = 7.78, which is more than 6,
    // so the pixel is transparent.
    double cx = std::min(std::max(x + 0.5, radius + 0.0), width - radius + 0.0);
    double cy = std::min(std::max(y + 0.5, radius + 0.0), height - radius + 0.0);
    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    if (d > radius) return 0;
    uint32_t color = border && d > radius - 1.2 ? border : fill;
    // The outermost pixel band (d between radius-1 and radius) keeps its colour but gets alpha
    // (radius - d) * 255, replacing any alpha of the fill. So d = 5.5 with radius 6 gives alpha
    // 127.
    if (d > radius - 1) color = (color & 0x00FFFFFF) | (static_cast<uint32_t>((radius - d) * 255) << 24);
    if (border && (x == 0 || y == 0 || x == width - 1 || y == height - 1) && d <= radius - 1)
      color = border;
    return color;
  });
}

std::string gradient(int width, int height, uint32_t top, uint32_t bottom) {
  // Rows run from top at y = 0 to bottom at the last row; every pixel of a row has the same
  // colour.
  return kittest::encodeImage(width, height, [=](int, int y) { return blend(top, bottom, y / double(height - 1)); });
}

// A small white pictogram for a navigation button: a square, a ring, bars...
std::string pictogram(int kind, uint32_t color) {
  return kittest::encodeImage(20, 20, [=](int x, int y) -> uint32_t {
    double dx = x - 9.5;
    double dy = y - 9.5;
    bool on = false;
    // The pictograms drawn on the 20x20 grid centred at 9.5 are, in order: a square outline with a
    // middle bar, a ring between radii 5.5 and 8, three pairs of rows forming bars, a diamond
    // outline, and a circle above a block. Kinds of 5 or more wrap around.
    switch (kind % 5) {
      case 0: on = std::abs(dx) < 7 && std::abs(dy) < 7 && (std::abs(dx) > 5 || std::abs(dy) > 5 || std::abs(dy) < 1); break;
      case 1: on = std::hypot(dx, dy) < 8 && std::hypot(dx, dy) > 5.5; break;
      case 2: on = (y == 4 || y == 9 || y == 14 || y == 15 || y == 5 || y == 10) && x > 2 && x < 17; break;
      case 3: on = std::abs(dx) + std::abs(dy) < 8 && std::abs(dx) + std::abs(dy) > 5; break;
      default: on = std::hypot(dx, dy + 2) < 4 || (y > 11 && y < 17 && std::abs(dx) < 7); break;
    }
    return on ? color : 0;
  });
}

std::string cross() {
  return kittest::encodeImage(22, 22, [](int x, int y) -> uint32_t {
    // Two white diagonals, each about three pixels wide, cross inside the box from 6 to 15.
    bool on = x > 5 && x < 16 && y > 5 && y < 16 && (std::abs(x - y) < 1.5 || std::abs(x + y - 21) < 1.5);
    return on ? 0xFFFFFFFF : 0;
  });
}

std::string flag(uint32_t field, uint32_t mark) {
  return kittest::encodeImage(24, 16, [=](int x, int y) -> uint32_t {
    // A one-pixel grey frame surrounds a disc of radius 3.2 in the mark colour, centred at (7,6).
    if (x == 0 || y == 0 || x == 23 || y == 15) return 0xFFCCCCCC;
    return std::hypot(x - 7.0, y - 6.0) < 3.2 ? mark : field;
  });
}

// The load bars of the client's rows: four bands of 7 pixels, green to red.
std::string loadBars() {
  const uint32_t bands[] = {0xFF36C26B, 0xFFF2B705, 0xFFF28705, 0xFFE8453C};
  return kittest::encodeImage(12, 28, [&](int x, int y) -> uint32_t {
    // Band y / 7 sets the colour. In each 7-row band, the first and last rows drop their two end
    // pixels, so each band looks rounded. These bands are the source rectangles that lineRow's
    // LOAD_BANDS cut out.
    int row = y % 7;
    bool corner = (x == 0 || x == 11) && (row == 0 || row == 6);
    return corner ? 0 : bands[y / 7];
  });
}

std::string radio(bool selected) {
  return kittest::encodeImage(16, 16, [=](int x, int y) -> uint32_t {
    // Outside radius 7.5 the pixel is transparent. A ring from 6.3 to 7.5 is accent-coloured or
    // grey, a dot under 3.5 is accent-coloured when selected, and the rest is white.
    double d = std::hypot(x - 7.5, y - 7.5);
    if (d > 7.5) return 0;
    if (d > 6.3) return selected ? ACCENT : 0xFFB0B7C3;
    if (selected && d < 3.5) return ACCENT;
    return 0xFFFFFFFF;
  });
}

// Page 0 of the tab layout. Its userdata "640,440" is the client size the demo window is given
// when this page is shown.
const char LOGIN[] = R"(
<VerticalLayout name="@login" userdata="640,440" bkcolor="#FFFFFFFF">
  <HorizontalLayout>
    <VerticalLayout width="260" bkimage="side.png" inset="30,60,30,30">
      <Label text="Drelk" font="6" height="44" textcolor="#FFFFFFFF"/>
      <Label text="网络加速器" font="4" height="30" textcolor="#FFE6EEFF"/>
      <Text text="稳定、低延迟的线路，覆盖亚洲、欧洲与北美。一键连接，随时切换。" height="80" textcolor="#FFD6E4FF" padding="0,20,0,0"/>
      <Control/>
      <Label text="v3.0  ·  127.0.0.1" height="20" textcolor="#FFB9CEF5" font="8"/>
    </VerticalLayout>
    <VerticalLayout inset="44,50,44,30" childpadding="14">
      <Button name="closebtn" float="true" pos="346,10,0,0" width="22" height="22" normalimage="close_dark.png" hotbkcolor="#FFFDECEC"/>
      <Label text="登录 Sign in" font="5" height="34" textcolor="#FF1F2633"/>
      <Edit name="edit_un" height="38" textpadding="12,0,12,0" bkimage="file='edit.png' corner='6,6,6,6'" tipvalue="请输入用户名" font="3"/>
      <Edit name="edit_pw" height="38" textpadding="12,0,12,0" bkimage="file='edit.png' corner='6,6,6,6'" tipvalue="请输入密码" password="true" font="3"/>
      <HorizontalLayout height="20">
        <Option name="opt_rpw" selected="true" width="100" text="记住密码" align="left" textpadding="22,0,0,0" normalimage="file='radio.png' dest='0,2,16,18'" selectedimage="file='radio_on.png' dest='0,2,16,18'"/>
        <Control/>
        <Button name="btn_fpw" width="70" text="忘记密码?" align="right" textcolor="#FF2D7FF9" hottextcolor="#FF1C5FCC"/>
      </HorizontalLayout>
      <Button name="btn_login" height="42" text="登 录" font="4" textcolor="#FFFFFFFF" normalimage="file='btn.png' corner='6,6,6,6'" hotimage="file='btn_hot.png' corner='6,6,6,6'" pushedimage="file='btn_down.png' corner='6,6,6,6'"/>
      <HorizontalLayout height="20">
        <Button name="btn_regist" width="80" text="免费注册" align="left" textcolor="#FF5A6473" hottextcolor="#FF2D7FF9"/>
        <Control/>
        <Button name="btn_tryout" width="90" text="免注册试用" align="right" textcolor="#FF5A6473" hottextcolor="#FF2D7FF9"/>
      </HorizontalLayout>
    </VerticalLayout>
  </HorizontalLayout>
</VerticalLayout>)";

std::string workspace() {
  // The workspace page is assembled as text because its navigation options, connection options and
  // area chips are generated in loops.
  std::string x = R"(
<VerticalLayout name="@workspace" userdata="930,650" bkcolor="#FFF4F6FA">
  <HorizontalLayout height="64" bkimage="bar.png" inset="18,0,8,0">
    <Label text="Drelk 网络加速器" font="5" width="190" textcolor="#FFFFFFFF"/>)";
  const wchar_t* nav[] = {L"线路列表", L"套餐购买", L"用户中心", L"帮助中心", L"联系我们"};
  for (int i = 0; i < 5; ++i) {
    std::string name;
    for (const wchar_t* c = nav[i]; *c; ++c) {
      // Each character is written as UTF-8 by hand. These navigation names are all at or above
      // 0x800, so each one takes the three-byte branch: E0 plus the top 4 bits, then two
      // continuation bytes of 6 bits each.
      wchar_t w = *c;  // UTF-8 of the BMP character
      if (w < 0x800) {
        name += static_cast<char>(0xC0 | (w >> 6));
        name += static_cast<char>(0x80 | (w & 0x3F));
      } else {
        name += static_cast<char>(0xE0 | (w >> 12));
        name += static_cast<char>(0x80 | ((w >> 6) & 0x3F));
        name += static_cast<char>(0x80 | (w & 0x3F));
      }
    }
    // The option text is markup (an icon, a line break, then the name), escaped as &lt; and &gt;
    // because it sits inside an attribute. Only nav0 starts selected, and all five options share
    // group nav.
    x += "<Option name='nav" + std::to_string(i) + "' group='nav' width='86' showhtml='true' wordbreak='true' align='center'"
         " valign='vcenter' font='8' textcolor='#FFE6EEFF' selectedtextcolor='#FFFFFFFF' hotbkcolor='#22FFFFFF'"
         " selectedimage=\"file='nav_on.png' corner='4,4,4,4'\"" + std::string(i == 0 ? " selected='true'" : "") +
         " text='&lt;i page_i" + std::to_string(i) + ".png&gt;&lt;n&gt;" + name + "'/>";
  }
  x += R"(
    <Control/>
    <Button name="minbtn" width="30" text="–" font="5" textcolor="#FFFFFFFF" hotbkcolor="#22FFFFFF"/>
    <Button name="closebtn" width="30" normalimage="file='close.png' dest='4,21,26,43'" hotbkcolor="#FFE8453C"/>
  </HorizontalLayout>
  <HorizontalLayout height="44" inset="18,0,18,0" childpadding="8" bkcolor="#FFFFFFFF">
    <Label text="账号" width="36" textcolor="#FF8A93A3"/><Label name="lab_name" text="demo" width="110" font="2" textcolor="#FF1F2633"/>
    <Label text="剩余" width="36" textcolor="#FF8A93A3"/><Label name="lab_day" text="30天" width="70" font="2" textcolor="#FF36A35F"/>
    <Control/>
    <Button text="续费" width="72" height="28" padding="0,8,0,8" textcolor="#FFFFFFFF" normalimage="file='btn.png' corner='6,6,6,6'" hotimage="file='btn_hot.png' corner='6,6,6,6'"/>
    <Button text="领取免费时长" width="110" height="28" padding="0,8,0,8" textcolor="#FF2D7FF9" normalimage="file='ghost.png' corner='6,6,6,6'"/>
  </HorizontalLayout>
  <VerticalLayout inset="18,12,18,0" childpadding="10">
    <HorizontalLayout height="30" childpadding="6">
      <Label text="连接方式" width="64" textcolor="#FF5A6473"/>)";
  // Builds one radio-style option. Its image dest 0,7,16,23 centres the 16-pixel radio image
  // vertically in the 30-pixel row.
  auto option = [](const std::string& name, const std::string& group, const std::string& text, bool selected, int width) {
    return "<Option name='" + name + "' group='" + group + "' width='" + std::to_string(width) +
           "' text='" + text + "' align='left' textpadding='22,0,0,0' textcolor='#FF1F2633'"
           " normalimage=\"file='radio.png' dest='0,7,16,23'\" selectedimage=\"file='radio_on.png' dest='0,7,16,23'\"" +
           (selected ? " selected='true'" : "") + "/>";
  };
  x += option("Opt_ss", "xieyi", "极速模式", true, 92) + option("Opt_ikev2", "xieyi", "IKEv2", false, 72) +
       option("Opt_pptp", "xieyi", "PPTP", false, 70);
  x += R"(<Control width="24"/><Label text="加速模式" width="64" textcolor="#FF5A6473"/>)";
  x += option("Opt_part", "moshi", "智能", true, 62) + option("Opt_all", "moshi", "全局", false, 62);
  x += R"(<Control/>
      <Button name="Btn_lianjie" width="96" text="连 接" font="2" textcolor="#FFFFFFFF" normalimage="file='btn.png' corner='6,6,6,6'" hotimage="file='btn_hot.png' corner='6,6,6,6'" pushedimage="file='btn_down.png' corner='6,6,6,6'"/>
      <Button name="Btn_duankai" width="80" text="断 开" enabled="false" textcolor="#FF2D7FF9" disabledtextcolor="#FFB0B7C3" normalimage="file='ghost.png' corner='6,6,6,6'" disabledimage="file='ghost_off.png' corner='6,6,6,6'"/>
    </HorizontalLayout>
    <HorizontalLayout height="28" childpadding="6">
      <Label text="地区" width="64" textcolor="#FF5A6473"/>)";
  const char* areas[] = {"香港", "日本", "美国", "新加坡", "台湾", "韩国"};
  for (int i = 0; i < 6; ++i)
    x += "<Option name='line_" + std::to_string(i) + "' group='country' width='72' text='" + areas[i] +
         "' textcolor='#FF1F2633' selectedtextcolor='#FFFFFFFF' selectedimage=\"file='chip_on.png' corner='6,6,6,6'\""
         " normalimage=\"file='chip.png' corner='6,6,6,6'\"" + (i == 0 ? " selected='true'" : "") + "/>";
  // The header widths 48, 170, 380, 120 and 150 are the widths the demo passes to lineRow, so the
  // row cells line up under the headers.
  x += R"(
    </HorizontalLayout>
    <List name="list_servers" bkcolor="#FFFFFFFF" itemheight="30" itemfont="1" itemhotbkcolor="#FFF0F5FF" itemselectedbkcolor="#FFDDE9FF" bordersize="1" bordercolor="#FFE3E7EE">
      <ListHeader name="domain" height="30" bkcolor="#FFF7F8FB">
        <ListHeaderItem name="lh_icon" width="48" text="" />
        <ListHeaderItem name="lh_line" width="170" text="线路" align="left" textpadding="8,0,0,0" textcolor="#FF8A93A3"/>
        <ListHeaderItem name="lh_desc" width="380" text="说明" align="left" textpadding="8,0,0,0" textcolor="#FF8A93A3"/>
        <ListHeaderItem name="lh_delay" width="120" text="延迟" align="left" textpadding="8,0,0,0" textcolor="#FF8A93A3"/>
        <ListHeaderItem name="lh_load" width="150" text="负载" align="left" textpadding="8,0,0,0" textcolor="#FF8A93A3"/>
      </ListHeader>
    </List>
    <HorizontalLayout height="30" childpadding="20">
      <Text name="lab_status" text="状态：未连接" width="200" textcolor="#FF5A6473" valign="vcenter"/>
      <Text name="lab_isp" text="本机：127.0.0.1 本地网络" width="260" textcolor="#FF5A6473" valign="vcenter"/>
      <Control/>
      <Text name="lab_accline" text="加速线路：无" width="200" textcolor="#FF5A6473" valign="vcenter" align="right"/>
    </HorizontalLayout>
  </VerticalLayout>
</VerticalLayout>)";
  return x;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> demoSkinFiles() {
  // Fonts are declared once for the whole window and referred to by id from both pages and from
  // the row cells, which use font 1.
  std::string view = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="640,440" caption="0,0,0,40" roundcorner="8,8">
  <Font id="1" name="Microsoft YaHei" size="12" default="true"/>
  <Font id="2" name="Microsoft YaHei" size="12" bold="true"/>
  <Font id="3" name="Microsoft YaHei" size="14"/>
  <Font id="4" name="Microsoft YaHei" size="16" bold="true"/>
  <Font id="5" name="Microsoft YaHei" size="18" bold="true"/>
  <Font id="6" name="Microsoft YaHei" size="32" bold="true"/>
  <Font id="8" name="Microsoft YaHei" size="11"/>
  <TabLayout name="@glb_tablayout">)" +
                     std::string(LOGIN) + workspace() + "\n  </TabLayout>\n</Window>\n";
  // Every image name used in the XML or by lineRow appears here; a name missing from the list
  // would leave that image blank or the skin failing to load.
  std::vector<std::pair<std::string, std::string>> files = {
      {"View.xml", view},
      {"side.png", gradient(8, 440, 0xFF3B8BFF, 0xFF1C4FB8)},
      {"bar.png", gradient(8, 64, 0xFF3B8BFF, 0xFF2466DC)},
      {"btn.png", rounded(24, 24, 6, ACCENT)},
      {"btn_hot.png", rounded(24, 24, 6, 0xFF4C93FF)},
      {"btn_down.png", rounded(24, 24, 6, ACCENT_DARK)},
      {"ghost.png", rounded(24, 24, 6, 0xFFFFFFFF, ACCENT)},
      {"ghost_off.png", rounded(24, 24, 6, 0xFFF7F8FB, 0xFFD5DAE3)},
      {"edit.png", rounded(24, 24, 6, 0xFFFFFFFF, 0xFFD5DAE3)},
      {"chip.png", rounded(24, 24, 6, 0xFFEEF1F6)},
      {"chip_on.png", rounded(24, 24, 6, ACCENT)},
      {"nav_on.png", rounded(24, 24, 6, 0x33FFFFFF)},
      {"radio.png", radio(false)},
      {"radio_on.png", radio(true)},
      {"close.png", cross()},
      {"close_dark.png", kittest::encodeImage(22, 22, [](int x, int y) -> uint32_t {
         bool on = x > 6 && x < 15 && y > 6 && y < 15 && (std::abs(x - y) < 1.2 || std::abs(x + y - 21) < 1.2);
         return on ? 0xFF8A93A3 : 0;
       })},
      {"prg_r.png", loadBars()},
      {"hk.png", flag(0xFFDE2910, 0xFFFFFFFF)},
      {"jp.png", flag(0xFFFFFFFF, 0xFFBC002D)},
      {"us.png", flag(0xFF3C3B6E, 0xFFFFFFFF)},
      {"sg.png", flag(0xFFEF3340, 0xFFFFFFFF)},
  };
  // The icons page_i0.png to page_i4.png named by the navigation options take pictogram kinds 0 to
  // 4.
  for (int i = 0; i < 5; ++i) files.emplace_back("page_i" + std::to_string(i) + ".png", pictogram(i, 0xFFFFFFFF));
  return files;
}

}  // namespace kitdemo
