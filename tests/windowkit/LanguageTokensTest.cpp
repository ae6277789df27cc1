/*
 * Checks that resolveLanguageTokens swaps each well-formed %{number} for that id's text in the
 * language table, keeps anything else as literal text, and gives nothing for an id without text or
 * when no table is set. The parameterised cases use a table of two ids built in the test itself,
 * and the results show the tokens take its texts.
 */
#include "windowkit/MultiLanguage.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/windowkit/KitTestSupport.h"

namespace {

struct TokenCase {
  const char* name;
  const wchar_t* text;
  const wchar_t* resolved;
};

const TokenCase TOKEN_CASES[] = {
    {"plain_text", L"no tokens", L"no tokens"},
    {"one_token", L"%{7}", L"seven"},
    {"tokens_among_text", L"a %{7} and %{12}.", L"a seven and twelve."},
    {"id_without_text", L"[%{99}]", L"[]"},
    {"not_a_token", L"%{} %{x} %7 %{7", L"%{} %{x} %7 %{7"},
    {"percent_before_token", L"100%%{7}", L"100%seven"},
};

class LanguageTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LanguageTokens, TokensTakeTheTextsOfTheHandedTable) {
  const kittest::LanguageTable table({{7, L"seven"}, {12, L"twelve"}});
  EXPECT_EQ(windowkit::resolveLanguageTokens(GetParam().text), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageTokens, ::testing::ValuesIn(TOKEN_CASES),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(LanguageTokensWithoutTable, TokensBecomeEmpty) {
  windowkit::setLanguageTable(nullptr);
  EXPECT_EQ(windowkit::resolveLanguageTokens(L"a%{7}b"), L"ab");
}

}  // namespace
