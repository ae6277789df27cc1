/*
 * Tests how VpnException builds its message from a code or a standard exception's text, a source
 * unit name and a line number, and how what() returns that message as narrow text. The fixture
 * clears languageTexts() before and after each test, because the message appends any language text
 * found for the code.
 */
#include "core/VpnException.h"

#include <gtest/gtest.h>

#include <string>

#include "base/CodePage.h"
#include "core/LanguageTexts.h"

using namespace core;

namespace {

class VpnExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { languageTexts().clear(); }
  void TearDown() override { languageTexts().clear(); }
};

TEST_F(VpnExceptionTest, MessageIsTheHeadAloneWithoutALanguageText) {
  const VpnException e(EXC_SKIN_CONTROL, L"VpnView", 440);
  EXPECT_EQ(e.code, 104);
  EXPECT_EQ(e.message, L"@VpnView(line440): ");
  EXPECT_EQ(e.file, L"VpnView");
  EXPECT_EQ(e.line, 440);
  EXPECT_STREQ(e.what(), "@VpnView(line440): ");
}

TEST_F(VpnExceptionTest, MessageAppendsTheCodesLanguageText) {
  // The text is looked up at 0x70000000 plus the code, not at the code itself, so only "bad
  // length" appears.
  languageTexts().setText(0x70000000 + EXC_CIPHER_LENGTH, L"bad length");
  languageTexts().setText(EXC_CIPHER_LENGTH, L"not this one");
  const VpnException e(EXC_CIPHER_LENGTH, L"Net\\Encrypt", 989);
  EXPECT_EQ(e.message, L"@Net\\Encrypt(line989): bad length");
}

TEST_F(VpnExceptionTest, WrapsAStandardExceptionText) {
  const VpnException e("bad allocation", L"Net\\NetProcessor", 910);
  EXPECT_EQ(e.code, EXC_STD);
  EXPECT_EQ(e.message, L"@Net\\NetProcessor(line910): { bad allocation }");
  EXPECT_STREQ(e.what(), "@Net\\NetProcessor(line910): { bad allocation }");
}

TEST_F(VpnExceptionTest, WhatIsTheMessageInTheAnsiCodePageOnEveryCall) {
  languageTexts().setText(0x70000000 + EXC_COM_INIT, L"COM \u00e9chou\u00e9");
  const VpnException e(EXC_COM_INIT, L"main", 85);
  const char* first = e.what();
  EXPECT_EQ(std::string(first), base::utf16ToAnsi(e.message));
  // Repeated calls return the same pointer, so the converted text is stored with the exception
  // instead of being built anew.
  EXPECT_EQ(e.what(), first);
  EXPECT_STREQ(e.what(), first);
}

TEST_F(VpnExceptionTest, CopyKeepsEveryField) {
  const VpnException original("out of range", L"Net\\Encrypt", 1014);
  const VpnException copy(original);
  EXPECT_EQ(copy.code, original.code);
  EXPECT_EQ(copy.message, original.message);
  EXPECT_EQ(copy.file, original.file);
  EXPECT_EQ(copy.line, original.line);
  EXPECT_STREQ(copy.what(), original.what());
  EXPECT_NE(copy.what(), original.what());  // each owns its text
}

TEST_F(VpnExceptionTest, LongUnitIsCutAndCaughtAsStandardException) {
  const std::wstring unit(400, L'u');
  try {
    throw VpnException(EXC_UNKNOWN, unit.c_str(), 1018);
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // The 400-character unit name is cut to 259 characters, and catching by std::exception still
    // gives the same text.
    EXPECT_EQ(what, "@" + std::string(259, 'u') + "(line1018): ");
  }
}

}  // namespace
