/*
 * Tests readRootElement and parseSizeAttribute. The readRootElement cases form a parameterized
 * table in which each RootCase gives the input, the expected result, and the expected name and
 * attributes. The generator lambda names each case by its label, and PrintTo uses the label in
 * failure output. On failure, readRootElement must leave head.name empty and parseSizeAttribute
 * must leave cx unwritten.
 */
#include "windowkit/portable/SkinXml.h"

#include <gtest/gtest.h>

namespace {

// One row of the table; name and attributes are only checked when ok is true.
struct RootCase {
  const char* label;
  std::string text;
  bool ok;
  const char* name;
  // Attributes are kept in source order, because vector equality at the comparison is
  // order-sensitive.
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Cases print as their names in test lists.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.label; }

class ReadRootElement : public ::testing::TestWithParam<RootCase> {};

TEST_P(ReadRootElement, ReadsFirstStartTag) {
  const RootCase& c = GetParam();
  windowkit::XmlElementHead head;
  // ASSERT stops the case on a wrong result, so the name and attribute checks only run when
  // success matched.
  ASSERT_EQ(c.ok, windowkit::readRootElement(c.text, head));
  if (!c.ok) {
    EXPECT_TRUE(head.name.empty());
    return;
  }
  EXPECT_EQ(c.name, head.name);
  EXPECT_EQ(c.attributes, head.attributes);
}

// The table covers several behaviours. Parsing stops at the first start tag, so the trailing Font
// is ignored. A BOM, a comment holding tag-like text and a DOCTYPE are all skipped. The five
// standard entities are decoded once, so &amp;lt; becomes &lt;, while an unknown entity stays
// verbatim and UTF-8 bytes pass through. Whitespace around the equals sign is allowed. The table
// also lists the inputs that must be rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRootElement,
    ::testing::Values(
        RootCase{"skin_head",
                 "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
                 "<Window size=\"600,200\" caption=\"0,0,0,39\" roundcorner=\"4,4\">\r\n<Font/>",
                 true, "Window",
                 {{"size", "600,200"}, {"caption", "0,0,0,39"}, {"roundcorner", "4,4"}}},
        RootCase{"bom_comment_doctype",
                 "\xEF\xBB\xBF<!-- a <Fake> comment --><!DOCTYPE skin><Window size='1,2'/>", true,
                 "Window", {{"size", "1,2"}}},
        RootCase{"entities",
                 "<Window text=\"a&amp;b &lt;c&gt; &quot;&apos; &amp;lt; &bogus; \xE4\xB8\xAD\">", true,
                 "Window", {{"text", "a&b <c> \"' &lt; &bogus; \xE4\xB8\xAD"}}},
        RootCase{"spaces_around_equals", "<Window  size = \"3,4\"\n>", true, "Window",
                 {{"size", "3,4"}}},
        RootCase{"no_attributes", "<Window>", true, "Window", {}},
        RootCase{"empty", "", false, "", {}},
        RootCase{"text_only", "hello", false, "", {}},
        RootCase{"declaration_only", "<?xml version=\"1.0\"?>", false, "", {}},
        RootCase{"unterminated_comment", "<!-- <Window>", false, "", {}},
        RootCase{"unquoted_value", "<Window size=600,200>", false, "", {}},
        RootCase{"unterminated_value", "<Window size=\"600,200>", false, "", {}},
        RootCase{"unterminated_tag", "<Window size=\"600,200\"", false, "", {}},
        RootCase{"attributes_run_together", "<Window a=\"1\"b=\"2\">", false, "", {}},
        RootCase{"no_name", "< size=\"1,2\">", false, "", {}}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.label); });

// A valid size is exactly two non-negative decimal numbers separated by a comma, with spaces
// allowed around each. Values too large for the type are rejected.
TEST(ParseSizeAttribute, AcceptsOnlyTwoNumbers) {
  const struct {
    const char* text;
    bool ok;
    int cx;
    int cy;
  } cases[] = {
      {"600,200", true, 600, 200}, {" 640 , 440 ", true, 640, 440}, {"0,0", true, 0, 0},
      {"600", false, 0, 0},        {"600,", false, 0, 0},            {",200", false, 0, 0},
      {"600,200,1", false, 0, 0},  {"-1,200", false, 0, 0},         {"a,b", false, 0, 0},
      {"", false, 0, 0},           {"99999999999,1", false, 0, 0},   {"600;200", false, 0, 0},
  };
  for (const auto& c : cases) {
    // The -7 sentinel shows that a failed parse leaves the outputs unwritten, though only cx is
    // checked.
    int cx = -7;
    int cy = -7;
    EXPECT_EQ(c.ok, windowkit::parseSizeAttribute(c.text, cx, cy)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.cx, cx) << c.text;
      EXPECT_EQ(c.cy, cy) << c.text;
    } else {
      EXPECT_EQ(-7, cx) << c.text;
    }
  }
}

}  // namespace
