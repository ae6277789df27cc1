/*
 * Builds and caches the GDI fonts of one skin. add turns a FontSpec into a LOGFONT and stores the
 * handle under its id. get resolves an id by trying the id itself, then the default id, then the
 * system message font, then the stock GUI font. variant derives bold or italic fonts from whatever
 * get resolved, and metrics measures any handle once. Every handle the table creates is held in a
 * UniqueFont member for the table's lifetime.
 */
#include "windowkit/FontTable.h"

#include "base/portable/FixedText.h"

namespace windowkit {

FontTable::FontTable() {
  NONCLIENTMETRICSW metrics = {};
  // The size of the XP form: later systems accept it, XP refuses the larger one.
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof(LOGFONTW);
  // When this call fails, systemFont_ stays empty and get falls back to DEFAULT_GUI_FONT.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
    systemFont_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
}

bool FontTable::add(int id, const FontSpec& spec, bool isDefault) {
  LOGFONTW lf = {};
  base::copyToField(lf.lfFaceName, spec.name);
  // A negative height asks GDI for the character height rather than the cell height, so size 12
  // gives 12-pixel glyphs.
  lf.lfHeight = -spec.size;
  lf.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = spec.italic ? TRUE : FALSE;
  lf.lfUnderline = spec.underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  base::UniqueFont font(CreateFontIndirectW(&lf));
  if (!font) return false;
  // Adding an id a second time replaces its entry.
  fonts_[id] = std::move(font);
  if (isDefault) defaultId_ = id;
  return true;
}

HFONT FontTable::get(int id) const {
  auto it = fonts_.find(id);
  if (it != fonts_.end()) return it->second.get();
  it = fonts_.find(defaultId_);
  if (it != fonts_.end()) return it->second.get();
  return systemFont_ ? systemFont_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT FontTable::variant(int id, bool bold, bool italic) {
  HFONT base = get(id);
  if (!bold && !italic) return base;
  // The key is the resolved handle, so ids that fall back to the same font share one variant.
  auto key = std::make_tuple(base, bold, italic);
  auto it = variants_.find(key);
  if (it != variants_.end()) return it->second.get();
  LOGFONTW lf = {};
  // On failure the plain font is returned and nothing is cached, so the next call tries again.
  if (!GetObjectW(base, sizeof(lf), &lf)) return base;
  if (bold) lf.lfWeight = FW_BOLD;
  if (italic) lf.lfItalic = TRUE;
  base::UniqueFont font(CreateFontIndirectW(&lf));
  if (!font) return base;
  HFONT made = font.get();
  variants_[key] = std::move(font);
  return made;
}

const TEXTMETRICW& FontTable::metrics(HFONT font) {
  auto it = metrics_.find(font);
  if (it != metrics_.end()) return it->second;
  TEXTMETRICW measured = {};
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  GetTextMetricsW(screen, &measured);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // A reference into the std::map stays valid when later fonts are measured and inserted.
  return metrics_[font] = measured;
}

}  // namespace windowkit
