/*
 * Tests the dialog builder, which turns skin XML into a control tree owned by a paint manager.
 * buildWithoutWindow builds a skin without a real window, describeTree writes the resulting tree
 * as Class(name)[children], and useSkinArchive provides the image files that image attributes are
 * checked against. The cases cover the tree's shape, text encodings, attribute and class-default
 * values, errors reported with file, line and column, the program callback that may supply
 * classes, lookup by name, and the client's own shipped skin.
 */
#include "windowkit/DialogBuilder.h"

#include <gtest/gtest.h>

#include "base/portable/Utf8.h"
#include "tests/support/TestFiles.h"
#include "tests/windowkit/KitTestSupport.h"
#include "windowkit/ActiveXUI.h"
#include "windowkit/ButtonUI.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/EditUI.h"
#include "windowkit/KitResources.h"
#include "windowkit/ListUI.h"
#include "windowkit/OptionUI.h"
#include "windowkit/ProgressUI.h"

namespace {

using namespace windowkit;
using kittest::buildWithoutWindow;
using kittest::describeTree;

// Keeps characters below 0x80 and turns every other character into '?', so the Chinese texts in
// failure messages print as question marks; it is only used for gtest output.
std::string utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
  return out;
}

// The skin's control tree as describeTree writes it.
TEST(DialogBuilder, BuildsTheControlTreeOfTheSkin) {
  // Each case pairs a skin with the tree it must yield; the Window element never appears in the
  // tree, only its single root control does.
  const struct {
    const char* label;
    std::string xml;
    const wchar_t* tree;
  } cases[] = {
      {"nested_layouts",
       "<Window size='200,100'><VerticalLayout name='root'><HorizontalLayout name='row'>"
       "<Button name='ok'/><Label name='l'/></HorizontalLayout><Text name='t'/></VerticalLayout></Window>",
       L"VerticalLayout(root)[HorizontalLayout(row)[Button(ok),Label(l)],Text(t)]"},
      {"every_class",
       "<Window size='300,300'><Container name='c'><Control name='a'/><Option name='o'/><Edit name='e'/>"
       "<TabLayout name='tabs'><VerticalLayout/><HorizontalLayout/></TabLayout><Progress name='p'/>"
       "<ActiveX name='x'/></Container></Window>",
       L"Container(c)[Control(a),Option(o),Edit(e),TabLayout(tabs)[VerticalLayout(),HorizontalLayout()],"
       L"Progress(p),ActiveX(x)]"},
      {"list_rows_not_header",
       "<Window size='300,300'><List name='list'><ListHeader name='head'><ListHeaderItem name='h1'/>"
       "</ListHeader><ListContainerElement name='r0'><Label name='cell'/></ListContainerElement>"
       "<ListContainerElement name='r1'/></List></Window>",
       L"List(list)[ListContainerElement(r0)[Label(cell)],ListContainerElement(r1)]"},
      {"unknown_class_builds_nothing",
       "<Window size='10,10'><VerticalLayout><Gadget name='g'><Button name='inside'/></Gadget>"
       "<Button name='after'/></VerticalLayout></Window>",
       L"VerticalLayout()[Button(after)]"},
      {"control_tree_without_window", "<HorizontalLayout name='h'><Label name='a'/></HorizontalLayout>",
       L"HorizontalLayout(h)[Label(a)]"},
      {"declaration_comments_doctype_bom",
       "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\r\n<!-- a <Fake> comment -->"
       "<!DOCTYPE skin><Window size='1,2'><!-- inside --><Label name='x'/></Window>",
       L"Label(x)"},
  };
  // Each case is built on its own, so a failure in one cannot leave controls behind for the next.
  for (const auto& c : cases) {
    kittest::BuiltSkin built = buildWithoutWindow(c.xml);
    ASSERT_TRUE(built.ok()) << c.label << ": " << utf8(built.error.text());
    EXPECT_EQ(c.tree, describeTree(built.manager->getRoot())) << c.label;
  }
}

// UTF-16 skins are accepted in both byte orders; the bytes are built by hand from each 16-bit
// wchar_t, prefixed by the matching byte-order mark.
TEST(DialogBuilder, ReadsSkinsInUtf16WithByteOrderMark) {
  std::wstring xml = L"<Window size='40,30'><Label name='l' text='中文 &amp; more'/></Window>";
  for (bool bigEndian : {false, true}) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : xml) {
      char low = static_cast<char>(c & 0xFF);
      char high = static_cast<char>(c >> 8);
      // A big-endian unit is written high byte first, so '<' (0x003C) becomes 00 3C, while
      // little-endian gives 3C 00.
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    kittest::BuiltSkin built = buildWithoutWindow(bytes);
    ASSERT_TRUE(built.ok()) << utf8(built.error.text());
    EXPECT_EQ(L"中文 & more", built.find(L"l")->getText());
    // The window size is read from the same text, which shows the whole document was decoded and
    // not only the label.
    EXPECT_EQ(40, built.manager->getInitSize().cx);
  }
}

TEST(DialogBuilder, ReadsTheAttributesOfWindowFontsDefaultsAndControls) {
  // A 4x4 image so the image attributes below name a file that exists in the archive.
  kittest::useSkinArchive({{"bk.png", kittest::encodeImage(4, 4, [](int, int) { return 0xFF0000FF; })}});
  kittest::BuiltSkin built = buildWithoutWindow(
      "<Window size='640,440' caption='0,0,0,39' roundcorner='4,4' mininfo='320,200' maxinfo='1200,900'"
      " defaultfontcolor='#FF101010' disabledfontcolor='#FF808080'>"
      "<Font id='1' name='Microsoft YaHei' size='12' default='true'/>"
      "<Font id='2' name='Microsoft YaHei' size='14' bold='true'/>"
      "<Default name='Button' value='textcolor=\"#FF00AFFF\" height=\"30\" font=\"2\"'/>"
      "<VerticalLayout name='root' inset='1,2,3,4' childpadding='5' mousechild='false' bkcolor='#FFFFFFFF'>"
      "<Button name='b' text='a&amp;b &lt;c&gt;' tooltip='tip' userdata='930,650' tag='13107300' height='36'"
      " normalimage='file=\"bk.png\" source=\"0,0,2,2\" corner=\"1,1,1,1\"' hotimage='bk.png'"
      " hottextcolor='#FFFF0000' align='center' valign='bottom' textpadding='2,0,2,0' showhtml='true'"
      " endellipsis='true' minwidth='10' maxwidth='90' padding='1,1,1,1' bordersize='1' bordercolor='#FF000000'/>"
      "<Button name='plain'/>"
      "<Option name='o' group='g' selected='true' selectedtextcolor='#FF239816'/>"
      "<Edit name='e' password='true' maxchar='20' tipvalue='%{3}' enabled='false'/>"
      "<Control name='f' float='true' pos='570,8,0,0' width='22' height='22' visible='false' mouse='false'/>"
      "<TabLayout name='t' selectedid='1'><Control/><Control/></TabLayout>"
      "<List name='list' itemfont='1' itemselectedbkcolor='#FFCCCCCC' header='hidden' vscrollbar='false'/>"
      "<Progress name='p' max='200' value='150' foreimage='bk.png'/>"
      "<ActiveX name='x' clsid='{8856F961-340A-11D0-A96B-00C04FD705A2}' delaycreate='false'/>"
      "</VerticalLayout></Window>");
  ASSERT_TRUE(built.ok()) << utf8(built.error.text());
  CPaintManagerUI& m = *built.manager;
  EXPECT_EQ(640, m.getInitSize().cx);
  EXPECT_EQ(440, m.getInitSize().cy);
  EXPECT_EQ(39, m.getCaptionRect().bottom);
  EXPECT_EQ(4, m.getRoundCorner().cx);
  EXPECT_EQ(320, m.getMinInfo().cx);
  EXPECT_EQ(900, m.getMaxInfo().cy);
  EXPECT_EQ(0xFF101010u, m.getDefaultTextColor());
  EXPECT_TRUE(m.fonts().has(1) && m.fonts().has(2) && !m.fonts().has(3));
  // Asking for id -1 returns the font marked default='true', which is font 1 here.
  EXPECT_EQ(m.fonts().get(1), m.fonts().get(-1));  // the default font
  EXPECT_NE(m.fonts().get(1), m.fonts().get(2));

  auto* root = static_cast<CVerticalLayoutUI*>(built.find(L"root"));
  EXPECT_EQ(2, root->getInset().top);
  EXPECT_EQ(5, root->getChildPadding());
  EXPECT_FALSE(root->isMouseChildEnabled());
  EXPECT_EQ(0xFFFFFFFFu, root->getBkColor());

  auto* b = static_cast<CButtonUI*>(built.find(L"b"));
  EXPECT_EQ(L"a&b <c>", b->getText());
  EXPECT_EQ(L"tip", b->getToolTip());
  EXPECT_EQ(L"930,650", b->getUserData());
  // tag='13107300' is read as a 32-bit integer, and 13107300 is 0x00C80064 in hex.
  EXPECT_EQ(0x00C80064, b->getTag());
  // The Button default gives height 30, textcolor and font 2; b's own height 36 wins, while the
  // attributes it leaves out come from the default, and "plain" gets all of them.
  EXPECT_EQ(36, b->getFixedHeight());  // its own height over the class default
  EXPECT_EQ(0xFF00AFFFu, b->getTextColor());  // the class default
  EXPECT_EQ(2, b->getFont());
  EXPECT_EQ(0xFFFF0000u, b->getHotTextColor());
  // align, valign and endellipsis each add a flag, and DT_SINGLELINE is present although no
  // attribute asks for it.
  EXPECT_EQ(static_cast<UINT>(DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS), b->getTextStyle());
  EXPECT_EQ(2, b->getTextPadding().left);
  EXPECT_TRUE(b->isShowHtml());
  EXPECT_EQ(10, b->getMinWidth());
  EXPECT_EQ(90, b->getMaxWidth());
  EXPECT_EQ(1, b->getPadding().left);
  EXPECT_EQ(1, b->getBorderSize());
  EXPECT_EQ(30, static_cast<CButtonUI*>(built.find(L"plain"))->getFixedHeight());

  auto* o = static_cast<COptionUI*>(built.find(L"o"));
  EXPECT_EQ(L"g", o->getGroup());
  EXPECT_TRUE(o->isSelected());
  EXPECT_EQ(0xFF239816u, o->getSelectedTextColor());

  auto* e = static_cast<CEditUI*>(built.find(L"e"));
  EXPECT_TRUE(e->isPasswordMode());
  EXPECT_EQ(20, e->getMaxChars());
  // tipvalue is stored as written: the %{3} reference is not resolved by the builder.
  EXPECT_EQ(L"%{3}", e->getPlaceholder());
  EXPECT_FALSE(e->isEnabled());

  CControlUI* f = built.find(L"f");
  EXPECT_TRUE(f->isFloat());
  EXPECT_EQ(570, f->getFloatPos().left);
  EXPECT_EQ(22, f->getFixedWidth());
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(f->isMouseEnabled());

  // selectedid chooses the tab's current page by index.
  EXPECT_EQ(1, static_cast<CTabLayoutUI*>(built.find(L"t"))->getCurSel());
  auto* list = static_cast<CListUI*>(built.find(L"list"));
  EXPECT_EQ(1, list->getItemFont());
  EXPECT_EQ(0xFFCCCCCCu, list->getItemSelectedBkColor());
  EXPECT_FALSE(list->getHeader()->isVisible());
  auto* p = static_cast<CProgressUI*>(built.find(L"p"));
  EXPECT_EQ(200, p->getMaxValue());
  EXPECT_EQ(150, p->getValue());
  EXPECT_NE(nullptr, built.find(L"x")->getInterface(L"ActiveX"));
}

// What a skin that cannot be built reports: the file, the line and column, and what.
TEST(DialogBuilder, SkinThatCannotBeBuiltSaysWhereAndBuildsNothing) {
  kittest::useSkinArchive({{"there.png", kittest::encodeImage(2, 2, [](int, int) { return 0xFF000000; })}});
  const struct {
    const char* label;
    std::string xml;
    const wchar_t* error;
  } cases[] = {
      {"malformed_xml", "<Window size='1,1'>\n  <Label name='a'>\n</Window>", L"test.xml(3,3): "},
      {"missing_image",
       "<Window size='1,1'>\n<VerticalLayout>\n  <Button normalimage='file=\"gone.png\"'/></VerticalLayout></Window>",
       L"test.xml(3,3): <Button>: image file \"gone.png\" is not in the skin"},
      {"unknown_font", "<Window size='1,1'><Font id='1' name='Arial'/>\n<Label font='9'/></Window>",
       L"test.xml(2,1): <Label>: unknown font id 9"},
      {"bad_value", "<Window size='1,1'>\n\n <Label width='wide'/></Window>",
       L"test.xml(3,2): <Label>: bad value \"wide\" for width"},
      {"bad_color", "<Window size='1,1'><Label textcolor='red'/></Window>",
       L"test.xml(1,20): <Label>: bad value \"red\" for textcolor"},
      {"bad_window_size", "<Window size='big'><Label/></Window>", L"test.xml(1,1): <Window>: bad value"},
      {"children_under_label", "<Window size='1,1'><Label><Button/></Label></Window>",
       L"test.xml(1,27): <Button>: Label holds no controls"},
      {"two_roots", "<Window size='1,1'><Label/><Label/></Window>",
       L"test.xml(1,28): <Label>: a window holds one root control"},
      {"no_control", "<Window size='1,1'><Font id='1' name='Arial'/></Window>",
       L"test.xml(1,1): <Window>: the window holds no control"},
      {"font_without_id", "<Window size='1,1'><Font name='Arial'/><Label/></Window>",
       L"test.xml(1,20): <Font>: a font needs an id and a name"},
      {"unknown_root", "<Font id='1'/>", L"test.xml(1,1): <Font>: no control of a known class"},
      {"empty", "", L"test.xml(1,1): "},
  };
  for (const auto& c : cases) {
    kittest::BuiltSkin built = buildWithoutWindow(c.xml);
    EXPECT_FALSE(built.ok()) << c.label;
    std::wstring text = built.error.text();
    // Only the prefix is compared, so malformed_xml and empty check the position alone and not the
    // parser's wording.
    EXPECT_EQ(0u, text.find(c.error)) << c.label << ": " << utf8(text);
  }
}

// The program's callback is asked first for every class: it adds classes and may put a
// subclass in the place of one of the kit's.
TEST(DialogBuilder, CallbackMakesCustomControlsAndSubclasses) {
  // ProgramButton takes the place of the kit's Button, and Icon exists only through the callback;
  // its getClass gives the name describeTree prints.
  struct ProgramButton : CButtonUI {};
  struct Icon : CControlUI {
    const wchar_t* getClass() const override { return L"Icon"; }
  };
  // Records every class name it is asked about, in document order; returning nullptr lets the
  // builder fall back to its own classes.
  struct Callback : IDialogBuilderCallback {
    std::vector<std::wstring> asked;
    CControlUI* createCustomControl(const std::wstring& name) override {
      asked.push_back(name);
      if (name == L"Icon") return new Icon;
      if (name == L"Button") return new ProgramButton;
      return nullptr;
    }
  } callback;
  kittest::BuiltSkin built = buildWithoutWindow(
      "<Window size='10,10'><HorizontalLayout><Icon name='i'/><Button name='b' text='x'/>"
      "<TileItem name='t'/></HorizontalLayout></Window>",
      &callback);
  ASSERT_TRUE(built.ok()) << utf8(built.error.text());
  // TileItem is known to neither the callback nor the kit, so it is left out of the tree.
  EXPECT_EQ(L"HorizontalLayout()[Icon(i),Button(b)]", describeTree(built.manager->getRoot()));
  EXPECT_NE(nullptr, dynamic_cast<ProgramButton*>(built.find(L"b")));
  // The substituted object still receives the element's attributes, as the text shows.
  EXPECT_EQ(L"x", built.find(L"b")->getText());
  // The callback is asked even for kit classes such as HorizontalLayout and Button, before the
  // builder uses its own.
  EXPECT_EQ((std::vector<std::wstring>{L"HorizontalLayout", L"Icon", L"Button", L"TileItem"}), callback.asked);
}

// Lookups: the first control of a name in tree order (parents before children, earlier
// siblings first); under a container only its own; none when there is none.
TEST(DialogBuilder, LookupByNameFindsFirstInTreeOrderOrNone) {
  kittest::BuiltSkin built = buildWithoutWindow(
      "<Window size='10,10'><TabLayout name='tabs'>"
      "<VerticalLayout name='one'><Button name='closebtn' userdata='1'/><Label name='same' userdata='deep'/></VerticalLayout>"
      "<VerticalLayout name='two' visible='false'><Button name='closebtn' userdata='2'/></VerticalLayout>"
      "</TabLayout></Window>");
  ASSERT_TRUE(built.ok());
  // Both buttons share a name; the search goes parents first and earlier siblings first, so page
  // one's button is found even though page two is hidden.
  EXPECT_EQ(L"1", built.find(L"closebtn")->getUserData());
  CControlUI* two = built.find(L"two");
  EXPECT_EQ(L"2", built.manager->findSubControl(two, L"closebtn")->getUserData());
  // A search under a container covers only its own children, so the label under page one is not
  // found from page two.
  EXPECT_EQ(nullptr, built.manager->findSubControl(two, L"same"));
  EXPECT_EQ(nullptr, built.find(L"missing"));
  // A null container gives no result instead of a search of the whole tree.
  EXPECT_EQ(nullptr, built.manager->findSubControl(nullptr, L"closebtn"));
}

TEST(DialogBuilder, TheClientSkinBuilds) {
  // The skin's images are checked against the archive the client carries.
  static std::string archiveBytes;
  archiveBytes = support::readBytes(base::utf8ToUtf16(DRELK_SKIN_ZIP));
  ASSERT_TRUE(windowkit::setResourceArchive(archiveBytes.data(), archiveBytes.size()));
  kittest::BuiltSkin built = buildWithoutWindow(support::readBytes(DRELK_SOURCE_DIR L"/resources/skin/View.xml"));
  ASSERT_TRUE(built.ok()) << utf8(built.error.text());
  // Controls the window looks up by name, including the pages named with '@', must all exist in
  // the built skin.
  for (const wchar_t* name : {L"@glb_tablayout", L"@loading", L"@login", L"@workspace", L"edit_pw", L"list_servers",
                              L"lh_load", L"line_9", L"page_show", L"web_frame"})
    EXPECT_NE(nullptr, built.find(name)) << utf8(name);
  // The server list's header has five items.
  EXPECT_EQ(5, static_cast<CListUI*>(built.find(L"list_servers"))->getHeader()->getCount());
}

}  // namespace
