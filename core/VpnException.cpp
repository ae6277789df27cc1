#include "core/VpnException.h"

#include <windows.h>

#include "windowkit/MultiLanguage.h"

namespace {

std::wstring head(const std::wstring& file, int32_t line) {
  std::wstring text = L"@" + file + L"(line" + std::to_wstring(line) + L"): ";
  if (text.size() > VpnException::MESSAGE_PART_MAX_CHARS)
    text.resize(VpnException::MESSAGE_PART_MAX_CHARS);
  return text;
}

std::wstring fromAnsi(const char* text) {
  if (!text || !*text) return std::wstring();
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
  wide.resize(static_cast<size_t>(n - 1));
  if (wide.size() > VpnException::MESSAGE_PART_MAX_CHARS)
    wide.resize(VpnException::MESSAGE_PART_MAX_CHARS);
  return wide;
}

std::string toAnsi(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &narrow[0], n,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace

VpnException::VpnException(int32_t code, const wchar_t* file, int32_t line)
    : code(code), file(file ? file : L""), line(line) {
  if (this->file.size() > FILE_MAX_CHARS) this->file.resize(FILE_MAX_CHARS);
  message = head(this->file, line);
  std::wstring text;
  if (dui::getLanguageText(EXCEPTION_TEXT_ID_BASE + code, text)) message += text;
  // Made here rather than in what(), so what() is a plain read on any thread.
  narrowText = toAnsi(message);
}

VpnException::VpnException(const char* standardText, const wchar_t* file, int32_t line)
    : VpnException(EXC_STD, file, line) {
  message += L"{ " + fromAnsi(standardText) + L" }";
  narrowText = toAnsi(message);
}

const char* VpnException::what() const noexcept { return narrowText.c_str(); }
