#include "connection/HelperProgram.h"

#include <cstring>
#include <vector>

#include "base/Files.h"
#include "base/ShellRun.h"
#include "base/SystemError.h"
#include "core/Command.h"
#include "core/ExtractPayloadThread.h"
#include "core/Logging.h"
#include "zip/ZipReader.h"

namespace connection {

namespace {

constexpr DWORD COMPARE_PIECE_BYTES = 64 * 1024;

// The payload's member of that name; false when the payload or the member cannot be read.
bool shippedMember(core::PayloadSource payload, const std::wstring& name, std::string& member) {
  std::string archive;
  if (payload(archive) != core::PAYLOAD_OK) return false;
  const zip::ZipHandlePtr zip(
      zip::ZipOpenArchive(archive.data(), static_cast<uint32_t>(archive.size()), zip::ZIP_MODE_MEMORY));
  int32_t index = -1;
  return zip && zip::ZipFindEntry(zip.get(), name.c_str(), true, &index, nullptr) == zip::ZIP_OK &&
         zip::ZipReadEntry(zip.get(), index, HELPER_PROGRAM_MAX_BYTES, member) == zip::ZIP_OK;
}

// The program's file opened for reading and shared for reading alone: while the handle is
// open nobody can write, rename or delete the file, nor rename a folder above it.
base::UniqueHandle holdFile(const std::wstring& path) {
  return base::UniqueHandle(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// True when the held file, read from its start, holds exactly `expected`.
bool holdsExactly(HANDLE file, const std::string& expected) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || static_cast<unsigned long long>(size.QuadPart) != expected.size()) return false;
  std::vector<char> piece(COMPARE_PIECE_BYTES);
  size_t done = 0;
  while (done < expected.size()) {
    DWORD got = 0;
    if (!ReadFile(file, piece.data(), COMPARE_PIECE_BYTES, &got, nullptr) || got == 0 ||
        got > expected.size() - done || std::memcmp(piece.data(), expected.data() + done, got) != 0)
      return false;
    done += got;
  }
  return true;
}

// The program held, holding the shipped bytes: as found, or after the shipped bytes were
// written over it. Empty, with a log line, when neither.
base::UniqueHandle holdShipped(const std::wstring& program, const std::string& shipped) {
  base::UniqueHandle held = holdFile(program);
  if (held && holdsExactly(held.get(), shipped)) return held;
  held.reset();
  // Someone else's file, or one the last unpack left half-written: never run it.
  SetFileAttributesW(program.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!base::replaceWholeFile(program, shipped)) {
    const DWORD error = GetLastError();
    DRELK_LOG_INFO("DrelkIP not started: %ls is not the shipped program and could not be replaced (%ls)",
                   program.c_str(), base::systemErrorText(error).c_str());
    return base::UniqueHandle();
  }
  DRELK_LOG_INFO("%ls was not the shipped program: replaced from the payload", program.c_str());
  held = holdFile(program);
  if (held && holdsExactly(held.get(), shipped)) return held;
  DRELK_LOG_INFO("DrelkIP not started: %ls changed again after it was replaced", program.c_str());
  return base::UniqueHandle();
}

}  // namespace

ShippedHelperStarter::ShippedHelperStarter(core::PayloadSource payload, ProgramStart start)
    : payload_(payload ? payload : core::ownPayloadResource),
      start_(start ? std::move(start) : base::startHiddenThroughShell) {}

bool ShippedHelperStarter::runsAsAdministrator() { return base::runsAsAdministrator(); }

base::UniqueHandle ShippedHelperStarter::start(const wchar_t* verb, const std::wstring& program,
                                               const std::wstring& arguments) {
  const std::wstring name = program.substr(program.find_last_of(L"\\/") + 1);
  std::string shipped;
  if (!shippedMember(payload_, name, shipped)) {
    DRELK_LOG_INFO("DrelkIP not started: the payload has no readable %ls", name.c_str());
    return base::UniqueHandle();
  }
  const base::UniqueHandle held = holdShipped(program, shipped);
  if (!held) return base::UniqueHandle();
  return start_(verb, program, arguments);
}

IHelperStarter& systemHelperStarter() {
  static ShippedHelperStarter starter;
  return starter;
}

}  // namespace connection
