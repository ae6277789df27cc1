#pragma once
// The program's own exception: a code, the source unit and line that raised it, and a
// message for the user, "@unit(lineN): " followed by the code's language text.
#include <cstdint>
#include <exception>
#include <string>

namespace core {

enum VpnExceptionCode : int32_t {
  EXC_UNKNOWN = 101,
  EXC_STD = 102,
  EXC_COM_INIT = 103,
  EXC_SKIN_CONTROL = 104,
  EXC_URL_ENTRY = 106,
  EXC_CIPHER_LENGTH = 107,
};

// Language ids 0x70000000 + code may hold a text for each code.
constexpr int32_t EXCEPTION_TEXT_ID_BASE = 0x70000000;

class VpnException : public std::exception {
 public:
  static constexpr size_t FILE_MAX_CHARS = 259;        // the unit text, without terminator
  static constexpr size_t MESSAGE_PART_MAX_CHARS = 520; // the head and a wrapped text each

  VpnException(int32_t code, const wchar_t* file, int32_t line);
  // Wraps a standard exception's text (ANSI code page) with the code EXC_STD.
  VpnException(const char* standardText, const wchar_t* file, int32_t line);

  // The message in the ANSI code page.
  const char* what() const noexcept override;

  int32_t code;
  std::wstring message;
  std::wstring file;
  int32_t line;

 private:
  std::string narrowText;
};

}  // namespace core
