#include "core/Language.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/AppState.h"
#include "core/LanguageTexts.h"
#include "base/CodePage.h"
#include "base/Files.h"
#include "core/portable/LanguageTable.h"

namespace core {

namespace {

const wchar_t DEFAULT_LANGUAGE[] = L"zh-cn";
// The shipped language files are in this code page, whatever the system's is.
constexpr UINT LANGUAGE_FILE_CODE_PAGE = 936;
constexpr size_t LANGUAGE_FILE_MAX_BYTES = 1024 * 1024;  // the shipped files are ~3 KiB

bool hasByteOrderMark(const std::string& bytes) {
  return bytes.compare(0, 2, "\xff\xfe") == 0 || bytes.compare(0, 2, "\xfe\xff") == 0 ||
         bytes.compare(0, 3, "\xef\xbb\xbf") == 0;
}

// GetPrivateProfileStringW reads a file without byte-order mark in the system's ANSI code
// page, so a code page 936 file is read through a UTF-16 copy in the temp folder; it is
// removed when done. Without a copy the file is read where it is.
class ProfileSource {
 public:
  explicit ProfileSource(const std::wstring& file) : path_(file) {
    std::string bytes;
    if (base::readWholeFile(file, FILE_SHARE_READ, LANGUAGE_FILE_MAX_BYTES, bytes) != base::FileRead::OK ||
        bytes.empty() || hasByteOrderMark(bytes))
      return;
    const std::wstring converted = base::codePageToUtf16(LANGUAGE_FILE_CODE_PAGE, bytes);
    if (converted.empty()) return;
    const std::wstring text = L'\xfeff' + converted;
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t copy[MAX_PATH + 1] = {};
    const DWORD folderChars = GetTempPathW(MAX_PATH, folder);
    if (folderChars == 0 || folderChars >= MAX_PATH || !GetTempFileNameW(folder, L"lng", 0, copy))
      return;
    const std::string utf16(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    if (!base::replaceWholeFile(copy, utf16)) {
      DeleteFileW(copy);
      return;
    }
    copy_ = copy;
    path_ = copy_;
  }
  ~ProfileSource() {
    if (copy_.empty()) return;
    // Drops the system's cached copy of the profile before the file goes.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, copy_.c_str());
    DeleteFileW(copy_.c_str());
  }
  ProfileSource(const ProfileSource&) = delete;
  ProfileSource& operator=(const ProfileSource&) = delete;
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
  std::wstring copy_;
};

// Every key's text under each of its ids; the built-in texts when file is empty.
std::vector<std::pair<int, std::wstring>> readTexts(const std::wstring& file) {
  std::unique_ptr<ProfileSource> source;
  if (!file.empty()) source.reset(new ProfileSource(file));
  std::vector<std::pair<int, std::wstring>> texts;
  std::vector<wchar_t> buffer(LANGUAGE_TEXT_BUFFER_CHARS);
  for (const LanguageKey& key : LANGUAGE_KEYS) {
    std::wstring text = key.builtInText;
    if (source) {
      const DWORD n = GetPrivateProfileStringW(key.section, key.key, key.builtInText, buffer.data(),
                                               static_cast<DWORD>(buffer.size()),
                                               source->path().c_str());
      text.assign(buffer.data(), n);
    }
    for (int i = 0; i < key.idCount; ++i) texts.emplace_back(key.ids[i], text);
  }
  return texts;
}

}  // namespace

Language::Language() : name_(DEFAULT_LANGUAGE) {}

Language& Language::getInstance() {
  static Language language;
  return language;
}

int Language::load(const std::wstring& name) {
  return loadFrom(AppState::getInstance().getWorkDir(), name);
}

int Language::loadFrom(const std::wstring& workDir, const std::wstring& name) {
  if (!isValidLanguageName(name)) return -1;
  const std::wstring file = workDir + L"\\lang\\" + name + L".ini";
  const bool exists = base::fileExists(file);
  // A switch to a language without its file keeps the current one whole.
  if (!exists && _wcsicmp(name.c_str(), DEFAULT_LANGUAGE) != 0) return -1;
  // All texts are read first and stored under one lock: the window never draws a mix.
  languageTexts().setTexts(readTexts(exists ? file : std::wstring()));
  base::ScopedLock guard(nameLock_);
  name_ = name;
  return 0;
}

std::wstring Language::getName() const {
  base::ScopedLock guard(nameLock_);
  return name_;
}

std::wstring langToken(int id) { return L"%{" + std::to_wstring(id) + L"}"; }

}  // namespace core
