#pragma once
// One command-line argument written so that CommandLineToArgvW and the C runtime read it
// back whole: in double quotes, a quote inside escaped, and backslashes doubled where
// they stand before a quote or before the closing quote (elsewhere they stay as written).
#include <string>
#include <string_view>

namespace base {

// Always in quotes.
std::wstring quoteArgument(std::wstring_view argument);
// As written when it is not empty and holds no blank, tab, line end or quote; else quoted.
std::wstring quoteArgumentIfNeeded(std::wstring_view argument);

}  // namespace base
