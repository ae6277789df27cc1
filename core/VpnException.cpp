#include "core/VpnException.h"

#include "base/CodePage.h"
#include "base/portable/FixedText.h"
#include "core/LanguageTexts.h"

namespace core {

namespace {

std::wstring head(const std::wstring& file, int32_t line) {
  std::wstring text = L"@" + file + L"(line" + std::to_wstring(line) + L"): ";
  if (text.size() > VpnException::MESSAGE_PART_MAX_CHARS)
    text.resize(VpnException::MESSAGE_PART_MAX_CHARS);
  return text;
}

// A standard exception's text, from the ANSI code page, cut to one message part.
std::wstring fromAnsi(const char* text) {
  std::wstring wide = base::ansiToUtf16(text ? text : "");
  wide.resize(base::utf16CutLength(wide, VpnException::MESSAGE_PART_MAX_CHARS));
  return wide;
}

}  // namespace

VpnException::VpnException(int32_t code, const wchar_t* file, int32_t line)
    : code(code), file(file ? file : L""), line(line) {
  if (this->file.size() > FILE_MAX_CHARS) this->file.resize(FILE_MAX_CHARS);
  message = head(this->file, line);
  std::wstring text;
  if (languageTexts().text(EXCEPTION_TEXT_ID_BASE + code, text)) message += text;
  // Made here rather than in what(), so what() is a plain read on any thread.
  narrowText = base::utf16ToAnsi(message);
}

VpnException::VpnException(const char* standardText, const wchar_t* file, int32_t line)
    : VpnException(EXC_STD, file, line) {
  message += L"{ " + fromAnsi(standardText) + L" }";
  narrowText = base::utf16ToAnsi(message);
}

const char* VpnException::what() const noexcept { return narrowText.c_str(); }

}  // namespace core
