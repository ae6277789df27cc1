/*
 * Formats an error code as its number plus the message text FormatMessageW finds, searching the
 * given module when one is passed.
 */
#include "base/SystemError.h"

namespace base {

std::wstring systemErrorText(DWORD code, HMODULE messages) {
  wchar_t buffer[512] = {};
  const DWORD source = FORMAT_MESSAGE_FROM_SYSTEM | (messages ? FORMAT_MESSAGE_FROM_HMODULE : 0);
  DWORD n = FormatMessageW(source | FORMAT_MESSAGE_IGNORE_INSERTS, messages, code, 0, buffer,
                           static_cast<DWORD>(sizeof buffer / sizeof buffer[0]), nullptr);
  while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' ')) --n;
  // The code is always written; the text follows only when something is left after trimming.
  std::wstring text = std::to_wstring(code);
  if (n > 0) text += L": " + std::wstring(buffer, n);
  return text;
}

}  // namespace base
