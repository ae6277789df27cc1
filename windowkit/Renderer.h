#pragma once
// Drawing primitives of the kit on a device context: colour fills and frames with
// alpha, images with a source part and nine-grid corners, and plain text.
#include <windows.h>

#include <string>

#include "base/HandleOwner.h"
#include "windowkit/ImageCache.h"
#include "windowkit/portable/ImageDescription.h"

namespace windowkit {

using UIColor = uint32_t;

// The GDI colour of 0xAARRGGBB (alpha dropped).
inline COLORREF toColorRef(UIColor color) {
  return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// A 32-bit DIB section with rows top-down (as GDI+ and pixel readers expect); bits gets
// its pixels. Empty when the system refuses it.
base::UniqueBitmap createPixelBitmap(int width, int height, uint32_t** bits);

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Fills rect; a colour whose alpha is 0 draws nothing, one below 255 blends.
  void fill(HDC dc, const RECT& rect, UIColor color);
  // A frame size pixels wide just inside rect.
  void frame(HDC dc, const RECT& rect, int size, UIColor color);
  // Draws the image as described into target (the control's rectangle).
  void drawImage(HDC dc, const DecodedImage& image, const ImageDescription& description,
                 const RECT& target);
  // Text with DrawText's style bits (prefix characters are never interpreted).
  static void drawPlainText(HDC dc, const RECT& rect, const std::wstring& text, UIColor color,
                            HFONT font, UINT style);

 private:
  void blit(HDC dc, const RECT& to, const RECT& from, const DecodedImage& image, BYTE alpha);
  HDC imageDc();

  base::UniqueMemoryDc imageDc_;
  base::UniqueBitmap pixel_;  // 1x1, for blended fills
  uint32_t* pixelBits_ = nullptr;
};

}  // namespace windowkit
