#pragma once
// The updater's command line: one argument of four fields joined by commas (package URL,
// the client's program file, the package's MD5, the program's file name), built by the
// client and read by update.exe. Both sides use the same rules, so a line the client
// builds is exactly the line the updater accepts.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace updater {

// Field sizes in characters, terminator included.
constexpr std::size_t DOWNLOAD_URL_MAX_CHARS = 2084;
constexpr std::size_t TARGET_PATH_MAX_CHARS = 2084;
constexpr std::size_t EXPECTED_MD5_MAX_CHARS = 40;
constexpr std::size_t PROGRAM_NAME_MAX_CHARS = 260;
constexpr std::size_t MD5_HEX_DIGITS = 32;

struct UpdaterArgs {
  std::wstring downloadUrl;      // http:// or https://, no blanks or control characters
  std::wstring targetPath;       // "X:\...\name.exe", no ".." part, fits a Windows path
  std::wstring expectedMd5;      // 32 hexadecimal digits, either case
  std::wstring programFileName;  // a plain file name: the new program is first written
                                 // beside the target under this name
};

// Why a line was refused; NONE for an accepted one.
enum class ArgsFault {
  NONE,
  EMPTY,
  TOO_FEW_FIELDS,
  FIELD_TOO_LONG,
  BAD_URL,
  BAD_TARGET,
  BAD_MD5,
  BAD_PROGRAM_NAME,
};

struct ParsedArgs {
  ArgsFault fault = ArgsFault::NONE;
  UpdaterArgs args;  // filled only when fault is NONE
};

// Cuts the line at its first three commas; the fourth field is the rest. A comma that the
// service slipped into the URL or the MD5 shifts the fields, and the rest then holds a
// comma, which no program name may: such a line is refused rather than read with a
// path the service chose.
ParsedArgs parseUpdaterArgs(std::wstring_view line);

// The line for the four fields, or nothing when the updater would not accept them; fault,
// when given, receives why.
std::optional<std::wstring> formatUpdaterArgs(const UpdaterArgs& args, ArgsFault* fault = nullptr);

// The system's short (8.3) form of an existing path; empty when it gives none.
using ShortPathLookup = std::function<std::wstring(const std::wstring& path)>;

// The client's program path as a line can carry it. A field ends at a comma, so a path
// that holds one goes in its short (8.3) form, which names the same file. Nothing when the
// system gives no short form, or one with a comma (a volume without 8.3 names gives the
// long names back).
std::optional<std::wstring> targetPathForLine(const std::wstring& programPath,
                                              const ShortPathLookup& shortPathOf);

// A short English description for the log.
const wchar_t* argsFaultText(ArgsFault fault);

}  // namespace updater
