#pragma once
// The skin's images, decoded once (PNG, JPEG and the other formats GDI+ reads) into
// premultiplied 32-bit bitmaps that GDI blends quickly, and kept until the window goes.
// A file that is missing or does not decode is remembered as such and draws nothing.
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "base/HandleOwner.h"

namespace windowkit {

struct DecodedImage {
  base::UniqueBitmap bitmap;  // 32 bits a pixel, premultiplied alpha, top-down
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // some pixel is not opaque
};

class ImageCache {
 public:
  ImageCache() = default;
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // Image files are looked up under this folder of the skin ("" the archive's root).
  void setFolder(const std::wstring& folder) { folder_ = folder; }
  // The decoded image of file, or nullptr.
  const DecodedImage* get(const std::wstring& file);
  // Whether the skin holds the file (without decoding it).
  bool exists(const std::wstring& file) const;
  size_t decodedCount() const { return images_.size(); }

 private:
  std::unique_ptr<DecodedImage> decode(const std::string& bytes);

  std::wstring folder_;
  std::map<std::wstring, std::unique_ptr<DecodedImage>> images_;  // by lower-case path
  ULONG_PTR gdiplusToken_ = 0;
};

}  // namespace windowkit
