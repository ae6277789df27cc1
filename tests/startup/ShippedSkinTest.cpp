// The skin the client carries: the pages with their sizes, every control the window looks
// up with its class and place, the images that the skin, the language files and the line
// rows name, and fonts that draw Chinese here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "tests/startup/ClientResources.h"
#include "tests/support/AsciiText.h"
#include "testtools/localservice/ServiceData.h"
#include "windowkit/SkinArchive.h"

namespace {

// One element of the skin: its class, attributes (entities decoded) and children.
struct Element {
  // Tag name as written in the skin, such as "Window", "Button" or "Font"; the document root made
  // by readTree leaves it empty.
  std::string kind;
  // Keyed by attribute name, so a repeated attribute in one tag keeps only its last value.
  std::map<std::string, std::string> attributes;
  // Children in the order their tags appear; each child is owned here, so deleting the root frees
  // the whole tree.
  std::vector<std::unique_ptr<Element>> children;
  // Non-owning back pointer that readTree follows to close a tag; null only for the document root.
  Element* parent = nullptr;

  // An absent attribute comes back as an empty string, so tests cannot tell absent from empty this
  // way; use has() for that.
  std::string attribute(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
  }
  bool has(const std::string& name) const { return attributes.count(name) != 0; }
};

// Decodes each entity in turn, with "&amp;" last, so a value is decoded only once: "&amp;lt;"
// holds no "&lt;" when that pass runs and ends as "&lt;", not "<".
std::string decodeEntities(std::string text) {
  static const std::pair<const char*, const char*> ENTITIES[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  // Each pass rescans from the start for one entity; the table order fixes the result.
  for (const auto& entity : ENTITIES) {
    // After a replacement the search resumes one past its start, so the "&" that "&amp;" leaves
    // behind is never taken as the start of a new entity ("&amp;amp;" gives "&amp;").
    for (size_t at = text.find(entity.first); at != std::string::npos;
         at = text.find(entity.first, at + 1))
      text.replace(at, strlen(entity.first), entity.second);
  }
  // Text without entities is returned as given.
  return text;
}

// The element tree of the skin's text: start, end and empty tags in order (the skin
// escapes "<" and ">" inside its values, and holds no text between tags).
std::unique_ptr<Element> readTree(const std::string& xml) {
  // An unnamed root stands above the skin's top element, so the tags need not share one parent for
  // the walk to work.
  auto document = std::make_unique<Element>();
  // The innermost tag still open; start tags push onto it and end tags pop back to its parent.
  Element* open = document.get();
  // Groups: 1 is "/" for an end tag, 2 the name, 3 the attribute run, 4 "/" for an empty tag. Tag
  // names are letters only, so "<?xml" and "<!--" never match and are skipped along with any text
  // between tags.
  static const std::regex TAG(R"(<(/?)([A-Za-z]+)((?:\s+[A-Za-z]+\s*=\s*"[^"]*")*)\s*(/?)>)");
  // Values run to the next double quote, which is why a quote inside a value has to be escaped in
  // the skin.
  static const std::regex ATTRIBUTE(R"(([A-Za-z]+)\s*=\s*"([^"]*)\")");
  for (std::sregex_iterator tag(xml.begin(), xml.end(), TAG), end; tag != end; ++tag) {
    const std::smatch& m = *tag;
    // An end tag must close the tag that is open. The root's kind is empty and never equals a
    // matched name, so a stray end tag at top level fails here before open->parent could be null.
    if (m[1].length()) {
      if (open->kind != m[2].str()) return nullptr;
      open = open->parent;
      continue;
    }
    auto element = std::make_unique<Element>();
    element->kind = m[2].str();
    element->parent = open;
    std::string attributes = m[3].str();
    // The attribute run is copied into its own string first because the iterator must walk a
    // string that outlives it, not the temporary that m[3].str() returns.
    for (std::sregex_iterator a(attributes.begin(), attributes.end(), ATTRIBUTE); a != end; ++a)
      element->attributes[(*a)[1].str()] = decodeEntities((*a)[2].str());
    Element* added = element.get();
    open->children.push_back(std::move(element));
    // Only a start tag without "/" becomes the open element; an empty tag is added as a leaf.
    if (!m[4].length()) open = added;
  }
  // Any tag still open at the end means the tags do not nest, which is reported the same way as a
  // mismatched end tag: null.
  return open == document.get() ? std::move(document) : nullptr;
}

// The first element named `name` below `root`, depth first.
const Element* find(const Element* root, const std::string& name) {
  // A null root yields null, so chained lookups such as find(place(...), ...) need no check
  // between steps.
  if (!root) return nullptr;
  for (const auto& child : root->children) {
    // The root itself is never compared, only its descendants, in pre-order: a child is checked
    // before its own subtree, and earlier siblings' subtrees before later siblings.
    if (child->attribute("name") == name) return child.get();
    if (const Element* below = find(child.get(), name)) return below;
  }
  return nullptr;
}

// Appends every descendant of root in pre-order, leaving out root itself; out is added to, not
// cleared.
void collect(const Element& root, std::vector<const Element*>& out) {
  for (const auto& child : root.children) {
    out.push_back(child.get());
    collect(*child, out);
  }
}

// One tree, archive and resource loader are shared by all tests of the suite. They are built once
// in SetUpTestSuite and freed in TearDownTestSuite, and the tests only read them.
class ShippedSkin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    client_ = new startup::ClientResources;
    // The skin archive is opened from the loaded client resources, so load() has to succeed before
    // openZip can be used.
    ASSERT_TRUE(client_->load());
    ASSERT_TRUE(client_->openZip(IDR_SKIN_ZIP, skin_));
    std::string xml;
    ASSERT_TRUE(skin_.readFile("view.xml", xml));
    // The tree is released into a raw static so that it outlives this call; TearDownTestSuite
    // deletes it.
    tree_ = readTree(xml).release();
    ASSERT_NE(nullptr, tree_) << "the skin's tags do not nest";
    // Exactly one top-level element, the Window, which window() returns.
    ASSERT_EQ(1u, tree_->children.size());
  }
  // Frees in reverse order of setup: tree, then archive, then the loader it came from.
  static void TearDownTestSuite() {
    delete tree_;
    skin_.close();
    delete client_;
  }

  static const Element& window() { return *tree_->children.front(); }
  // A page container, a panel or tab under it: "@login", "@login/login_wait", "@workspace/switch#1".
  static const Element* place(const std::string& path) {
    // Every path starts at the Window element, and each step searches only below the element the
    // last step reached.
    const Element* at = &window();
    size_t from = 0;
    // The loop also stops early once a step finds nothing, and then returns null.
    while (at && from <= path.size()) {
      size_t slash = path.find('/', from);
      std::string step = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
      size_t hash = step.find('#');
      // The part before "#" is looked up as a name anywhere below, not only among the direct
      // children; for "@workspace/switch#1", "@workspace" is found under the Window, then "switch"
      // under it.
      at = find(at, step.substr(0, hash));
      if (at && hash != std::string::npos) {
        // The number after "#" picks a direct child by position, counting from 0, so "switch#1" is
        // the second page of the switch TabLayout. A number past the last child yields null; a
        // non-numeric one makes stoul throw.
        size_t tab = std::stoul(step.substr(hash + 1));
        at = tab < at->children.size() ? at->children[tab].get() : nullptr;
      }
      // The last step has no slash after it, and its result is the answer.
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    return at;
  }

  static startup::ClientResources* client_;
  static windowkit::SkinArchive skin_;
  static Element* tree_;
};

startup::ClientResources* ShippedSkin::client_ = nullptr;
windowkit::SkinArchive ShippedSkin::skin_;
Element* ShippedSkin::tree_ = nullptr;

// The window's pages are the TabLayout's children in order, each carrying its client size as
// "width,height" in userdata.
TEST_F(ShippedSkin, WindowHoldsThreePagesWithTheirClientSizes) {
  EXPECT_EQ("Window", window().kind);
  EXPECT_EQ("600,200", window().attribute("size"));
  EXPECT_EQ("0,0,0,39", window().attribute("caption"));
  EXPECT_EQ("4,4", window().attribute("roundcorner"));
  const Element* tabs = find(&window(), "@glb_tablayout");
  ASSERT_NE(nullptr, tabs);
  EXPECT_EQ("TabLayout", tabs->kind);
  EXPECT_EQ(&window(), tabs->parent);
  const char* const PAGES[][2] = {{"@loading", "600,200"}, {"@login", "640,440"}, {"@workspace", "930,650"}};
  ASSERT_EQ(3u, tabs->children.size());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(PAGES[i][0], tabs->children[i]->attribute("name")) << "tab " << i;
    EXPECT_EQ(PAGES[i][1], tabs->children[i]->attribute("userdata")) << PAGES[i][0];
  }
}

// One expected control: the path to search under (see place), its tag name, its name attribute
// (null means a numbered line_N), and attribute values it must carry.
struct Lookup {
  const char* place;
  const char* kind;
  const char* name;
  std::vector<std::pair<const char*, const char*>> attributes;
};

TEST_F(ShippedSkin, ControlsTheWindowLooksUpStandInTheirPlacesWithTheirClasses) {
  const std::pair<const char*, const char*> HIDDEN = {"visible", "false"};
  std::vector<Lookup> lookups = {
      {"@loading", "Button", "closebtn", {}},
      {"@loading", "Label", "status", {{"align", "center"}}},
      {"@login", "VerticalLayout", "login_info", {}},
      {"@login", "VerticalLayout", "login_wait", {HIDDEN}},
      {"@login/login_info", "Button", "closebtn", {}},
      {"@login/login_info", "Button", "btnmenu", {}},
      {"@login/login_info", "Edit", "edit_un", {}},
      {"@login/login_info", "Edit", "edit_pw", {}},
      {"@login/login_info", "Option", "opt_rpw", {{"selected", "true"}}},
      {"@login/login_info", "Button", "btn_fpw", {}},
      {"@login/login_info", "Button", "btn_login", {}},
      {"@login/login_info", "Button", "btn_regist", {}},
      {"@login/login_info", "Button", "btn_tryout", {}},
      {"@login/login_info", "Button", "Btn_service", {}},
      {"@login/login_wait", "Button", "closebtn", {}},
      {"@login/login_wait", "Label", "lab_loginstatus", {}},
      {"@login/login_wait", "Button", "btn_cancel_login", {}},
      {"@workspace", "UserConfig", "ui_config", {{"userconfig", "0"}}},
      {"@workspace", "Button", "closebtn", {}},
      {"@workspace", "Button", "minbtn", {}},
      {"@workspace", "Option", "Btn_svrList", {{"group", "nav"}, {"selected", "true"}}},
      {"@workspace", "Button", "Btn_buy", {{"group", "nav"}}},
      {"@workspace", "Button", "Btn_user_center", {{"group", "nav"}}},
      {"@workspace", "Button", "Btn_lianxi", {{"group", "nav"}}},
      {"@workspace", "Button", "Btn_service", {{"group", "nav"}}},
      {"@workspace", "Option", "Btn_game_mode", {HIDDEN}},
      {"@workspace", "Button", "Btn_app", {}},
      {"@workspace", "Label", "lbl_name", {}},
      {"@workspace", "Label", "lab_name", {}},
      {"@workspace", "Label", "lbl_day", {}},
      {"@workspace", "Label", "lab_day", {}},
      {"@workspace", "Button", "Btn_binding", {}},
      {"@workspace", "Button", "Btn_chongzhi", {}},
      {"@workspace", "Button", "Btn_lingqu", {}},
      {"@workspace", "TabLayout", "switch", {}},
      {"@workspace/switch#0", "Label", "con_type", {}},
      {"@workspace/switch#0", "Option", "Opt_ss", {{"group", "xieyi"}, {"selected", "true"}}},
      {"@workspace/switch#0", "Option", "Opt_ikev2", {{"group", "xieyi"}}},
      {"@workspace/switch#0", "Option", "Opt_pptp", {{"group", "xieyi"}}},
      {"@workspace/switch#0", "Label", "acc_type", {}},
      {"@workspace/switch#0", "Option", "Opt_part", {{"group", "moshi"}, {"selected", "true"}}},
      {"@workspace/switch#0", "Option", "Opt_all", {{"group", "moshi"}}},
      {"@workspace/switch#0", "Button", "Btn_lianjie", {}},
      {"@workspace/switch#0", "Button", "Btn_duankai", {}},
      {"@workspace/switch#0", "Text", "lab_area", {}},
      {"@workspace/switch#0", "List", "list_servers", {}},
      {"@workspace/switch#0/list_servers", "ListHeader", "domain", {}},
      {"@workspace/switch#0", "ActiveX", "page_show",
       {{"clsid", "{8856F961-340A-11D0-A96B-00C04FD705A2}"}, {"delaycreate", "false"}}},
      {"@workspace/switch#0", "Text", "lab_status", {}},
      {"@workspace/switch#0", "Text", "lab_isp", {}},
      {"@workspace/switch#0", "Text", "lab_accline", {}},
      {"@workspace/switch#1", "ActiveX", "web_frame", {{"clsid", "{8856F961-340A-11D0-A96B-00C04FD705A2}"}}},
  };
  // Ten hidden area options of group "country", named line_0 to line_9 by the counter below in the
  // order they were added.
  for (int i = 0; i < 10; ++i)
    lookups.push_back({"@workspace/switch#0", "Option", nullptr, {{"group", "country"}, HIDDEN}});
  int line = 0;
  for (Lookup& lookup : lookups) {
    // The counter grows only for unnamed lookups, so named ones leave the numbering alone.
    std::string name = lookup.name ? lookup.name : "line_" + std::to_string(line++);
    const Element* where = place(lookup.place);
    // ASSERT stops the test at the first missing place, so later lookups are not tried under a
    // null place.
    ASSERT_NE(nullptr, where) << lookup.place;
    const Element* control = find(where, name);
    ASSERT_NE(nullptr, control) << name << " under " << lookup.place;
    EXPECT_EQ(lookup.kind, control->kind) << name;
    // Only the listed attributes are checked; any others the control carries are ignored.
    for (const auto& a : lookup.attributes) EXPECT_EQ(a.second, control->attribute(a.first)) << name << " " << a.first;
  }
  // The "switch" lookup above has already asserted that this control exists, so tabs is not null
  // by the time it is used here.
  const Element* tabs = place("@workspace/switch");
  EXPECT_EQ(3u, tabs->children.size()) << "line list, web pages and a third page";
}

// Each name is searched under the whole window, so it must not appear on any page at any depth.
TEST_F(ShippedSkin, OptionalControlsAreLeftOut) {
  for (const char* name : {"web_logo", "lbl_head", "lab_name_tryout", "ico_tmico", "lab_day_timeout",
                           "Btn_mobile_lines", "Btn_help", "Btn_daohang", "Btn_huanqiu", "Btn_lingqu_big",
                           "Btn_user_center_min"})
    EXPECT_EQ(nullptr, find(&window(), name)) << name;
}

TEST_F(ShippedSkin, LineListCarriesRowStylesAndColumnWidths) {
  // find searches depth first, so list_servers is reached inside switch#0 without naming the tab.
  const Element* list = place("@workspace/list_servers");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("iconts:CFF000000;linets:CFF00AFFF;descts:CFF000000;delayts:CFF00AFFF;loadts:CFF000000;"
            "selts:CFF239816;loadprog:1",
            list->attribute("userdata"));
  const Element* header = find(list, "domain");
  ASSERT_NE(nullptr, header);
  // Header columns, in order, with their widths.
  const char* const COLUMNS[][2] = {
      {"lh_icon", "38"}, {"lh_line", "110"}, {"lh_desc", "270"}, {"lh_delay", "90"}, {"lh_load", "110"}};
  ASSERT_EQ(5u, header->children.size());
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ("ListHeaderItem", header->children[i]->kind);
    EXPECT_EQ(COLUMNS[i][0], header->children[i]->attribute("name"));
    EXPECT_EQ(COLUMNS[i][1], header->children[i]->attribute("width")) << COLUMNS[i][0];
  }
}

// Their language texts put an icon before the words ("<i page_i1.png><n>线路列表").
TEST_F(ShippedSkin, ButtonsWhoseTextsCarryIconsShowMarkup) {
  for (const char* name : {"Btn_svrList", "Btn_buy", "Btn_user_center", "Btn_lianxi", "Btn_app",
                           "Btn_chongzhi", "Btn_lingqu", "Btn_lianjie", "Btn_duankai"}) {
    const Element* control = place("@workspace/" + std::string(name));
    ASSERT_NE(nullptr, control) << name;
    EXPECT_EQ("true", control->attribute("showhtml")) << name;
  }
  // Searching from "@workspace" reaches the workspace's Btn_service and not the one under
  // "@login", which find would meet first from the window.
  EXPECT_EQ("true", place("@workspace/Btn_service")->attribute("showhtml"));
}

// Image names in markup: "<i file>" (a bare "<i>" is italic).
void addMarkupImages(const std::string& text, std::set<std::string>& files) {
  // The space after "i" is required, so a bare "<i>" never matches; the name runs up to the next
  // ">".
  static const std::regex IMAGE(R"(<i ([^>]+)>)");
  for (std::sregex_iterator m(text.begin(), text.end(), IMAGE), end; m != end; ++m) files.insert((*m)[1].str());
}

// The names are gathered into a set first, so a name used in many places is looked up in the
// archive once.
TEST_F(ShippedSkin, EveryImageThatIsNamedIsInTheArchive) {
  std::set<std::string> files;
  std::vector<const Element*> all;
  collect(window(), all);
  static const std::regex FILE_KEY(R"(file='([^']+)')");
  for (const Element* element : all) {
    for (const auto& a : element->attributes) {
      const std::string& value = a.second;
      // Attributes whose name ends in "image" hold either a bare file name or a list such as
      // "file='x.png' ..."; an empty value names nothing and is skipped.
      if (a.first.size() >= 5 && a.first.compare(a.first.size() - 5, 5, "image") == 0 && !value.empty()) {
        std::smatch m;
        // Where a file='...' part is present only that name is kept; otherwise the whole value is
        // taken as the name.
        files.insert(std::regex_search(value, m, FILE_KEY) ? m[1].str() : value);
      }
      // Markup images inside a control's own text are gathered as well.
      if (a.first == "text") addMarkupImages(value, files);
    }
  }
  // The language files' button texts (the shipped ones are CP936; image names are ASCII).
  windowkit::SkinArchive payload;
  // The language files are read from the payload archive, but every image is looked up in the skin
  // archive.
  ASSERT_TRUE(client_->openZip(IDR_PAYLOAD_ZIP, payload));
  for (const char* language : {"lang/zh-cn.ini", "lang/en-us.ini"}) {
    std::string text;
    ASSERT_TRUE(payload.readFile(language, text)) << language;
    addMarkupImages(text, files);
  }
  // Guards against the language files being read without yielding any images, which would let the
  // check pass with fewer names.
  EXPECT_TRUE(files.count("page_i1.png")) << "the language texts were not read";
  // The load bar's bands, and the flag of every area the service lists.
  files.insert("prg_r.png");
  // Each area of the demo service data contributes "<area name>.png".
  for (const localservice::Area& area : localservice::demoData().areas) files.insert(area.name + ".png");
  for (const std::string& file : files) {
    std::string bytes;
    EXPECT_TRUE(skin_.readFile(file, bytes)) << file;
  }
}

// Each font family of the skin is one that the test prefix maps to its Chinese font.
TEST_F(ShippedSkin, FontsAreNumberedOneToEightAndDrawChinese) {
  // Owns the opened key, so it is closed when the test ends, even after a failed EXPECT.
  base::UniqueKey replacements;
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Fonts\\Replacements", 0,
                                         KEY_QUERY_VALUE, &key));
  replacements.reset(key);
  std::set<std::string> ids;
  int defaults = 0;
  // Only direct children of the Window with tag "Font" are checked; fonts nested deeper are not.
  for (const auto& child : window().children) {
    if (child->kind != "Font") continue;
    ids.insert(child->attribute("id"));
    if (child->attribute("default") == "true") ++defaults;
    std::string family = child->attribute("name");
    wchar_t mapped[64] = {};
    // The byte count leaves room for one wide character, so the zeroed last slot still ends the
    // string if the stored value is not terminated.
    DWORD size = sizeof(mapped) - sizeof(wchar_t);
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(replacements.get(), support::wide(family).c_str(), nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(mapped), &size))
        << family;
    EXPECT_STREQ(L"WenQuanYi Micro Hei", mapped) << family;
  }
  // The ids must be exactly "1" to "8": the set would not show a duplicate, but any missing or
  // extra id makes the sets differ.
  EXPECT_EQ((std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}), ids);
  EXPECT_EQ(1, defaults);
}

}  // namespace
