/*
 * Reads skin image files through the resource layer and decodes them with GDI+ into premultiplied
 * 32-bit pixel bitmaps. Each result is cached under its lower-cased path, and a failure is cached
 * as nullptr. GDI+ is started on the first decode and shut down in the destructor, after the
 * cached images are freed.
 */
#include "windowkit/ImageCache.h"

#include <algorithm>
// GDI+'s headers use min and max unqualified.
using std::max;
using std::min;
#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

#include "base/ComPtr.h"
#include "windowkit/KitResources.h"
#include "windowkit/Renderer.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

namespace {

// Larger images are refused: a skin image is a few hundred pixels a side.
constexpr int IMAGE_SIDE_MAX_PIXELS = 8192;

// A copy of bytes in a movable global block, as CreateStreamOnHGlobal wants; the stream
// frees it.
base::ComPtr<IStream> streamOver(const std::string& bytes) {
  base::ComPtr<IStream> stream;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return stream;
  void* data = GlobalLock(block);
  if (data) memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  // With TRUE the stream frees the block on release; if stream creation fails the block is still
  // owned here and is freed.
  if (!data || FAILED(CreateStreamOnHGlobal(block, TRUE, stream.out()))) {
    GlobalFree(block);
    stream.reset();
  }
  return stream;
}

}  // namespace

ImageCache::~ImageCache() {
  images_.clear();
  // The token is nonzero only after a successful startup, so shutdown pairs with it.
  if (gdiplusToken_) Gdiplus::GdiplusShutdown(gdiplusToken_);
}

bool ImageCache::exists(const std::wstring& file) const { return windowkit::skinFileExists(folder_ + file); }

const DecodedImage* ImageCache::get(const std::wstring& file) {
  if (file.empty()) return nullptr;
  // The lower-cased key makes "Btn.png" and "btn.png" share one entry.
  std::wstring key = asciiLower(folder_ + file);
  auto it = images_.find(key);
  if (it != images_.end()) return it->second.get();
  std::string bytes;
  std::unique_ptr<DecodedImage> image;
  if (windowkit::loadSkinFile(folder_ + file, bytes)) image = decode(bytes);
  const DecodedImage* result = image.get();
  // A missing or undecodable file is stored as nullptr, so later calls return nullptr without
  // reading the file again.
  images_[key] = std::move(image);
  return result;
}

std::unique_ptr<DecodedImage> ImageCache::decode(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  if (!gdiplusToken_) {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr) != Gdiplus::Ok) {
      // The token is reset so that a later decode retries the startup.
      gdiplusToken_ = 0;
      return nullptr;
    }
  }
  base::ComPtr<IStream> stream = streamOver(bytes);
  if (!stream) return nullptr;
  // The Bitmap reads from the stream, which stays alive in this scope until the Bitmap is gone.
  Gdiplus::Bitmap source(stream.get());
  if (source.GetLastStatus() != Gdiplus::Ok) return nullptr;
  int width = static_cast<int>(source.GetWidth());
  int height = static_cast<int>(source.GetHeight());
  if (width <= 0 || height <= 0 || width > IMAGE_SIDE_MAX_PIXELS || height > IMAGE_SIDE_MAX_PIXELS)
    return nullptr;

  auto image = std::make_unique<DecodedImage>();
  uint32_t* bits = nullptr;
  image->bitmap = createPixelBitmap(width, height, &bits);
  if (!image->bitmap) return nullptr;

  // GDI+ writes the premultiplied pixels straight into the section.
  Gdiplus::BitmapData data = {};
  data.Width = static_cast<UINT>(width);
  data.Height = static_cast<UINT>(height);
  // Rows are packed with no padding, 4 bytes a pixel; a 100-pixel row is 400 bytes.
  data.Stride = width * 4;
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = bits;
  Gdiplus::Rect all(0, 0, width, height);
  // ImageLockModeUserInputBuf makes GDI+ convert the pixels into the caller's buffer at Scan0,
  // which here is the bitmap's own pixel memory.
  if (source.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                      PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
    return nullptr;
  source.UnlockBits(&data);

  const UINT32* pixels = static_cast<const UINT32*>(bits);
  // Any pixel whose top byte is not 0xFF marks the image as blended; one 0x80FFFFFF pixel is
  // enough.
  image->hasAlpha = std::any_of(pixels, pixels + static_cast<size_t>(width) * height,
                                [](UINT32 p) { return (p >> 24) != 0xFF; });
  image->width = width;
  image->height = height;
  return image;
}

}  // namespace windowkit
