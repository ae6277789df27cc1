#pragma once
// An image attribute: a bare file name, or "file='x' source='l,t,r,b' corner='l,t,r,b'
// dest='l,t,r,b' fade='0..255'". The source is the part of the file that is drawn (all
// of it when absent); corner keeps that many pixels at each edge unscaled while the rest
// stretches (a nine-grid); dest places the image inside the control instead of filling
// it; fade is the opacity. Keys the kit does not draw are passed over.
#include <optional>
#include <string>
#include <string_view>

#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

struct ImageDescription {
  std::wstring file;
  std::optional<Box> source;
  Box corner;
  std::optional<Box> dest;
  int fade = 255;
};

// Nothing when the text names no file or a known key has a malformed value.
std::optional<ImageDescription> parseImageDescription(std::wstring_view text);

}  // namespace windowkit
