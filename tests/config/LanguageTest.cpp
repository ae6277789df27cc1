/*
 * Tests how Language::loadFrom fills the shared languageTexts() table from .ini files. Each test
 * writes its files into the lang subfolder of a temporary folder and loads by name. Files are read
 * as code page 936 unless they start with a UTF-16LE mark, and keys a file lacks fall back to the
 * built-in texts of LANGUAGE_KEYS. Names that are not plain words are refused, and a refused load
 * changes nothing.
 */
#include "core/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/TestFiles.h"
#include "base/portable/Utf8.h"
#include "core/AppState.h"
#include "core/portable/LanguageTable.h"
#include "core/LanguageTexts.h"

using namespace core;
using namespace support;

namespace {

// One row of LANGUAGE_KEYS can carry several ids sharing one text, so each id gets its own map
// entry.
std::map<int, std::wstring> builtInTexts() {
  std::map<int, std::wstring> texts;
  for (const LanguageKey& key : LANGUAGE_KEYS)
    for (int i = 0; i < key.idCount; ++i) texts[key.ids[i]] = key.builtInText;
  return texts;
}

std::wstring sourceFile(const char* relative) {
  // DRELK_SOURCE_DIR and the relative path are joined and slashes become backslashes; a path that
  // starts at the root gets a drive prefix.
  std::wstring path = base::utf8ToUtf16(std::string(DRELK_SOURCE_DIR) + "/" + relative);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path[0] == L'\\' ? L"Z:" + path : path;  // Wine shows the Unix root as drive Z:
}

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    languageTexts().clear();
    // The files go into the lang subfolder, while loadFrom is given the folder above it.
    CreateDirectoryW((work / L"lang").c_str(), nullptr);
  }
  void TearDown() override { languageTexts().clear(); }

  void writeLanguage(const std::wstring& name, const std::string& bytes) {
    ASSERT_TRUE(writeBytes(work / (L"lang\\" + name + L".ini"), bytes));
  }
  void shipLanguage(const wchar_t* name, const char* source) {
    writeLanguage(name, readBytes(sourceFile(source)));
  }
  // Every load goes through the one instance from getInstance, so the name it keeps carries over
  // between loads within a test.
  int load(const std::wstring& name) { return Language::getInstance().loadFrom(work.path(), name); }

  TempFolder work;
};

// The bytes a text editor saves as "Unicode": UTF-16LE after its byte-order mark.
std::string utf16LeWithMark(const std::wstring& text) {
  // 0xFF 0xFE is the little-endian byte-order mark; after it the text follows as raw wchar_t
  // bytes, two per unit on Windows.
  return "\xff\xfe" + std::string(reinterpret_cast<const char*>(text.data()),
                                  text.size() * sizeof(wchar_t));
}

struct IniCase {
  const char* what;
  std::string file;  // code page 936 bytes, unless it starts with a byte-order mark
  int id;
  std::wstring expected;
};

TEST_F(LanguageTest, ReadsKeysByTheProfileRules) {
  const IniCase cases[] = {
      {"section and key without regard to case", "[login]\r\nTIP_UN=ABC\r\n", TEXT_TIP_UN, L"ABC"},
      {"the first of duplicate keys counts", "[LOGIN]\r\ntip_pw=first\r\ntip_pw=second\r\n", TEXT_TIP_PW,
       L"first"},
      {"a missing key gives the built-in text", "[LOGIN]\r\ntip_pw=x\r\n", TEXT_TIP_UN, L"请输入用户名"},
      {"an empty value gives an empty text", "[LOGIN]\r\ntip_un=\r\n", TEXT_TIP_UN, L""},
      {"a key of another section is not read", "[WORK]\r\ntip_un=wrong\r\n", TEXT_TIP_UN, L"请输入用户名"},
      {"a value is cut at 1023 characters", "[WORK]\r\nlh_line=" + std::string(1500, 'x') + "\r\n",
       TEXT_LH_LINE, std::wstring(1023, L'x')},
      {"the file is code page 936", "[LOGIN]\r\nloging=\xb5\xc7\xc2\xbc\xd6\xd0\r\n", TEXT_LOGING,
       L"登录中"},
      {"a UTF-16LE file with its byte-order mark is not read as code page 936",
       utf16LeWithMark(L"[LOGIN]\r\nloging=登录中\r\n"), TEXT_LOGING, L"登录中"},
      {"quotes keep blanks at the ends", "[WORK]\r\nlab_un=\"USERNAME: \"\r\n", TEXT_LAB_UN, L"USERNAME: "},
      {"every id of a row", "[WORK]\r\nbtn_svrlist_on=on\r\n", TEXT_BTN_SVRLIST_SELECTED, L"on"},
      {"every id of a row", "[WORK]\r\nbtn_svrlist_on=on\r\n", TEXT_BTN_SVRLIST_ON, L"on"},
      {"no line end after the last value", "[COMMON]\r\nmb_tip_cap=TIP", TEXT_MB_TIP_CAP, L"TIP"},
      {"LF line ends", "[COMMON]\nmb_err_cap=E\n", TEXT_MB_ERR_CAP, L"E"},
  };
  for (const IniCase& c : cases) {
    writeLanguage(L"test", c.file);
    // Each row rewrites the same file, so each load reads only that row's text.
    ASSERT_EQ(load(L"test"), 0) << c.what;
    EXPECT_EQ(languageTexts().textOf(c.id), c.expected) << c.what;
  }
}

TEST_F(LanguageTest, MissingFileOfAnotherLanguageKeepsNameAndTexts) {
  // Loading zh-cn succeeds with no file present, while en-us with no file returns -1.
  ASSERT_EQ(load(L"zh-cn"), 0);
  languageTexts().setText(TEXT_STB_STATUS0, L"before");
  EXPECT_EQ(load(L"en-us"), -1);
  EXPECT_EQ(languageTexts().textOf(TEXT_STB_STATUS0), L"before");
  EXPECT_EQ(Language::getInstance().getName(), L"zh-cn");
}

TEST_F(LanguageTest, MissingDefaultFileLoadsEveryBuiltInText) {
  const std::map<int, std::wstring> builtIn = builtInTexts();
  ASSERT_EQ(builtIn.size(), 93u);
  EXPECT_EQ(load(L"ZH-CN"), 0);
  for (const auto& idAndText : builtIn) EXPECT_EQ(languageTexts().textOf(idAndText.first), idAndText.second);
  std::wstring none;
  // Upper-case ZH-CN still loads the built-in texts and is kept as given; ids with no built-in row
  // have no text at all.
  for (int unused : {18, 20, 21, 22, 124, 128}) EXPECT_FALSE(languageTexts().text(unused, none));
  EXPECT_EQ(Language::getInstance().getName(), L"ZH-CN");
}

TEST_F(LanguageTest, ShippedFilesGiveTheirTextsAndFallBackToBuiltIns) {
  shipLanguage(L"zh-cn", "resources/payload/lang/zh-cn.ini");
  shipLanguage(L"en-us", "resources/payload/lang/en-us.ini");
  const std::map<int, std::wstring> builtIn = builtInTexts();

  // Only three ids differ from the built-in texts in the shipped zh-cn file, so every other id
  // must still match its built-in text.
  ASSERT_EQ(load(L"zh-cn"), 0);
  std::map<int, std::wstring> zh = builtIn;
  zh[TEXT_MB_NULL_UP] = L"用户名或密码不能为空";
  zh[TEXT_BTN_CHARGE] = L"<i btn_i3.png> 充值续费";
  zh[TEXT_BTN_CUT] = L"<i btn_i1.png>断开";
  for (const auto& idAndText : zh) EXPECT_EQ(languageTexts().textOf(idAndText.first), idAndText.second)
      << idAndText.first;

  ASSERT_EQ(load(L"en-us"), 0);
  EXPECT_EQ(Language::getInstance().getName(), L"en-us");
  const std::map<int, std::wstring> en = {
      {TEXT_TIP_UN, L"USERNAME"},
      {TEXT_MB_NULL_UP, L"Username & Password is required"},
      {TEXT_BTN_SVRLIST, L"<i page_i1_on.png><n>LINE LIST"},
      {TEXT_BTN_SVRLIST_SELECTED, L"<i page_i1_on.png><n>LINE LIST"},
      {TEXT_LAB_UN, L"USERNAME: "},
      {TEXT_BTN_CUT, L"<i btn_i1.png>CUT"},
      {TEXT_STB_ACCLINE, L"ACC Line："},
      {TEXT_MB_ERR_CAP, L"ERRROE"},
      {TEXT_MB_ERR_LANG, L"no such language file"},
      // keys the English file lacks show the built-in texts again
      {TEXT_WND_TITLE, builtIn.at(TEXT_WND_TITLE)},
      {TEXT_REPAIR, builtIn.at(TEXT_REPAIR)},
      {TEXT_BTN_NAVIGATE_ON, builtIn.at(TEXT_BTN_NAVIGATE_ON)},
      {TEXT_BTN_NAVIGATE_SELECTED, builtIn.at(TEXT_BTN_NAVIGATE_SELECTED)},
      {TEXT_BTN_USERCENTER_MIN, builtIn.at(TEXT_BTN_USERCENTER_MIN)},
      {TEXT_MB_NONEW_VERSION, builtIn.at(TEXT_MB_NONEW_VERSION)},
      {TEXT_MB_NEEDQQ, builtIn.at(TEXT_MB_NEEDQQ)}};
  for (const auto& idAndText : en) EXPECT_EQ(languageTexts().textOf(idAndText.first), idAndText.second)
      << idAndText.first;
}

TEST_F(LanguageTest, RefusesNamesThatAreNotPlainWords) {
  // The 19-character name is accepted and the 20-character one is refused; zh-tw.ini sits outside
  // lang, so a name that escaped the folder would find a file.
  writeLanguage(L"ok_name-19-chars-xx", "[COMMON]\r\nmb_tip_cap=fine\r\n");
  ASSERT_TRUE(writeBytes(work / L"zh-tw.ini", "[COMMON]\r\nmb_tip_cap=outside\r\n"));
  languageTexts().setText(TEXT_MB_TIP_CAP, L"before");
  const std::wstring nameBefore = Language::getInstance().getName();
  const wchar_t* refused[] = {L"", L"..\\zh-tw", L"../zh-tw", L"a b", L"zh-cn.ini", L"x:y",
                              L"中文", L"ok_name-19-chars-xxx", L"C:\\Windows\\win"};
  for (const wchar_t* name : refused) {
    EXPECT_EQ(load(name), -1) << std::string(name, name + wcslen(name));
    EXPECT_EQ(languageTexts().textOf(TEXT_MB_TIP_CAP), L"before");
    EXPECT_EQ(Language::getInstance().getName(), nameBefore);
  }
  EXPECT_EQ(load(L"ok_name-19-chars-xx"), 0);
  EXPECT_EQ(languageTexts().textOf(TEXT_MB_TIP_CAP), L"fine");
}

TEST(LanguageToken, IsThePercentSignAndTheIdInBraces) {
  // A token is "%{", the decimal id, and "}".
  EXPECT_EQ(langToken(TEXT_MB_TIP_CAP), L"%{159}");
  EXPECT_EQ(langToken(TEXT_WND_TITLE), L"%{0}");
}

}  // namespace
