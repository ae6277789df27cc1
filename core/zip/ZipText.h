#pragma once
// Entry names between the archive's narrow form (ANSI code page) and UTF-16.
#include <string>

#include "core/zip/ZipReader.h"

// The stored name in UTF-16, cut to 258 characters and terminated.
void zipNameToWide(const char* stored, wchar_t (&wide)[ZIP_NAME_CHARS]);

// A name to look up, in the ANSI code page with every backslash turned into a slash.
std::string zipLookupName(const wchar_t* name);
