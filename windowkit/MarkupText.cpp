/*
 * Lays out marked-up runs in lines and draws them. LineBuilder turns text and image runs into
 * measured pieces, starting a new line at explicit breaks or, when wrapping applies, where the
 * width runs out. drawMarkup then cuts a single line with an ellipsis when asked, gives empty
 * lines the font's height, and places the block vertically and each line horizontally. It draws
 * every piece on its line's baseline inside a clip set to the rectangle.
 */
#include "windowkit/MarkupText.h"

#include <algorithm>

#include "windowkit/PaintManagerUI.h"

namespace windowkit {

namespace {

const wchar_t ELLIPSIS[] = L"\x2026";

// One piece of a line: text in one font and colour, or an image.
struct Piece {
  std::wstring text;
  HFONT font = nullptr;
  COLORREF color = 0;
  const DecodedImage* image = nullptr;
  std::wstring imageFile;
  int width = 0;
  int height = 0;
  int ascent = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int height = 0;
  // The largest ascent of the line's pieces; it fixes where the line's baseline lies.
  int ascent = 0;
};

class LineBuilder {
 public:
  LineBuilder(HDC dc, CPaintManagerUI& manager, int maxWidth, UINT style)
      : dc_(dc), manager_(manager), maxWidth_(maxWidth), style_(style) {
    // Starts with one empty line, so lines_.back() always exists for add and for the width checks.
    lines_.emplace_back();
  }

  void addText(const std::wstring& text, HFONT font, COLORREF color) {
    const TEXTMETRICW& metrics = manager_.fonts().metrics(font);
    HGDIOBJ old = SelectObject(dc_, font);
    std::wstring rest = text;
    while (!rest.empty()) {
      // The room can be negative after an image wider than the line; it is then measured as 0.
      int room = maxWidth_ - lines_.back().width;
      int fit = static_cast<int>(rest.size());
      SIZE extent = {};
      if (wraps()) {
        GetTextExtentExPointW(dc_, rest.c_str(), static_cast<int>(rest.size()), std::max(room, 0), &fit,
                              nullptr, &extent);
        if (fit < static_cast<int>(rest.size())) {
          // Break after the last space that fits, else where the room ends.
          size_t space = rest.find_last_of(L' ', fit > 0 ? static_cast<size_t>(fit - 1) : 0);
          if (space != std::wstring::npos && static_cast<int>(space) < fit) fit = static_cast<int>(space) + 1;
          // When nothing fits on a line that already has pieces, a new line starts and the text is
          // measured again against its full width.
          if (fit == 0) {
            if (!lines_.back().pieces.empty()) {
              newLine();
              continue;
            }
            fit = 1;  // a line always takes at least one character
          }
        }
      }
      Piece piece;
      piece.text = rest.substr(0, static_cast<size_t>(fit));
      // Measured again for the text actually kept, because the wrap measure covered the whole
      // rest, or nothing at all when not wrapping.
      GetTextExtentPoint32W(dc_, piece.text.c_str(), fit, &extent);
      piece.font = font;
      piece.color = color;
      piece.width = extent.cx;
      piece.height = metrics.tmHeight;
      piece.ascent = metrics.tmAscent;
      add(std::move(piece));
      rest.erase(0, static_cast<size_t>(fit));
      if (!rest.empty()) newLine();
    }
    SelectObject(dc_, old);
  }

  void addImage(const std::wstring& file) {
    const DecodedImage* image = manager_.images().get(file);
    if (!image) return;
    // An image that does not fit moves to a new line unless it would be that line's first piece,
    // so an image wider than the rectangle still gets a line of its own.
    if (wraps() && !lines_.back().pieces.empty() && lines_.back().width + image->width > maxWidth_)
      newLine();
    Piece piece;
    piece.image = image;
    piece.imageFile = file;
    piece.width = image->width;
    piece.height = image->height;
    piece.ascent = image->height;
    add(std::move(piece));
  }

  void newLine() { lines_.emplace_back(); }

  std::vector<Line>& lines() { return lines_; }

 private:
  // Without wrapping, each text run stays one piece on the current line.
  bool wraps() const { return (style_ & DT_WORDBREAK) && !(style_ & DT_SINGLELINE); }

  void add(Piece piece) {
    Line& line = lines_.back();
    line.width += piece.width;
    line.height = std::max(line.height, piece.height);
    line.ascent = std::max(line.ascent, piece.ascent);
    line.pieces.push_back(std::move(piece));
  }

  HDC dc_;
  CPaintManagerUI& manager_;
  int maxWidth_;
  UINT style_;
  std::vector<Line> lines_;
};

// Cuts a line to width, ending it in an ellipsis.
void cutWithEllipsis(HDC dc, Line& line, int width) {
  if (line.width <= width) return;
  int used = 0;
  for (size_t i = 0; i < line.pieces.size(); ++i) {
    Piece& piece = line.pieces[i];
    // Whole pieces are kept while they fit; the first piece that does not fit, or the last piece,
    // is the one cut.
    if (used + piece.width <= width && i + 1 < line.pieces.size()) {
      used += piece.width;
      continue;
    }
    // An image piece has no font, so the ellipsis takes the first piece's font. If that has none
    // either, the line ends before this piece with no ellipsis.
    HFONT font = piece.font ? piece.font : line.pieces.front().font;
    if (!font) {
      line.pieces.resize(i);
      break;
    }
    HGDIOBJ old = SelectObject(dc, font);
    SIZE dots = {};
    GetTextExtentPoint32W(dc, ELLIPSIS, 1, &dots);
    // Text room once the ellipsis is placed: a width of 100, kept pieces of 60 and an ellipsis of
    // 8 leave 32 pixels.
    int room = std::max(0, width - used - static_cast<int>(dots.cx));
    int fit = 0;
    SIZE extent = {};
    if (piece.image) {
      piece.image = nullptr;  // an image that does not fit gives its place to the ellipsis
      piece.text.clear();
    } else {
      GetTextExtentExPointW(dc, piece.text.c_str(), static_cast<int>(piece.text.size()), room, &fit,
                            nullptr, &extent);
    }
    piece.text = piece.text.substr(0, static_cast<size_t>(fit)) + ELLIPSIS;
    piece.font = font;
    GetTextExtentPoint32W(dc, piece.text.c_str(), static_cast<int>(piece.text.size()), &extent);
    SelectObject(dc, old);
    piece.width = extent.cx;
    line.pieces.resize(i + 1);
    break;
  }
  line.width = 0;
  for (const Piece& piece : line.pieces) line.width += piece.width;
}

}  // namespace

void drawMarkup(HDC dc, CPaintManagerUI& manager, const RECT& rect, const std::vector<MarkupRun>& runs,
                UIColor color, int font, UINT style) {
  int width = rect.right - rect.left;
  LineBuilder builder(dc, manager, width, style);
  for (const MarkupRun& run : runs) {
    switch (run.kind) {
      case MarkupRun::Kind::LINE_BREAK:
        if (!(style & DT_SINGLELINE)) builder.newLine();
        break;
      case MarkupRun::Kind::IMAGE:
        builder.addImage(run.text);
        break;
      case MarkupRun::Kind::TEXT: {
        HFONT runFont = manager.fonts().variant(run.font >= 0 ? run.font : font, run.bold, run.italic);
        // A run colour holds red in bits 16-23, green in 8-15 and blue in 0-7, so 0x336699 gives
        // RGB(0x33, 0x66, 0x99). Runs without a colour use the default colour.
        COLORREF runColor = run.color ? RGB((*run.color >> 16) & 0xFF, (*run.color >> 8) & 0xFF, *run.color & 0xFF)
                                      : toColorRef(color);
        builder.addText(run.text, runFont, runColor);
        break;
      }
    }
  }
  std::vector<Line>& lines = builder.lines();
  // Only a single line is cut, and only when the style asks for an end ellipsis.
  if ((style & DT_SINGLELINE) && (style & DT_END_ELLIPSIS) && !lines.empty()) cutWithEllipsis(dc, lines[0], width);

  // An empty line between others (two breaks in a row) is as high as the font's lines.
  if (lines.size() > 1) {
    const TEXTMETRICW& metrics = manager.fonts().metrics(manager.fonts().get(font));
    for (Line& line : lines)
      if (line.pieces.empty()) line.height = line.ascent = metrics.tmHeight;
  }
  int total = 0;
  for (const Line& line : lines) total += line.height;
  LONG y = rect.top;
  if (style & DT_VCENTER) y = rect.top + (rect.bottom - rect.top - total) / 2;
  if (style & DT_BOTTOM) y = rect.bottom - total;

  // SaveDC and RestoreDC put back the clip, background mode, font and text colour that the drawing
  // below changes.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  SetBkMode(dc, TRANSPARENT);
  for (const Line& line : lines) {
    LONG x = rect.left;
    if (style & DT_CENTER) x = rect.left + (width - line.width) / 2;
    if (style & DT_RIGHT) x = rect.right - line.width;
    for (const Piece& piece : line.pieces) {
      // Lines pieces up on the line's baseline: a piece with ascent 12 on a line with ascent 16 is
      // drawn 4 pixels lower.
      LONG top = y + line.ascent - piece.ascent;
      if (piece.image) {
        ImageDescription whole;
        whole.file = piece.imageFile;
        manager.renderer().drawImage(dc, *piece.image, whole,
                                     RECT{x, top, x + piece.width, top + piece.height});
      } else {
        SelectObject(dc, piece.font);
        SetTextColor(dc, piece.color);
        ExtTextOutW(dc, x, top, 0, nullptr, piece.text.c_str(), static_cast<UINT>(piece.text.size()),
                    nullptr);
      }
      x += piece.width;
    }
    y += line.height;
  }
  RestoreDC(dc, saved);
}

}  // namespace windowkit
