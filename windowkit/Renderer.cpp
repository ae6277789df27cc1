/*
 * Draws into a caller's DC through one lazily made memory DC that holds the source bitmap while it
 * is copied. fill uses a DC brush for opaque colours and stretches a one-pixel premultiplied
 * bitmap with AlphaBlend for translucent ones. drawImage cuts the source to the image and the
 * placed destination to the target, then copies the image whole or as nine pieces, choosing blend,
 * copy or stretch for each piece.
 */
#include "windowkit/Renderer.h"

#include <algorithm>

namespace windowkit {

namespace {

// With no source box the whole image is used; a box that runs off the image is cut to it and may
// end up empty.
RECT clampedSource(const DecodedImage& image, const ImageDescription& description) {
  RECT all = {0, 0, image.width, image.height};
  if (!description.source) return all;
  const Box& s = *description.source;
  RECT source = {s.left, s.top, s.right, s.bottom};
  RECT inside = {};
  IntersectRect(&inside, &source, &all);
  return inside;
}

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The four edges of a nine-grid along one axis: start, start + first, end - last, end,
// with the corners cut down when they do not fit.
void gridEdges(LONG start, LONG end, int first, int last, LONG edges[4]) {
  // Corners that do not fit are shrunk, the first one first: a length of 30 with corners 20 and 20
  // keeps 20 and 10, which leaves an empty middle.
  LONG length = end - start;
  first = std::max(0, std::min<int>(first, length));
  last = std::max(0, std::min<int>(last, length - first));
  edges[0] = start;
  edges[1] = start + first;
  edges[2] = end - last;
  edges[3] = end;
}

}  // namespace

base::UniqueBitmap createPixelBitmap(int width, int height, uint32_t** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* pixels = nullptr;
  base::UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  *bits = bitmap ? static_cast<uint32_t*>(pixels) : nullptr;
  return bitmap;
}

Renderer::~Renderer() = default;

HDC Renderer::imageDc() {
  if (!imageDc_) imageDc_.reset(CreateCompatibleDC(nullptr));
  return imageDc_.get();
}

void Renderer::fill(HDC dc, const RECT& rect, UIColor color) {
  BYTE alpha = static_cast<BYTE>(color >> 24);
  // Fully transparent colours and empty rectangles draw nothing.
  if (alpha == 0 || isEmpty(rect)) return;
  if (alpha == 255) {
    SetDCBrushColor(dc, toColorRef(color));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    return;
  }
  if (!pixel_) {
    pixel_ = createPixelBitmap(1, 1, &pixelBits_);
    if (!pixel_) return;
  }
  // AlphaBlend with AC_SRC_ALPHA expects premultiplied pixels: 0x80FF0000 is stored as 0x80800000,
  // because 255*128/255 is 128.
  auto premultiply = [alpha](UIColor c, int shift) { return ((c >> shift) & 0xFF) * alpha / 255; };
  *pixelBits_ = (static_cast<UINT32>(alpha) << 24) | (premultiply(color, 16) << 16) |
                (premultiply(color, 8) << 8) | premultiply(color, 0);
  GdiFlush();
  HDC source = imageDc();
  HGDIOBJ old = SelectObject(source, pixel_.get());
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Stretches the single pixel over the whole rectangle, which blends one even colour.
  AlphaBlend(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, 1,
             1, blend);
  SelectObject(source, old);
}

void Renderer::frame(HDC dc, const RECT& rect, int size, UIColor color) {
  if (size <= 0 || (color >> 24) == 0) return;
  RECT top = {rect.left, rect.top, rect.right, std::min(rect.bottom, rect.top + size)};
  // Each strip starts no earlier than the one before, so strips never overlap. With a height of 6
  // and a size of 4, top covers 4 rows, bottom covers 2, and the side strips are empty.
  RECT bottom = {rect.left, std::max(top.bottom, rect.bottom - size), rect.right, rect.bottom};
  RECT left = {rect.left, top.bottom, std::min(rect.right, rect.left + size), bottom.top};
  RECT right = {std::max(left.right, rect.right - size), top.bottom, rect.right, bottom.top};
  for (const RECT& strip : {top, bottom, left, right}) fill(dc, strip, color);
}

void Renderer::blit(HDC dc, const RECT& to, const RECT& from, const DecodedImage& image, BYTE alpha) {
  if (isEmpty(to) || isEmpty(from)) return;
  int toWidth = to.right - to.left;
  int toHeight = to.bottom - to.top;
  int fromWidth = from.right - from.left;
  int fromHeight = from.bottom - from.top;
  HDC source = imageDc();
  // Per-pixel alpha is used only when the image has it; otherwise the constant alpha alone fades
  // the copy.
  if (image.hasAlpha || alpha < 255) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, static_cast<BYTE>(image.hasAlpha ? AC_SRC_ALPHA : 0)};
    AlphaBlend(dc, to.left, to.top, toWidth, toHeight, source, from.left, from.top, fromWidth, fromHeight,
               blend);
  } else if (toWidth == fromWidth && toHeight == fromHeight) {
    BitBlt(dc, to.left, to.top, toWidth, toHeight, source, from.left, from.top, SRCCOPY);
  } else {
    // COLORONCOLOR drops or repeats rows and columns without averaging them.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, to.left, to.top, toWidth, toHeight, source, from.left, from.top, fromWidth,
               fromHeight, SRCCOPY);
  }
}

void Renderer::drawImage(HDC dc, const DecodedImage& image, const ImageDescription& description,
                         const RECT& target) {
  RECT source = clampedSource(image, description);
  RECT dest = target;
  if (description.dest) {
    const Box& d = *description.dest;
    // The dest box is relative to the target's top-left corner and is then cut to the target.
    RECT placed = {target.left + d.left, target.top + d.top, target.left + d.right, target.top + d.bottom};
    IntersectRect(&dest, &placed, &target);
  }
  if (isEmpty(source) || isEmpty(dest)) return;
  BYTE alpha = static_cast<BYTE>(description.fade);
  // blit reads from this DC, so the image stays selected until every piece is drawn and is
  // deselected at the end.
  HGDIOBJ old = SelectObject(imageDc(), image.bitmap.get());
  const Box& c = description.corner;
  if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
    blit(dc, dest, source, image, alpha);
  } else {
    LONG sx[4], sy[4], dx[4], dy[4];
    // The same corner sizes cut both rectangles. A source 30 wide with 10-pixel corners drawn 100
    // wide maps columns 0-10, 10-20 and 20-30 onto 0-10, 10-90 and 90-100, so corners keep their
    // size and only the middle stretches.
    gridEdges(source.left, source.right, c.left, c.right, sx);
    gridEdges(source.top, source.bottom, c.top, c.bottom, sy);
    gridEdges(dest.left, dest.right, c.left, c.right, dx);
    gridEdges(dest.top, dest.bottom, c.top, c.bottom, dy);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        RECT to = {dx[column], dy[row], dx[column + 1], dy[row + 1]};
        RECT from = {sx[column], sy[row], sx[column + 1], sy[row + 1]};
        blit(dc, to, from, image, alpha);
      }
    }
  }
  SelectObject(imageDc(), old);
}

void Renderer::drawPlainText(HDC dc, const RECT& rect, const std::wstring& text, UIColor color,
                             HFONT font, UINT style) {
  if (text.empty()) return;
  RECT r = rect;
  // A transparent background draws only the glyphs; the mode, colour and font are restored
  // afterwards.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, toColorRef(color));
  HGDIOBJ oldFont = SelectObject(dc, font);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, style | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

}  // namespace windowkit
