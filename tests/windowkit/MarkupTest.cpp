/*
 * Checks parseMarkup, which turns marked-up text into a flat sequence of runs (styled text, images
 * and line breaks), and escapeMarkup, whose output parses back to one unstyled run of the original
 * characters. The describe helper flattens the runs into one string, so each case compares in a
 * single expectation.
 */
#include "windowkit/portable/Markup.h"

#include <gtest/gtest.h>

namespace {

using windowkit::MarkupRun;

// The runs as text: "T[b i f2 c#239816]name" for text, "I[file]" for an image, "N" for a break.
std::wstring describe(const std::vector<MarkupRun>& runs) {
  std::wstring out;
  for (const MarkupRun& run : runs) {
    if (!out.empty()) out += L" | ";
    if (run.kind == MarkupRun::Kind::LINE_BREAK) {
      out += L"N";
      continue;
    }
    if (run.kind == MarkupRun::Kind::IMAGE) {
      out += L"I[" + run.text + L"]";
      continue;
    }
    std::wstring style;
    if (run.bold) style += L"b ";
    if (run.italic) style += L"i ";
    if (run.font >= 0) style += L"f" + std::to_wstring(run.font) + L" ";
    if (run.color) {
      wchar_t hex[16];
      // The cases expect colours stored without an alpha byte, so #afff reads as 00afff and
      // #FF00AFFF drops its leading FF.
      swprintf(hex, 16, L"c#%06x ", *run.color);
      style += hex;
    }
    // Drops the space after the last style word, so an unstyled run prints as T[].
    if (!style.empty()) style.pop_back();
    out += L"T[" + style + L"]" + run.text;
  }
  return out;
}

// Worked: a nested <f 2> returns to font 1 when it closes. A closer without an opener is dropped,
// so <f>no font</f> keeps the bad <f> as text but loses </f>. A colour that is not # hex stays
// literal, and only known entities decode, so &#37;{3} becomes plain %{3} while &bogus; stays.
TEST(Markup, TagsOfTheSkinAndTheRows) {
  const struct {
    const wchar_t* text;
    const wchar_t* runs;
  } cases[] = {
      {L"plain", L"T[]plain"},
      {L"<i page_i1.png><n>线路列表", L"I[page_i1.png] | N | T[]线路列表"},
      {L"<i cn.png>", L"I[cn.png]"},
      {L"<f 2><b><i>HK 1</i></b></f>", L"T[b i f2]HK 1"},
      {L"<c #239816><b>12ms</b></c>", L"T[b c#239816]12ms"},
      {L"<c #afff>x</c>y", L"T[c#00afff]x | T[]y"},
      {L"<c #FF00AFFF>x</c>", L"T[c#00afff]x"},
      {L"a<b>b</b>c", L"T[]a | T[b]b | T[]c"},
      {L"</b></i></f></c>stray closers", L"T[]stray closers"},
      {L"<f 1>a<f 2>b</f>c</f>", L"T[f1]a | T[f2]b | T[f1]c"},
      {L"1 < 2 > 0", L"T[]1 < 2 > 0"},
      {L"<x>unknown</x>", L"T[]<x>unknown</x>"},
      {L"<f>no font</f>", L"T[]<f>no font"},
      {L"<c red>x", L"T[]<c red>x"},
      {L"&lt;b&gt; &amp; &#37;{3} &bogus;", L"T[]<b> & %{3} &bogus;"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.runs, describe(windowkit::parseMarkup(c.text))) << c.text;
}

TEST(Markup, EscapedOutsideTextDrawsExactlyItsCharacters) {
  for (const wchar_t* outside : {L"<b>bold</b>", L"<i evil.png>", L"a & b", L"%{3} token", L"&lt;", L"<n>",
                                 L"<c #ff0000>red", L"普通文字"}) {
    std::wstring escaped = windowkit::escapeMarkup(outside);
    EXPECT_EQ(std::wstring::npos, escaped.find(L'<')) << outside;
    EXPECT_EQ(std::wstring::npos, escaped.find(L"%{")) << outside;
    std::vector<MarkupRun> runs = windowkit::parseMarkup(escaped);
    ASSERT_EQ(1u, runs.size()) << outside;
    EXPECT_EQ(MarkupRun::Kind::TEXT, runs[0].kind);
    EXPECT_EQ(outside, runs[0].text);
    EXPECT_FALSE(runs[0].bold || runs[0].italic || runs[0].color || runs[0].font >= 0);
  }
  // Inside markup of the program's own, escaped text keeps the program's style only.
  std::vector<MarkupRun> runs = windowkit::parseMarkup(L"<b>" + windowkit::escapeMarkup(L"</b><i x.png>") + L"</b>");
  ASSERT_EQ(1u, runs.size());
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(L"</b><i x.png>", runs[0].text);
}

}  // namespace
