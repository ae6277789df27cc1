#pragma once
// Texts the service sends in the system's ANSI code page (download addresses, digests,
// the lookup page, the chat link).
#include <string>

// The bytes up to the first NUL, converted from the ANSI code page.
std::wstring ansiToWide(const std::string& ansi);
