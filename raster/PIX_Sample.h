#pragma once
// Source sampling shared by the scaled and transform blits: nearest or bilinear at a 16.16
// position inside a sampling window, the rule at the window's right and bottom edges, and the
// mirroring of a negative destination extent.

#include <cstddef>
#include <cstdint>

// ---- The bilinear edge rule -------------------------------------------------------------------
// A bilinear sample mixes its pixel with the next pixel along the row and the pair one row
// further, by the fractions of its position. On the window's last column or last row there is
// no next pixel, and nothing beyond the window is read: a sample on the last column mixes only
// the vertical pair, on the last row only the horizontal pair, and at the last corner it is the
// pixel itself, whatever its fraction across the edge. Every road that samples follows this
// rule through this header: the scale loops and the transform walks sample through
// PIX_SampleInRow, and the fast paths that take the interior apart find it with PIX_InInterior
// (one sample) or PIX_LastPixelStart (a run of samples).

// Whether pixel i of an axis of size pixels has a next pixel: all but the last.
inline bool PIX_HasNextPixel(int64_t i, int size) {
  return i < size - 1;
}

// Whether pixel i lies inside an axis of size pixels and has a next pixel there (a negative i
// counts as outside): the interior, where a sample reads its right and lower neighbours.
inline bool PIX_InInterior(int64_t i, int size) {
  return (uint64_t)i < (uint64_t)(size - 1);
}

// The 16.16 position along an axis of size pixels from which a sample has no next pixel: the
// start of the last pixel.
inline int64_t PIX_LastPixelStart(int size) {
  return (int64_t)(size - 1) << 16;
}

// The interior sample: the pixel at p00, its right neighbour and the pair one row (sstep bytes)
// further, weighted by the 16-bit fractions fx and fy. Fills ch with A, R, G, B.
inline void PIX_MixFourNeighbours(const unsigned char* p00, ptrdiff_t sstep, int fx, int fy,
                                  int ch[4]) {
  // fx x fy reaches 2^32 - 2^17 + 1, past a signed int: the product is taken unsigned.
  const int w11 = (int)(((uint32_t)fx * (uint32_t)fy) >> 16);
  const int w01 = fy - w11, w10 = fx - w11, w00 = 65536 - fx - fy + w11;
  const unsigned char* p10 = p00 + 4;
  const unsigned char* p01 = p00 + sstep;
  const unsigned char* p11 = p01 + 4;
  // Unrolled in every caller: left to the compiler's judgement, in some scale loops it stayed a
  // loop and cost them a quarter more.
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c)
    ch[c] = (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) >> 16;
}

// ---- Sampling a window ------------------------------------------------------------------------
// A window [0, clipR) x [0, clipB) whose pixel (0, 0) is at s, rows sstep bytes apart. A sample
// outside it (negative indices included) is none: the walks leave that destination pixel alone.
// A sample is taken in two steps, its row and then its column, so that walks that keep to one
// source row along a destination row (the scale loops) work out the row's part once.

// The window row a 16.16 position cy falls in, the fraction toward the next row and whether
// there is one.
struct PIX_SampleRow {
  const unsigned char* row;
  ptrdiff_t sstep;
  int fy;
  bool hasBelow;
};

// The row of cy; false when cy lies outside the window.
inline bool PIX_SampleRowAt(const unsigned char* s, ptrdiff_t sstep, int clipB, int64_t cy,
                            PIX_SampleRow& r) {
  const int64_t sy = cy >> 16;
  if ((uint64_t)sy >= (uint64_t)clipB)
    return false;
  r.row = s + (ptrdiff_t)sy * sstep;
  r.sstep = sstep;
  r.fy = (int)(cy & 0xFFFF);
  r.hasBelow = PIX_HasNextPixel(sy, clipB);
  return true;
}

// The sample at 16.16 column cx of a window row, nearest or bilinear by the edge rule: fills ch
// with bytes A, R, G, B and returns true, or returns false when cx lies outside the window.
template <bool Bilinear>
inline bool PIX_SampleInRow(const PIX_SampleRow& r, int clipR, int64_t cx, int ch[4]) {
  const int64_t sx = cx >> 16;
  if ((uint64_t)sx >= (uint64_t)clipR)
    return false;
  const unsigned char* p00 = r.row + (ptrdiff_t)sx * 4;
  // Locals, so that the writes to ch need not be taken to change the row's fields.
  const ptrdiff_t sstep = r.sstep;
  const int fx = (int)(cx & 0xFFFF), fy = r.fy;
  const bool hasRight = PIX_HasNextPixel(sx, clipR), hasBelow = r.hasBelow;
  if (Bilinear && hasRight && hasBelow) {
    PIX_MixFourNeighbours(p00, sstep, fx, fy, ch);
  } else if (Bilinear && hasBelow) { // the last column: the vertical pair
    for (int c = 0; c < 4; ++c)
      ch[c] = (p00[c] * (65536 - fy) + p00[sstep + c] * fy) >> 16;
  } else if (Bilinear && hasRight) { // the last row: the horizontal pair
    for (int c = 0; c < 4; ++c)
      ch[c] = (p00[c] * (65536 - fx) + p00[4 + c] * fx) >> 16;
  } else { // nearest, or the last corner: the pixel itself
    ch[0] = p00[0], ch[1] = p00[1], ch[2] = p00[2], ch[3] = p00[3];
  }
  return true;
}

// The sample at 16.16 (cx, cy), for walks that move along both axes at every pixel.
template <bool Bilinear>
inline bool PIX_SampleSource(const unsigned char* s, ptrdiff_t sstep, int clipR, int clipB,
                             int64_t cx, int64_t cy, int ch[4]) {
  PIX_SampleRow r;
  return PIX_SampleRowAt(s, sstep, clipB, cy, r) && PIX_SampleInRow<Bilinear>(r, clipR, cx, ch);
}

// ---- Mirrored walks ---------------------------------------------------------------------------

// A negative destination extent draws the source mirrored along that axis: the destination span
// starts at its far end instead, and the source span is walked from its own far end.
inline void PIX_MirrorAxis(int64_t& dst, int64_t& dstExtent, float& src, float& srcExtent) {
  dst += dstExtent;
  src += srcExtent;
  srcExtent = -srcExtent;
  dstExtent = -dstExtent;
}
