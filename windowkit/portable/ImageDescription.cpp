/*
 * Reads an image attribute in one of two forms. Any text without '=' is a bare file name.
 * Otherwise it is a series of key='value' pairs in single or double quotes, and each known key is
 * applied as it is read. The first malformed pair or value rejects the whole text, and the result
 * must name a file.
 */
#include "windowkit/portable/ImageDescription.h"

namespace windowkit {

namespace {

bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Applies one key; false when its value is malformed.
bool applyKey(ImageDescription& image, std::wstring_view key, std::wstring_view value) {
  if (key == L"file") {
    image.file = std::wstring(value);
    // An empty file='' fails here; a later file key replaces an earlier one.
    return !image.file.empty();
  }
  if (key == L"source" || key == L"corner" || key == L"dest") {
    std::optional<Box> box = parseBox(value);
    if (!box) return false;
    if (key == L"source") image.source = box;
    if (key == L"corner") image.corner = *box;
    if (key == L"dest") image.dest = box;
    return true;
  }
  if (key == L"fade") {
    std::optional<int> fade = parseInteger(value);
    // fade='300' or fade='-1' rejects the whole image.
    if (!fade || *fade < 0 || *fade > 255) return false;
    image.fade = *fade;
    return true;
  }
  // Unknown keys are passed over, though their value must still be quoted.
  return true;
}

}  // namespace

std::optional<ImageDescription> parseImageDescription(std::wstring_view text) {
  ImageDescription image;
  // Any '=' anywhere, even inside a file name, selects the key form, so "a=b.png" fails: its value
  // does not start with a quote.
  if (text.find(L'=') == std::wstring_view::npos) {
    // A bare file name.
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    image.file = std::wstring(text);
    return image;
  }
  size_t pos = 0;
  for (;;) {
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    if (pos == text.size()) break;
    size_t equals = text.find(L'=', pos);
    if (equals == std::wstring_view::npos) return std::nullopt;
    std::wstring_view key = text.substr(pos, equals - pos);
    while (!key.empty() && isSpace(key.back())) key.remove_suffix(1);
    pos = equals + 1;
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    // The value must be quoted, and the same quote closes it, so the other kind of quote may
    // appear inside.
    if (pos == text.size() || (text[pos] != L'\'' && text[pos] != L'"')) return std::nullopt;
    wchar_t quote = text[pos++];
    size_t close = text.find(quote, pos);
    if (close == std::wstring_view::npos) return std::nullopt;
    if (!applyKey(image, key, text.substr(pos, close - pos))) return std::nullopt;
    pos = close + 1;
  }
  // Pairs without a file key, such as source='0,0,8,8' alone, are refused.
  if (image.file.empty()) return std::nullopt;
  return image;
}

}  // namespace windowkit
