/*
 * Draws and measures UTF-8 text in one font, either through GDI text calls or from a per-font
 * cache of glyph coverage masks. Each glyph is drawn once with GDI onto a shared render bitmap.
 * Its coverage bytes are appended to one byte store, and a record holds its size, advance and
 * offset. Codes below 128 live in a fixed array; other codes live in a list kept sorted for binary
 * search. DrawText picks a path: the cached path walks the text, renders missing glyphs on demand
 * and blends each one through DrawGlyph, while the native path hands the text to GDI.
 * SetFromFontHandle sets the font and empties the cache, so it must come before any drawing.
 */
#include "raster/sys/PIX_CachedFont.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gui/emulation/DrawingEmulation.h"
#include "raster/PIX_Blit.h"
#include "raster/PIX_Combine.h"
#include "raster/PIX_Fill.h"
#include "raster/sys/PIX_SysBitmap.h"

namespace {

// Shared by every font: the bitmap glyphs are rasterised on and the one the native path
// measures and composes in. Made on first need, deleted with the last font.
int instanceCount = 0;
PIX_SysBitmap* renderBitmap = nullptr;
PIX_SysBitmap* measureBitmap = nullptr;

// Bit 31 of the draw flags is stripped before GDI sees them. When it is set, the call stays off
// the native path unless the line height is 256 or more (see chooseCachedPath).
constexpr unsigned kBit31 = 0x80000000u;
// Any of these flags makes drawCached measure the text before placing it.
constexpr unsigned kAlignFlags =
    PIX_TEXT_VCENTER | PIX_TEXT_CENTER | PIX_TEXT_BOTTOM | PIX_TEXT_RIGHT;

// PIX_Pixel keeps red in the top byte, then green, then blue, with alpha in the low byte. COLORREF
// wants 0x00BBGGRR, so the bytes are reversed and alpha is dropped: 0x11223344 becomes 0x00332211.
COLORREF toColorRef(PIX_Pixel p) {
  return (p >> 24) | ((p >> 8) & 0xFF00) | ((p << 8) & 0xFF0000);
}

// Selected by renderGlyph when fontHandle is null.
HGDIOBJ defaultFont() {
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(OBJ_FONT));
}

// White text on an opaque black background: the R byte of a pixel is then its coverage.
void prepareRenderContext() {
  HDC dc = renderBitmap->getDC();
  ::SetTextColor(dc, 0xFFFFFF);
  ::SetBkMode(dc, 1);
  ::SetBkColor(dc, 0);
}

// Grows the shared render bitmap to a square of at least minimumSide. The text colours and
// background are set again after each resize, before anything is drawn on its context.
void ensureRenderBitmap(int minimumSide) {
  if (!renderBitmap)
    renderBitmap = new PIX_SysBitmap();
  if (renderBitmap->getWidth() < minimumSide || renderBitmap->getHeight() < minimumSide) {
    renderBitmap->resize(minimumSide, minimumSide);
    if (renderBitmap->getDC())
      prepareRenderContext();
  }
}

// Encodes a code as one to three UTF-8 bytes for GDI. Codes here come from PIX_DecodeUTF8Char or
// the 0 to 127 prerender loop, so none exceeds 16 bits. Example: 233 gives 0xC3 0xA9.
int encodeUtf8(int c, char* out) {
  if (c < 128) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 2048) {
    out[0] = static_cast<char>(0xC0 + (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 63));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 63));
  out[2] = static_cast<char>(0x80 | (c & 63));
  return 3;
}

// The extended list is sorted in this order after every insertion so that FindGlyph can
// binary-search it with the same comparison.
int compareCodes(const void* a, const void* b) {
  return static_cast<const PIX_GlyphRecord*>(a)->code -
         static_cast<const PIX_GlyphRecord*>(b)->code;
}

// Matches a UTF-8 trailing byte, 10xxxxxx.
bool isContinuation(unsigned char b) {
  return b >= 0x80 && b <= 0xBF;
}

// The coverage of one cell, turned a quarter turn into out (new width = old height).
void rotateQuarter(const uint8_t* in, int w, int h, uint8_t* out, bool up) {
  // With up set, output row y is input column w-1-y read downward; otherwise it is column y read
  // from the bottom row up. A 2-wide, 1-high [a b] becomes a column with b over a when up is set,
  // and a over b otherwise.
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < h; ++x)
      out[y * h + x] = up ? in[x * w + (w - 1 - y)] : in[(h - 1 - x) * w + y];
}

// Makes coverage two-level: bytes of 131 and above become full (255), and the rest become 0.
void threshold(uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i)
    bytes[i] = bytes[i] >= 131 ? 255 : 0;
}

// One pass in row order on thresholded bytes; only full bytes (255) make an edge.
void markEdges(uint8_t* bytes, int w, int h, bool dropEdge) {
  auto full = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && bytes[y * w + x] == 255;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Only empty bytes can become edges, and they are marked 128. Since full() tests for 255
      // only, bytes marked earlier in the pass are not taken as ink, so the edge stays one pixel
      // wide.
      if (bytes[y * w + x] != 0)
        continue;
      // dropEdge marks pixels whose left, upper-left or upper neighbour is ink, which gives a
      // shadow one pixel down and right. Otherwise any of the four neighbours counts, which gives
      // a ring. Ink on the cell border gets no edge beyond it.
      bool edge = dropEdge ? full(x - 1, y) || full(x - 1, y - 1) || full(x, y - 1)
                           : full(x, y - 1) || full(x, y + 1) || full(x - 1, y) || full(x + 1, y);
      if (edge)
        bytes[y * w + x] = 128;
    }
}

// ---- Glyph blending: one member per family and combine mode, the writer fixed in each -------

struct Destination {
  // First pixel to draw, already offset to the clipped destination column and row.
  PIX_Pixel* row0;
  ptrdiff_t step; // pixels from one drawn row to the next (negative on a flipped bitmap)
};

using Writer = PIX_PixelWriter;

// Anti-aliased family: each coverage byte scales the weight handed to write.
template <Writer write>
void blendCoverage(Destination d, const uint8_t* cov, int covStride, int w, int h, PIX_Pixel color,
                   int ia) {
  int r = PIX_Red(color), g = PIX_Green(color), b = PIX_Blue(color);
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<unsigned char*>(d.row0 + y * d.step);
    const uint8_t* c = cov + ptrdiff_t(y) * covStride;
    for (int x = 0; x < w; ++x) {
      if (!c[x])
        continue;
      // When ia is 256 the weight is coverage+1, so 255 becomes a full 256 and 1 becomes 2.
      // Otherwise the product is scaled by ia and capped at 256, because DrawGlyph leaves ia
      // unclamped for this family. Example: coverage 255 with ia 128 gives 127.
      int a = ia == 256 ? c[x] + 1 : std::min(c[x] * ia / 256, 256);
      write(p + x * 4, r, g, b, 255, a);
    }
  }
}

// Thresholded family: any nonzero byte takes the text colour at weight ia, or the colour is stored
// outright when wholeWord is set.
template <Writer write>
void blendFlat(Destination d, const uint8_t* cov, int covStride, int w, int h, PIX_Pixel color,
               int ia, bool wholeWord) {
  int r = PIX_Red(color), g = PIX_Green(color), b = PIX_Blue(color);
  for (int y = 0; y < h; ++y) {
    PIX_Pixel* p = d.row0 + y * d.step;
    const uint8_t* c = cov + ptrdiff_t(y) * covStride;
    for (int x = 0; x < w; ++x) {
      if (!c[x])
        continue;
      if (wholeWord)
        p[x] = color;
      else
        write(reinterpret_cast<unsigned char*>(p + x), r, g, b, 255, ia);
    }
  }
}

// Edge family: full bytes (255) take the text colour, and the 128 bytes left by markEdges take the
// effect colour.
template <Writer write>
void blendEffect(Destination d, const uint8_t* cov, int covStride, int w, int h, PIX_Pixel text,
                 PIX_Pixel effect, int ia, bool wholeWord) {
  for (int y = 0; y < h; ++y) {
    PIX_Pixel* p = d.row0 + y * d.step;
    const uint8_t* c = cov + ptrdiff_t(y) * covStride;
    for (int x = 0; x < w; ++x) {
      if (!c[x])
        continue;
      PIX_Pixel color = c[x] == 255 ? text : effect;
      if (wholeWord)
        p[x] = color;
      else
        write(reinterpret_cast<unsigned char*>(p + x), PIX_Red(color), PIX_Green(color),
              PIX_Blue(color), 255, ia);
    }
  }
}

// Family comes from the font flags in DrawGlyph: 0 is anti-aliased, 1 is no anti-aliasing, and 2
// is drop edge or ring.
template <Writer write>
void blendMember(int family, Destination d, const uint8_t* cov, int stride, int w, int h,
                 PIX_Pixel text, PIX_Pixel effect, int ia, bool wholeWord) {
  if (family == 0)
    blendCoverage<write>(d, cov, stride, w, h, text, ia);
  else if (family == 1)
    blendFlat<write>(d, cov, stride, w, h, text, ia, wholeWord);
  else
    blendEffect<write>(d, cov, stride, w, h, text, effect, ia, wholeWord);
}

} // namespace

// Decodes one UTF-8 character into code and returns the number of bytes used. An available below
// zero means no limit; the string's terminating zero then fails the continuation test, so no read
// passes it. A malformed or cut-short sequence yields its first byte as the code, with length 1.
// Example: C3 A9 gives (3 << 6) | 0x29 = 233, length 2.
int PIX_DecodeUTF8Char(const char* text, int* code, int available) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  auto has = [&](int n) { return available < 0 || available >= n; };
  unsigned b0 = b[0];
  if (b0 >= 0xC2 && b0 <= 0xDF && has(2) && isContinuation(b[1])) {
    *code = ((b0 & 31) << 6) | (b[1] & 63);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && has(3) && isContinuation(b[1]) && isContinuation(b[2])) {
    *code = ((b0 & 15) << 12) | ((b[1] & 63) << 6) | (b[2] & 63);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && has(4) && isContinuation(b[1]) && isContinuation(b[2]) &&
      isContinuation(b[3])) {
    *code = 32; // beyond 16 bits: drawn as a space
    return 4;
  }
  *code = static_cast<int>(b0);
  return 1;
}

PIX_CachedFont::PIX_CachedFont() {
  ++instanceCount;
}

PIX_CachedFont::~PIX_CachedFont() {
  // A handle marked as owned is deleted together with the font.
  if (flags & PIX_FONTFLAG_OWNED)
    DeleteObject(fontHandle);
  // The last font destroyed frees the shared bitmaps; they are made again the next time they are
  // needed.
  if (--instanceCount == 0) {
    delete renderBitmap;
    delete measureBitmap;
    renderBitmap = measureBitmap = nullptr;
  }
}

// Replaces the font and discards every cached glyph. The old handle is deleted only if it is owned
// and differs from the new one, so passing the same handle again keeps it alive.
void PIX_CachedFont::SetFromFontHandle(GdiObject* font, unsigned newFlags) {
  if ((flags & PIX_FONTFLAG_OWNED) && fontHandle != font)
    DeleteObject(fontHandle);
  flags = newFlags;
  fontHandle = font;
  lineHeight = 0;
  // lineHeight stays 0 when font is null or the metrics call fails; renderGlyph then uses a
  // 10-pixel cell.
  if (font) {
    if (!renderBitmap)
      renderBitmap = new PIX_SysBitmap();
    // Metrics need a context, so the render bitmap is first made at least 256 square.
    if (renderBitmap->getWidth() < 256 || renderBitmap->getHeight() <= 255) {
      renderBitmap->resize(256, 256);
      if (renderBitmap->getDC())
        prepareRenderContext();
    }
    HDC dc = renderBitmap->getDC();
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm))
      lineHeight = tm.tmHeight;
    SelectObject(dc, previous);
  }
  // An all-zero record means not rendered (coverageOffsetPlusOne is 0), so codes below 128 render
  // again on first use.
  memset(directGlyphs, 0, sizeof directGlyphs);
  extendedGlyphs.Resize(0); // the storage stays
  coverage.Resize(0, true); // the storage is released
  // Prerendering fills the ASCII records now. renderGlyph then refuses any code of 128 or more
  // that is not already listed.
  if (flags & PIX_FONTFLAG_PRERENDER)
    for (int c = 0; c < 128; ++c)
      renderGlyph(c);
}

// Each setter returns the value it replaces.
PIX_Pixel PIX_CachedFont::SetTextColor(PIX_Pixel color) {
  return std::exchange(textColor, color);
}
PIX_Pixel PIX_CachedFont::SetBkColor(PIX_Pixel color) {
  return std::exchange(bkColor, color);
}
PIX_Pixel PIX_CachedFont::SetEffectColor(PIX_Pixel color) {
  return std::exchange(effectColor, color);
}
int PIX_CachedFont::SetBkMode(int mode) {
  return std::exchange(bkMode, mode);
}
// alpha is read by DrawGlyph; drawCached swaps in the call's own alpha while it draws.
void PIX_CachedFont::SetCombineMode(int mode, float a) {
  combineMode = mode;
  alpha = a;
}

// Codes 0 to 127 always yield a record, rendered or not. Other codes are binary-searched in the
// sorted list and may yield null.
const PIX_GlyphRecord* PIX_CachedFont::FindGlyph(int code) const {
  if (code >= 0 && code < 128)
    return &directGlyphs[code];
  int count = extendedGlyphs.GetSize();
  if (count < 1)
    return nullptr;
  PIX_GlyphRecord key{0, 0, 0, 0, code};
  return static_cast<const PIX_GlyphRecord*>(
      bsearch(&key, extendedGlyphs.Get(), size_t(count), sizeof key, compareCodes));
}

PIX_GlyphRecord* PIX_CachedFont::findGlyph(int code) {
  return const_cast<PIX_GlyphRecord*>(FindGlyph(code));
}

// Returns the glyph's bytes, width times height laid out row by row, or null if the glyph is
// unrendered, empty, or would reach past the store. The offset is stored plus one so that 0 can
// mean not rendered, and the bound is checked in 64 bits so that width*height cannot overflow.
const uint8_t* PIX_CachedFont::GlyphCoverage(const PIX_GlyphRecord* glyph) const {
  if (!glyph || glyph->coverageOffsetPlusOne == 0 ||
      glyph->coverageOffsetPlusOne == PIX_GLYPH_EMPTY || glyph->width < 1 || glyph->height < 1)
    return nullptr;
  int64_t start = int64_t(glyph->coverageOffsetPlusOne) - 1;
  if (start + int64_t(glyph->width) * glyph->height > coverage.GetSize())
    return nullptr;
  return coverage.Get() + start;
}

// Marks a glyph rendered with nothing to draw. PIX_GLYPH_EMPTY stops drawableGlyph from rendering
// it again, and an advance of 0 means it takes no space.
void PIX_CachedFont::markEmpty(PIX_GlyphRecord* glyph) {
  glyph->coverageOffsetPlusOne = PIX_GLYPH_EMPTY;
  glyph->width = glyph->height = 0;
  glyph->advance = 0;
}

// Rasterises one code with GDI and appends its coverage to the store. Returns false only when it
// refuses: a line height over 1023, a prerendered font, or a list that could not grow. It returns
// true even when the glyph ends up empty.
bool PIX_CachedFont::renderGlyph(int code) {
  if (lineHeight > 1023)
    return false;
  bool added = false;
  // New codes of 128 or more are appended unsorted, and the list is sorted at the end.
  if (code >= 128 && !findGlyph(code)) {
    if (flags & PIX_FONTFLAG_PRERENDER)
      return false;
    if (!extendedGlyphs.Add(PIX_GlyphRecord{0, 0, 0, 0, code}))
      return false;
    added = true;
  }
  // A record appended last is found at the end until the list is sorted again.
  PIX_GlyphRecord* glyph =
      added ? extendedGlyphs.Get() + extendedGlyphs.GetSize() - 1 : findGlyph(code);

  // The cell bitmap is a square of twice the line height plus 8 (40 for a 16-pixel line), which
  // leaves room for overhang.
  int side = lineHeight > 0 ? 2 * lineHeight + 8 : 10;
  ensureRenderBitmap(side);
  HDC dc = renderBitmap->getDC();
  if (!dc) {
    markEmpty(glyph);
  } else {
    HGDIOBJ previous = SelectObject(dc, fontHandle ? fontHandle : defaultFont());
    // Extra columns past the advance catch ink that overhangs it: 2 below a 16-pixel line,
    // otherwise lineHeight/16+2, so 4 for a 40-pixel line.
    int extra = lineHeight < 16 ? 2 : lineHeight / 16 + 2;
    char utf8[4];
    int length = encodeUtf8(code, utf8);
    RECT measured{0, 0, 0, 0};
    ::DrawText(dc, utf8, length, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    int advance = measured.right;
    int cellWidth = advance + extra, cellHeight = measured.bottom;
    int bitmapWidth = renderBitmap->getWidth(), bitmapHeight = renderBitmap->getHeight();
    advance = std::min(advance, bitmapWidth);
    cellWidth = std::min(cellWidth, bitmapWidth);
    cellHeight = std::min(cellHeight, bitmapHeight);
    // The cell is cleared to 0 first, so only the glyph's ink leaves nonzero bytes.
    PIX_FillRect(renderBitmap, 0, 0, cellWidth, cellHeight, 0, 1.0f, PIX_COMBINE_COPY);
    RECT cell{0, 0, cellWidth, cellHeight};
    ::DrawText(dc, utf8, length, &cell, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);

    // A zero width or height, as for a character GDI draws as nothing, gives an empty record.
    if (advance < 1 || cellHeight < 1) {
      markEmpty(glyph);
    } else {
      glyph->advance = advance;
      if (flags & PIX_FONTFLAG_BLUR)
        PIX_Blur(renderBitmap, renderBitmap, 0, 0, 0, 0, cellWidth, cellHeight);
      int oldSize = coverage.GetSize();
      int64_t wanted = int64_t(oldSize) + int64_t(cellWidth) * cellHeight;
      // The store must grow by a whole cell. If the size would exceed INT_MAX, or the resize falls
      // short, the glyph is left empty.
      if (wanted > INT_MAX || (coverage.Resize(int(wanted)), coverage.GetSize() != wanted)) {
        markEmpty(glyph); // the store could not grow: nothing to draw, no advance
      } else {
        glyph->coverageOffsetPlusOne = uint32_t(oldSize) + 1;
        uint8_t* out = coverage.Get() + oldSize;
        int width = advance;
        PIX_Pixel* bits = renderBitmap->getBits();
        int span = renderBitmap->getRowSpan();
        bool flipped = renderBitmap->isFlipped();
        bool invert = (flags & PIX_FONTFLAG_INVERT) != 0;
        for (int y = 0; y < cellHeight; ++y) {
          // Flipped bitmaps keep row 0 at the bottom, so rows are read from the end.
          int row = flipped ? bitmapHeight - 1 - y : y;
          const auto* src = reinterpret_cast<const uint8_t*>(bits + ptrdiff_t(row) * span);
          for (int x = 0; x < cellWidth; ++x) {
            // Byte 1 of each 4-byte pixel is taken as coverage, inverted if the font asks for it.
            uint8_t v = src[x * 4 + 1];
            // width grows past the advance only as far as the rightmost inked column: an advance
            // of 10, a cell of 12 and ink in column 10 give a width of 11.
            if (v && x >= advance)
              width = std::max(width, x + 1);
            out[y * cellWidth + x] = invert ? uint8_t(255 - v) : v;
          }
        }
        // Rows are packed from the cell stride down to width. Row 0 is already in place, and each
        // row moves to a lower or equal address, so working forward never overwrites a row not yet
        // moved. The store then shrinks to fit, and out is read again in case the resize moved it.
        if (width < cellWidth) {
          for (int y = 1; y < cellHeight; ++y)
            memmove(out + y * width, out + y * cellWidth, size_t(width));
          coverage.Resize(oldSize + width * cellHeight);
          out = coverage.Get() + oldSize;
        }
        int height = cellHeight;
        // The render bitmap's pixels serve as scratch space. They hold four bytes per pixel, and
        // width and height never exceed the bitmap's size, so the copy fits. advance is kept as
        // measured and serves as the step in vertical text.
        if (flags & PIX_FONTFLAG_ROTATED) {
          auto* scratch = reinterpret_cast<uint8_t*>(renderBitmap->getBits());
          memcpy(scratch, out, size_t(width) * height);
          rotateQuarter(scratch, width, height, out, (flags & PIX_FONTFLAG_ROTATE_UP) != 0);
          std::swap(width, height);
        }
        if (flags & PIX_FONTFLAG_NOAA)
          threshold(out, width * height);
        // Edge modes work on two-level coverage, so the thresholded bytes are outlined in place.
        if (flags & (PIX_FONTFLAG_DROPEDGE | PIX_FONTFLAG_RING)) {
          threshold(out, width * height);
          markEdges(out, width, height, (flags & PIX_FONTFLAG_DROPEDGE) != 0);
        }
        glyph->width = width;
        glyph->height = height;
      }
    }
  }
  // Sorting may move records, so any pointer into the list taken above is stale afterwards.
  if (added && extendedGlyphs.GetSize() >= 2)
    qsort(extendedGlyphs.Get(), size_t(extendedGlyphs.GetSize()), sizeof(PIX_GlyphRecord),
          compareCodes);
  return true;
}

// Blends one cached glyph with its top-left at x,y, clipped to clip and to the bitmap. Returns
// false when nothing lies inside, and true once drawing starts, even if only the background was
// filled.
bool PIX_CachedFont::DrawGlyph(PIX_IBitmap* bitmap, unsigned short code, int x, int y,
                               const RECT* clip) {
  const PIX_GlyphRecord* glyph = FindGlyph(code);
  const uint8_t* cov = GlyphCoverage(glyph);
  if (!glyph || !cov || !bitmap || !clip)
    return false;
  int w = glyph->width, h = glyph->height;
  if (clip->right <= x || clip->bottom <= y || x + w <= clip->left || y + h <= clip->top)
    return false;
  // skipX and skipY count the glyph columns and rows cut off at the top left: at x=-3 with a clip
  // left of 0, skipX is 3 and dx is 0.
  int skipX = std::max(0, clip->left - x), skipY = std::max(0, clip->top - y);
  int drawW = std::min(w, clip->right - x) - skipX;
  int drawH = std::min(h, clip->bottom - y) - skipY;
  int dx = x + skipX, dy = y + skipY;
  // The clip may reach past the bitmap; never draw outside it.
  int bw = bitmap->getWidth(), bh = bitmap->getHeight();
  if (dx < 0) {
    skipX -= dx, drawW += dx, dx = 0;
  }
  if (dy < 0) {
    skipY -= dy, drawH += dy, dy = 0;
  }
  drawW = std::min(drawW, bw - dx);
  drawH = std::min(drawH, bh - dy);
  PIX_Pixel* bits = bitmap->getBits();
  if (drawW < 1 || drawH < 1 || !bits)
    return false;

  // bkMode 1 fills the glyph's clipped box with bkColor before the text is drawn.
  if (bkMode == 1)
    PIX_FillRect(bitmap, dx, dy, drawW, drawH, bkColor, alpha, combineMode & ~0x10000);
  int mode = combineMode & 0xFF;
  int ia = PIX_WeightFromAlpha(alpha);
  // Modes above 5, or a zero weight, draw no text, but the background may already have been
  // filled.
  if (mode > 5 || ia == 0)
    return true;
  int family = (flags & PIX_FONTFLAG_NOAA)                                  ? 1
               : (flags & (PIX_FONTFLAG_DROPEDGE | PIX_FONTFLAG_RING)) != 0 ? 2
                                                                            : 0;
  // Only the anti-aliased family keeps weights above 256; blendCoverage caps them per pixel.
  if (family != 0)
    ia = std::min(ia, 256);
  // At full alpha in mode 0, the thresholded families store the colour directly instead of
  // blending it.
  bool wholeWord = family != 0 && alpha == 1.0f && mode == 0;
  ptrdiff_t span = bitmap->getRowSpan();
  Destination d;
  // On a flipped bitmap, drawn row dy lies bh-1-dy rows from the start of storage, and each next
  // drawn row sits one row earlier.
  if (bitmap->isFlipped()) {
    d.row0 = bits + ptrdiff_t(bh - 1 - dy) * span + dx;
    d.step = -span;
  } else {
    d.row0 = bits + ptrdiff_t(dy) * span + dx;
    d.step = span;
  }
  // Coverage rows are w bytes apart, so the first byte to draw is skipY rows and skipX bytes in.
  const uint8_t* first = cov + ptrdiff_t(skipY) * w + skipX;
  // PIX_WithPlainWriter calls the lambda with the writer for this mode, which fixes the template
  // argument.
  PIX_WithPlainWriter(mode, [&](auto op) {
    blendMember<decltype(op)::writer>(family, d, first, w, drawW, drawH, textColor, effectColor, ia,
                                      wholeWord);
  });
  return true;
}

// A bitmap extension can force the cached path. Otherwise the native path needs a font that
// prefers it, has a handle and has none of the other flag bits tested here. The call must lack
// foreground alpha and bit 31, and there must be no line spacing addend unless the text is
// single-line. Outside the forced case, a line height of 256 or more goes native.
bool PIX_CachedFont::chooseCachedPath(PIX_IBitmap* bitmap, unsigned f) const {
  if (bitmap && bitmap->extensionCall(PIX_EXTENSION_FORCE_CACHED_TEXT, nullptr) != 0)
    return true;
  bool native = (flags & PIX_FONTFLAG_PREFER_NATIVE) && !(flags & 0x1F7) && fontHandle &&
                !(f & (PIX_TEXT_USEFGALPHA | kBit31)) &&
                (lineSpacingAddend == 0 || (f & PIX_TEXT_SINGLELINE));
  return lineHeight < 256 && !native;
}

// Needs rect, and also a bitmap unless it is only measuring. Bit 31 is stripped from what GDI and
// the measuring code see, but passed on whole to the path choice and to drawCached.
int PIX_CachedFont::DrawText(PIX_IBitmap* bitmap, const char* text, int count, RECT* rect,
                             unsigned flags) {
  if ((!(flags & PIX_TEXT_CALCRECT) && !bitmap) || !rect)
    return 0;
  unsigned f = flags & ~kBit31;
  if (chooseCachedPath(bitmap, flags)) {
    if (f & PIX_TEXT_CALCRECT)
      return measureCached(text, count, rect, f);
    return drawCached(bitmap, text, count, rect, flags);
  }
  return drawNative(bitmap, text, count, rect, f);
}

// Draws with GDI straight into the bitmap's own context; when measuring, the measured rect is
// written back.
int PIX_CachedFont::drawNative(PIX_IBitmap* bitmap, const char* text, int count, RECT* rect,
                               unsigned f) {
  HDC dc = bitmap ? bitmap->getDC() : nullptr;
  // Bitmaps without a context, and null bitmaps when measuring, go through the scratch bitmap
  // instead.
  if (!dc)
    return drawNativeThroughScratch(bitmap, text, count, rect, f);
  HGDIOBJ previous = SelectObject(dc, fontHandle);
  ::SetTextColor(dc, toColorRef(textColor));
  ::SetBkMode(dc, bkMode);
  if (bkMode == 1)
    ::SetBkColor(dc, toColorRef(bkColor));
  RECT r = *rect;
  int result = ::DrawText(dc, text, count, &r, f | DT_NOPREFIX);
  if (f & PIX_TEXT_CALCRECT)
    *rect = r;
  SelectObject(dc, previous);
  return result;
}

// Measures on the shared scratch bitmap. To draw, it copies the destination area into the scratch,
// draws the text there with GDI, and blits the area back with alpha, so pixels between the glyphs
// keep the target's content.
int PIX_CachedFont::drawNativeThroughScratch(PIX_IBitmap* bitmap, const char* text, int count,
                                             RECT* rect, unsigned f) {
  if (!measureBitmap)
    measureBitmap = new PIX_SysBitmap();
  if (measureBitmap->getWidth() < 4 || measureBitmap->getHeight() < 4)
    measureBitmap->resize(std::max(4, measureBitmap->getWidth()),
                          std::max(4, measureBitmap->getHeight()));
  HDC dc = measureBitmap->getDC();
  if (!dc)
    return 0;
  HGDIOBJ previous = SelectObject(dc, fontHandle);
  RECT m{0, 0, 0, 0};
  int result = ::DrawText(dc, text, count, &m, (f & ~0xB7u) | 0x81);
  SelectObject(dc, previous);
  // Only right and bottom of the measurement are used, since it starts from an empty rect at 0,0.
  int width = m.right, height = m.bottom;
  if (f & PIX_TEXT_CALCRECT) {
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return result;
  }
  // Placement follows the alignment flags: centring in 0..100 with a width of 40 puts x at 30.
  int x = (f & PIX_TEXT_RIGHT)    ? rect->right - width
          : (f & PIX_TEXT_CENTER) ? (rect->left + rect->right - width) / 2
                                  : rect->left;
  int y = (f & PIX_TEXT_BOTTOM)    ? rect->bottom - height
          : (f & PIX_TEXT_VCENTER) ? (rect->top + rect->bottom - height) / 2
                                   : rect->top;
  // area is the text box cut to the bitmap and, unless NOCLIP is set, to rect.
  RECT area{std::max(x, 0), std::max(y, 0), std::min(x + width, bitmap->getWidth()),
            std::min(y + height, bitmap->getHeight())};
  if (!(f & PIX_TEXT_NOCLIP)) {
    area.right = std::min(area.right, rect->right);
    area.bottom = std::min(area.bottom, rect->bottom);
    area.left = std::max(area.left, std::max(rect->left, 0));
    area.top = std::max(area.top, std::max(rect->top, 0));
  }
  int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  if (areaWidth < 1 || areaHeight < 1)
    return result;
  int offsetX = x - area.left, offsetY = y - area.top; // where the text starts in the area
  // The scratch bitmap only grows, so it keeps the largest area seen so far.
  if (measureBitmap->getWidth() < areaWidth || measureBitmap->getHeight() < areaHeight)
    measureBitmap->resize(std::max(areaWidth, measureBitmap->getWidth()),
                          std::max(areaHeight, measureBitmap->getHeight()));
  // The context is fetched again after a possible resize.
  dc = measureBitmap->getDC();
  if (!dc)
    return result;
  PIX_BlitRect(measureBitmap, bitmap, 0, 0, &area, 1.0f, PIX_COMBINE_COPY);
  previous = SelectObject(dc, fontHandle);
  ::SetTextColor(dc, toColorRef(textColor));
  ::SetBkMode(dc, bkMode);
  if (bkMode == 1)
    ::SetBkColor(dc, toColorRef(bkColor));
  RECT at{offsetX, offsetY, offsetX + width, offsetY + height};
  ::DrawText(dc, text, count, &at, (f & ~0x136u) | DT_NOPREFIX);
  SelectObject(dc, previous);
  PIX_Blit(bitmap, measureBitmap, area.left, area.top, 0, 0, areaWidth, areaHeight, alpha,
           PIX_COMBINE_COPY);
  return result;
}

// Renders the glyph on first use. Returns null when the glyph cannot be rendered or has nothing to
// draw, so callers skip it without advancing.
const PIX_GlyphRecord* PIX_CachedFont::drawableGlyph(int code) {
  const PIX_GlyphRecord* glyph = FindGlyph(code);
  if (!glyph || glyph->coverageOffsetPlusOne == 0) {
    if (!renderGlyph(code))
      return nullptr;
    glyph = FindGlyph(code);
  }
  if (!glyph || glyph->coverageOffsetPlusOne == 0 ||
      glyph->coverageOffsetPlusOne == PIX_GLYPH_EMPTY)
    return nullptr;
  return glyph;
}

// Walks the text: a positive count is never run past, and never read past.
template <class OnChar, class OnLineFeed>
static void walkText(const char* text, int count, OnChar onChar, OnLineFeed onLineFeed,
                     bool singleLine) {
  // A count of 0 draws nothing, and a negative count runs to the terminating zero. The decoder is
  // told how many bytes are left, so n never exceeds a positive count, and a sequence cut off by
  // the count decodes byte by byte.
  while (count != 0 && *text) {
    int code = 0;
    int n = PIX_DecodeUTF8Char(text, &code, count > 0 ? count : -1);
    text += n;
    if (count > 0)
      count -= n;
    // Carriage returns are dropped. A line feed ends the line unless singleLine is set, in which
    // case it is drawn as a space.
    if (code == 13)
      continue;
    if (code == 10 && !singleLine) {
      onLineFeed();
      continue;
    }
    onChar(code == 10 ? 32 : code);
  }
}

// Returns the text's extent without drawing, rendering glyphs as needed. rect keeps its top left
// and gets a new right and bottom; the result is the height, or the width for vertical text.
int PIX_CachedFont::measureCached(const char* text, int count, RECT* rect, unsigned f) {
  int extentW = 0, extentH = 0;
  if (text && *text && count != 0) {
    int x = 0, y = 0;
    int step = lineHeight + lineSpacingAddend;
    bool vertical = isVertical();
    walkText(
        text, count,
        [&](int code) {
          const PIX_GlyphRecord* g = drawableGlyph(code);
          if (!g)
            return;
          if (vertical) {
            int oldY = y;
            y += g->advance;
            extentW = std::max(extentW, x + g->width);
            extentH = std::max({extentH, oldY + g->height, y});
          } else {
            int oldX = x;
            x += g->advance;
            // The extent covers both the pen and the ink: two glyphs with advance 8 and width 9
            // give 9, then max(9, 17, 16) = 17.
            extentW = std::max({extentW, oldX + g->width, x});
            extentH = std::max(extentH, y + g->height);
          }
        },
        [&] {
          // Each line feed moves one line height plus lineSpacingAddend across the lines and
          // restarts the pen.
          if (vertical) {
            x += step;
            y = 0;
          } else {
            y += step;
            x = 0;
          }
        },
        (f & PIX_TEXT_SINGLELINE) != 0);
  }
  rect->right = rect->left + extentW;
  rect->bottom = rect->top + extentH;
  return isVertical() ? extentW : extentH;
}

// Places the text in rect, aligned by a single-line measurement when asked, then draws it glyph by
// glyph through DrawGlyph. Returns how far the drawn glyphs reach across the lines from the start.
int PIX_CachedFont::drawCached(PIX_IBitmap* bitmap, const char* text, int count, RECT* rect,
                               unsigned flags) {
  if (!text)
    return 0;
  float storedAlpha = alpha;
  float callAlpha = alpha;
  // USEFGALPHA scales alpha by the text colour's low byte: alpha 1.0 with a byte of 128 gives
  // about 0.502.
  if (flags & PIX_TEXT_USEFGALPHA)
    callAlpha = alpha * float(textColor & 0xFF) / 255.0f;
  if (callAlpha == 0.0f)
    return 0;
  // With both low font flag bits set, the text runs upward from the bottom of the measured box.
  bool upward = (this->flags & 3) == 3;
  int x = rect->left, y = rect->top;
  if ((flags & kAlignFlags) || upward) {
    RECT m = *rect;
    // Bit 31 is carried into the measuring call, so that call also stays off the native path when
    // the caller asked for this.
    DrawText(bitmap, text, count, &m, PIX_TEXT_CALCRECT | PIX_TEXT_SINGLELINE | (flags & kBit31));
    int mw = m.right - m.left, mh = m.bottom - m.top;
    // Centring in a 100-wide rect with a 40-wide measurement adds 30 to x.
    if (flags & PIX_TEXT_CENTER)
      x += (rect->right - rect->left - mw) / 2;
    else if (flags & PIX_TEXT_RIGHT)
      x = rect->right - mw;
    if (flags & PIX_TEXT_VCENTER)
      y += (rect->bottom - rect->top - mh) / 2;
    else if (flags & PIX_TEXT_BOTTOM)
      y = rect->bottom - mh;
    if (upward)
      y += mh;
  }
  // With NOCLIP the clip is only the whole bitmap. Otherwise it is rect within the bitmap, and an
  // empty result draws nothing.
  RECT clip{0, 0, bitmap->getWidth(), bitmap->getHeight()};
  if (!(flags & PIX_TEXT_NOCLIP)) {
    clip = RECT{std::max(rect->left, 0), std::max(rect->top, 0),
                std::min(rect->right, bitmap->getWidth()),
                std::min(rect->bottom, bitmap->getHeight())};
    if (clip.right <= clip.left || clip.bottom <= clip.top)
      return 0;
  }
  // DrawGlyph reads the member alpha, so the call's alpha replaces it until the text is drawn.
  alpha = callAlpha;
  int startX = x, startY = y;
  int drawnRight = startX, drawnBottom = startY;
  int step = lineHeight + lineSpacingAddend;
  bool vertical = isVertical();
  walkText(
      text, count,
      [&](int code) {
        const PIX_GlyphRecord* g = drawableGlyph(code);
        if (!g)
          return;
        int w = g->width, h = g->height, advance = g->advance;
        // Going up, each glyph is placed above the pen, and the pen then moves by h - advance, a
        // net rise of advance. With h 12, advance 10 and y 100, the glyph draws at 88 and y is
        // left at 90.
        if (upward)
          y -= h;
        bool drawn = DrawGlyph(bitmap, static_cast<unsigned short>(code), x, y, &clip);
        if (vertical) {
          if (drawn)
            drawnRight = std::max(drawnRight, x + w);
          y += upward ? h - advance : advance;
        } else {
          if (drawn)
            drawnBottom = std::max(drawnBottom, y + h);
          x += advance;
        }
      },
      [&] {
        if (vertical) {
          x += step;
          y = startY;
        } else {
          y += step;
          x = startX;
        }
      },
      (flags & PIX_TEXT_SINGLELINE) != 0);
  alpha = storedAlpha;
  // Only glyphs that actually drew count, so fully clipped text returns 0.
  return vertical ? drawnRight - startX : drawnBottom - startY;
}
