/*
 * Parses and checks the updater's four-field line and builds it back for the client.
 * parseUpdaterArgs splits at the first three commas, refuses any field at or over its buffer size,
 * then checks URL, target, MD5 and program name in that order, reporting only the first fault.
 * formatUpdaterArgs joins the fields and lets a line out only when parsing it returns the same
 * four fields, so both sides share one rule set.
 */
#include "updater/portable/UpdaterArgs.h"

#include "base/portable/AsciiCase.h"
#include "zip/portable/ZipEntryName.h"
#include "updater/portable/ClientFileNames.h"

namespace updater {

namespace {

// The drive letter, colon and backslash that open every accepted target.
constexpr std::size_t DRIVE_PREFIX_CHARS = 3;  // "X:\"

bool isHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// Characters no Windows file name may hold, and the colon of alternate data streams.
bool isForbiddenInPath(wchar_t c) {
  // Below 0x20 covers every control character, tab and newline included.
  return c < 0x20 || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' ||
         c == L'>' || c == L'|';
}

bool validUrl(std::wstring_view url) {
  if (!base::startsWithNoCase(url, L"http://") &&
      !base::startsWithNoCase(url, L"https://")) {
    return false;
  }
  for (wchar_t c : url) {
    // Blanks, control characters and DEL are refused anywhere in the URL, prefix included.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

// "X:\" followed by a relative path that stays below the drive's root.
bool validTarget(std::wstring_view path) {
  // At least one character must follow the prefix, so "C:\" alone is refused.
  if (path.size() <= DRIVE_PREFIX_CHARS) return false;
  const wchar_t drive = base::asciiLower(path[0]);
  if (drive < L'a' || drive > L'z' || path[1] != L':' || path[2] != L'\\') return false;
  // Only the part after the prefix is scanned, so the colon at index 1 is the only one a target
  // may hold.
  const std::wstring_view rest = path.substr(DRIVE_PREFIX_CHARS);
  for (wchar_t c : rest) {
    if (isForbiddenInPath(c)) return false;
  }
  // The backup beside it must fit a Windows path too.
  return base::endsWithNoCase(rest, L".exe") &&
         zip::isSafeEntryName(std::wstring(rest) + BACKUP_SUFFIX, DRIVE_PREFIX_CHARS);
}

bool validMd5(std::wstring_view md5) {
  // Exactly 32 digits, stricter than the 40-character buffer limit checked before.
  if (md5.size() != MD5_HEX_DIGITS) return false;
  for (wchar_t c : md5) {
    if (!isHexDigit(c)) return false;
  }
  return true;
}

// A plain name whose staged file fits beside the target.
bool validProgramName(std::wstring_view name, std::wstring_view target) {
  for (wchar_t c : name) {
    // Separators would make a path rather than a plain name, and a comma would have shifted the
    // split in parseUpdaterArgs.
    if (isForbiddenInPath(c) || c == L'\\' || c == L'/' || c == L',') return false;
  }
  // The folder length of the target, e.g. 5 for "C:\x\a.exe", because the staged file is written
  // in that folder.
  const std::size_t folderChars = clientFolderChars(target);
  return zip::isSafeEntryName(name, folderChars) &&
         zip::isSafeEntryName(std::wstring(name) + STAGED_SUFFIX, folderChars);
}

}  // namespace

ParsedArgs parseUpdaterArgs(std::wstring_view line) {
  ParsedArgs parsed;
  if (line.empty()) {
    parsed.fault = ArgsFault::EMPTY;
    return parsed;
  }
  std::wstring_view fields[4];
  std::wstring_view rest = line;
  // Only three cuts: the fourth field keeps any later commas, which validProgramName then refuses.
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = rest.find(L',');
    if (comma == std::wstring_view::npos) {
      parsed.fault = ArgsFault::TOO_FEW_FIELDS;
      return parsed;
    }
    fields[i] = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
  }
  fields[3] = rest;
  // The limits count the terminator, so a field must be strictly shorter: a 260-character name is
  // already refused.
  const std::size_t limits[4] = {DOWNLOAD_URL_MAX_CHARS, TARGET_PATH_MAX_CHARS,
                                 EXPECTED_MD5_MAX_CHARS, PROGRAM_NAME_MAX_CHARS};
  for (int i = 0; i < 4; ++i) {
    if (fields[i].size() >= limits[i]) {
      parsed.fault = ArgsFault::FIELD_TOO_LONG;
      return parsed;
    }
  }
  // On any fault args stays default-empty.
  if (!validUrl(fields[0])) {
    parsed.fault = ArgsFault::BAD_URL;
  } else if (!validTarget(fields[1])) {
    parsed.fault = ArgsFault::BAD_TARGET;
  } else if (!validMd5(fields[2])) {
    parsed.fault = ArgsFault::BAD_MD5;
  } else if (!validProgramName(fields[3], fields[1])) {
    parsed.fault = ArgsFault::BAD_PROGRAM_NAME;
  } else {
    parsed.args = {std::wstring(fields[0]), std::wstring(fields[1]), std::wstring(fields[2]),
                   std::wstring(fields[3])};
  }
  return parsed;
}

std::optional<std::wstring> formatUpdaterArgs(const UpdaterArgs& args, ArgsFault* fault) {
  const std::wstring line = args.downloadUrl + L"," + args.targetPath + L"," + args.expectedMd5 +
                            L"," + args.programFileName;
  // A comma inside a field shifts the split on reparsing, so the read-back fields differ or a
  // check fails, and the line is refused.
  const ParsedArgs parsed = parseUpdaterArgs(line);
  // Written on success too, as NONE.
  if (fault) *fault = parsed.fault;
  // Only a line that reads back as the same four fields goes out.
  if (parsed.fault != ArgsFault::NONE || parsed.args.downloadUrl != args.downloadUrl ||
      parsed.args.targetPath != args.targetPath || parsed.args.expectedMd5 != args.expectedMd5 ||
      parsed.args.programFileName != args.programFileName) {
    return std::nullopt;
  }
  return line;
}

std::optional<std::wstring> targetPathForLine(const std::wstring& programPath,
                                              const ShortPathLookup& shortPathOf) {
  // A path without a comma goes out unchanged, without asking the system.
  if (programPath.find(L',') == std::wstring::npos) return programPath;
  const std::wstring shortPath = shortPathOf(programPath);
  // An empty short form or one still holding a comma cannot be carried in one field.
  if (shortPath.empty() || shortPath.find(L',') != std::wstring::npos) return std::nullopt;
  return shortPath;
}

const wchar_t* argsFaultText(ArgsFault fault) {
  switch (fault) {
    case ArgsFault::NONE: return L"accepted";
    case ArgsFault::EMPTY: return L"empty command line";
    case ArgsFault::TOO_FEW_FIELDS: return L"fewer than four comma-separated fields";
    case ArgsFault::FIELD_TOO_LONG: return L"a field is longer than its buffer";
    case ArgsFault::BAD_URL: return L"the package URL is not an http or https URL";
    case ArgsFault::BAD_TARGET: return L"the client path is not an absolute local .exe path";
    case ArgsFault::BAD_MD5: return L"the MD5 is not 32 hexadecimal digits";
    case ArgsFault::BAD_PROGRAM_NAME: return L"the program name is not a plain file name";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return L"unknown";
}

}  // namespace updater
