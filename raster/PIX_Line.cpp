/*
 * Draws straight lines into a bitmap's stored rows. Integer lines are flipped to stored row order
 * when the bitmap is flipped and clipped in 64-bit. Each is then drawn as a run, an exact
 * 45-degree diagonal or a general sloped walk. Anti-aliased float lines are clipped in float and
 * walked with a 16.16 fraction along the minor axis. Every drawer picks its paint instance once
 * through the PIX_With*Paint helpers and hands it to a template loop, so the combine operation is
 * fixed inside the loop. Dashed lines draw only horizontal or vertical segments after clipping.
 */
#include "raster/PIX_Line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/PIX_Limits.h"
#include "raster/PIX_Paint.h"
#include "raster/PIX_Surface.h"

namespace {

// ---- Clipping ---------------------------------------------------------------------------------

int OutCode(int64_t x, int64_t y, int64_t w, int64_t h) {
  // Bits: 1 left of column 0, 2 at or right of column w, 4 above row 0, 8 at or below row h; 0
  // means inside. Example: (-3, 12) in a 10 by 10 box gives 1 | 8 = 9.
  int code = 0;
  if (x < 0)
    code |= 1;
  else if (x >= w)
    code |= 2;
  if (y < 0)
    code |= 4;
  else if (y >= h)
    code |= 8;
  return code;
}

// Cohen-Sutherland on 64-bit coordinates, so that points and boxes anywhere in the int range
// can be offset and clipped without overflow. Each pass puts one point on a border, the
// crossing computed from the first point of the segment as it stands.
bool ClipSegment(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t w, int64_t h) {
  int c1 = OutCode(x1, y1, w, h), c2 = OutCode(x2, y2, w, h);
  // Example, (0,0) to (20,20) in 10 by 10. The bottom crossing is computed at y = 10 but placed on
  // row 9, giving (10,9) with code 2. The right crossing then gives (9,10) with code 8, and the
  // bottom one again gives (9,9), inside. A moved point can land outside like this, so several
  // passes may be needed; after 64 the segment is refused.
  for (int pass = 0; pass < 64; ++pass) {
    if (!(c1 | c2))
      return true;
    // A shared outside bit means both points lie beyond the same border, so nothing of the segment
    // is visible.
    if (c1 & c2)
      return false;
    // The point that is outside moves, the first one when both are out.
    const bool first = c1 != 0;
    const int c = first ? c1 : c2;
    // dy is never 0 when a row bit is chosen: an end on the same row would carry the same bit and
    // have been refused above. The same holds for dx with column bits.
    const double dx = (double)(x2 - x1), dy = (double)(y2 - y1);
    int64_t x, y;
    // Rows are tried before columns. Crossings are computed on the border lines y = h, y = 0, x =
    // w and x = 0, truncated toward zero, and those at h or w are put one back, on h - 1 or w - 1.
    if (c & 8) {
      x = x1 + (int64_t)((double)(h - y1) * dx / dy);
      y = h - 1;
    } else if (c & 4) {
      x = x1 + (int64_t)((double)(0 - y1) * dx / dy);
      y = 0;
    } else if (c & 2) {
      y = y1 + (int64_t)(dy * (double)(w - x1) / dx);
      x = w - 1;
    } else {
      y = y1 + (int64_t)(dy * (double)(0 - x1) / dx);
      x = 0;
    }
    if (first) {
      x1 = x, y1 = y, c1 = OutCode(x, y, w, h);
    } else {
      x2 = x, y2 = y, c2 = OutCode(x, y, w, h);
    }
  }
  return false;
}

bool Finite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// ---- Runs and diagonals -----------------------------------------------------------------------

template <class Paint> void PaintRun(PIX_Pixel* p, int n, ptrdiff_t step, Paint paint, int w) {
  for (int i = 0; i < n; ++i, p += step)
    paint(p, w);
}

// A horizontal or vertical run of n pixels, by mode and opacity (copy at 1.0, 0.5, 0.25 and 0.75
// on whole words).
void DrawRun(PIX_Pixel* p, int n, ptrdiff_t step, PIX_Pixel colour, float alpha, int op) {
  // Only copy has the whole-word shortcuts. The weight passed beside each equals alpha x 256, and
  // these paints ignore it.
  if (op == 0) {
    if (alpha == 1.0f)
      return PaintRun(p, n, step, PIX_PaintOverwrite{colour}, 256);
    if (alpha == 0.5f)
      return PaintRun(p, n, step, PIX_PaintHalfWord{colour}, 128);
    if (alpha == 0.25f)
      return PaintRun(p, n, step, PIX_PaintQuarterWord{colour}, 64);
    if (alpha == 0.75f)
      return PaintRun(p, n, step, PIX_PaintThreeQuarterWord{colour}, 192);
  }
  // Any other alpha or mode goes through the plain instances; when those draw nothing (weight 0,
  // or an operation above 5) the run is left untouched.
  const int ia = PIX_WeightFromAlpha(alpha);
  PIX_WithPlainPaint(op, ia, colour, [&](auto paint) { PaintRun(p, n, step, paint, ia); });
}

// Anti-aliased diagonal: main pixels at 3/4 of the weight, and after every main pixel but the
// last the two pixels flanking the step at 1/4.
template <class MainPaint, class SidePaint>
void PaintDiagonalSmooth(PIX_Pixel* p, int n, ptrdiff_t sx, ptrdiff_t sy, MainPaint main,
                         SidePaint side, int wMain, int wSide) {
  // n steps give n + 1 main pixels and n pairs of side pixels. Example n = 3 going right and down:
  // main at (0,0) to (3,3), sides at (1,0),(0,1), (2,1),(1,2), (3,2),(2,3).
  for (int i = 0; i <= n; ++i, p += sx + sy) {
    main(p, wMain);
    if (i < n) {
      side(p + sx, wSide);
      side(p + sy, wSide);
    }
  }
}

void DrawDiagonal(PIX_Pixel* p, int n, ptrdiff_t sx, ptrdiff_t sy, PIX_Pixel colour, float alpha,
                  int op, bool aa) {
  // Opaque copy: the plain diagonal overwrites n + 1 pixels, each step one column and one row at
  // once. The smooth one uses the whole-word paints at 192 and 64.
  if (op == 0 && alpha == 1.0f) {
    if (!aa)
      return PaintRun(p, n + 1, sx + sy, PIX_PaintOverwrite{colour}, 256);
    return PaintDiagonalSmooth(p, n, sx, sy, PIX_PaintThreeQuarterWord{colour},
                               PIX_PaintQuarterWord{colour}, 192, 64);
  }
  const int ia = PIX_WeightFromAlpha(alpha);
  if (!aa) {
    PIX_WithPlainPaint(op, ia, colour, [&](auto paint) { PaintRun(p, n + 1, sx + sy, paint, ia); });
    return;
  }
  PIX_WithSmoothPaint(op, ia, colour, [&](auto paint) {
    // The shares truncate: at ia 200 the main pixels take 150 and the side pixels 50; at ia 3 the
    // sides take 0.
    PaintDiagonalSmooth(p, n, sx, sy, paint, paint, (3 * ia) / 4, ia / 4);
  });
}

// ---- General slope ----------------------------------------------------------------------------

// The walk from both ends at once with one error sequence: P forward from the first end, Q
// backward from the second, so that the same two end points give the same pixels in either order.
// (A line cut by the clipper can still differ from its reverse: each is cut from its own first
// point.)
template <class Paint>
void WalkSloped(PIX_Pixel* first, PIX_Pixel* second, int n, ptrdiff_t major, ptrdiff_t minor,
                int slope, Paint paint, int ia) {
  // P and Q meet in the middle. Each of the half iterations paints two pixels, and an even n adds
  // the middle pixel from P, so n + 1 pixels in all. Example n = 4: P paints majors 0 and 1, Q
  // paints 4 and 3, then P paints 2.
  PIX_Pixel* P = first;
  PIX_Pixel* Q = second;
  int err = 0;
  const int half = (n + 1) / 2;
  for (int i = 0; i < half; ++i) {
    paint(P, ia);
    paint(Q, ia);
    err += slope;
    // err is the 16.16 minor offset. Once it passes one half, both ends step one minor pixel
    // toward each other and err drops by one pixel. Example n = 4, |m| = 1, slope 16384: after the
    // second step err is 32768, so the middle pixel sits one minor row over.
    if (err > 0x7FFF) {
      P += minor;
      Q -= minor;
      err -= 0x10000;
    }
    P += major;
    Q -= major;
  }
  if (n % 2 == 0)
    paint(P, ia);
}

// The weight ia of an anti-aliased step split between the main pixel and its minor-axis
// neighbour by e, the error's high byte: 255 - e and e at full weight, else those shares of ia.
struct StepWeights {
  int main, side;
};

StepWeights SplitStep(int e, int ia) {
  // At full weight the shares sum to 255. Otherwise each share is scaled by ia / 256: e = 64 with
  // ia = 128 gives 95 and 32.
  if (ia == 256)
    return {255 - e, e};
  return {((255 - e) * ia) >> 8, (e * ia) >> 8};
}

// The anti-aliased walk: end pixels at the full weight, then each step's weight split between
// the main pixel and its minor-axis neighbour.
template <class Paint>
void WalkSlopedSmooth(PIX_Pixel* first, PIX_Pixel* second, int n, ptrdiff_t major, ptrdiff_t minor,
                      int slope, Paint paint, int ia) {
  paint(first, ia);
  paint(second, ia);
  PIX_Pixel* P = first + major;
  PIX_Pixel* Q = second - major;
  // err starts one step in, where P and Q now stand. Unlike the plain walk, the minor step comes
  // only when err reaches a whole pixel, so err >> 8 is how far the line has moved into the next
  // minor pixel.
  int err = slope;
  const int half = (n + 1) / 2;
  // The loop starts at 1 because the ends are already painted. Example n = 3: ends at majors 0 and
  // 3, and the loop paints 1 and 2. For n = 4 the loop paints 1 and 3, and the middle 2 is split
  // from P after it.
  for (int i = 1; i < half; ++i) {
    const StepWeights w = SplitStep(err >> 8, ia);
    paint(P, w.main);
    paint(Q, w.main);
    paint(P + minor, w.side);
    paint(Q - minor, w.side);
    err += slope;
    if (err >= 0x10000) {
      P += minor;
      Q -= minor;
      err -= 0x10000;
    }
    P += major;
    Q -= major;
  }
  if (n % 2 == 0) {
    const StepWeights w = SplitStep(err >> 8, ia);
    paint(P, w.main);
    paint(P + minor, w.side);
  }
}

void DrawSloped(const PIX_Surface& s, int x1, int y1, int x2, int y2, PIX_Pixel colour, float alpha,
                int op, bool aa) {
  // PIX_Line sends here only lines that are neither horizontal, vertical nor diagonal. So |n| >
  // |m| >= 1, n is at least 2 once made positive, and slope stays below 65536.
  const int dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::abs(dx) > std::abs(dy);
  // The row step divided by the four bytes of a pixel gives the pointer step between rows.
  const ptrdiff_t span = s.rowStep / 4;
  ptrdiff_t major = xMajor ? 1 : span, minor = xMajor ? span : 1;
  int n = xMajor ? dx : dy, m = xMajor ? dy : dx;
  PIX_Pixel* first = s.pixel(x1, y1);
  PIX_Pixel* second = s.pixel(x2, y2);
  // The walk runs toward increasing major. A negative major length swaps the ends, and both
  // lengths change sign, so the minor direction still matches.
  if (n < 0) {
    std::swap(first, second);
    n = -n;
    m = -m;
  }
  if (m < 0)
    minor = -minor;
  // Example dx = 10, dy = 3: x-major, and slope = 3 / 10 x 65536, truncated to 19660.
  const int slope = (int)((double)std::abs(m) / (double)n * 65536.0);
  const int ia = PIX_WeightFromAlpha(alpha);
  if (!aa) {
    PIX_WithPlainPaint(op, ia, colour, [&](auto paint) {
      WalkSloped(first, second, n, major, minor, slope, paint, ia);
    });
    return;
  }
  PIX_WithSmoothPaint(op, ia, colour, [&](auto paint) {
    WalkSlopedSmooth(first, second, n, major, minor, slope, paint, ia);
  });
}

// ---- Float line -------------------------------------------------------------------------------

template <class Paint>
void WalkFloat(PIX_Pixel* p, int count, ptrdiff_t major, ptrdiff_t minor, int err, int slope16,
               Paint paint, int ia) {
  for (int i = 0; i <= count; ++i) {
    const StepWeights w = SplitStep(err >> 8, ia);
    paint(p, w.main);
    paint(p + minor, w.side);
    err += slope16;
    if (err >= 0x10000) {
      p += minor;
      err -= 0x10000;
    }
    p += major;
  }
}

// Largest coordinate a float line may truncate to an int.
constexpr float kMaxIntCoord = 2147483520.0f; // the largest float below 2^31

// NaN fails both comparisons and is refused. A float outside this range has no defined conversion
// to int.
bool FitsInt(float v) {
  return v >= -kMaxIntCoord && v <= kMaxIntCoord;
}

} // namespace

// The ends are written back saturated to int even when the line is refused. After an accepted clip
// they lie inside the bitmap.
bool PIX_ClipLine(int* x1, int* y1, int* x2, int* y2, int width, int height) {
  int64_t a = *x1, b = *y1, c = *x2, d = *y2;
  const bool inside = ClipSegment(a, b, c, d, width, height);
  *x1 = PIX_Saturate(a), *y1 = PIX_Saturate(b), *x2 = PIX_Saturate(c), *y2 = PIX_Saturate(d);
  return inside;
}

// Shifting by the low corner makes this the clip against 0 to xhi - xlo, which excludes the high
// edges: the rectangle (10,10)-(20,20) keeps x and y in 10 to 19. The 64-bit shift and size stay
// exact for any int corners.
bool PIX_ClipLineToRect(int* x1, int* y1, int* x2, int* y2, int xlo, int ylo, int xhi, int yhi) {
  int64_t a = (int64_t)*x1 - xlo, b = (int64_t)*y1 - ylo, c = (int64_t)*x2 - xlo,
          d = (int64_t)*y2 - ylo;
  const bool inside = ClipSegment(a, b, c, d, (int64_t)xhi - xlo, (int64_t)yhi - ylo);
  *x1 = PIX_Saturate(a + xlo), *y1 = PIX_Saturate(b + ylo), *x2 = PIX_Saturate(c + xlo),
  *y2 = PIX_Saturate(d + ylo);
  return inside;
}

bool PIX_ClipFloatLine(float* x1, float* y1, float* x2, float* y2, int width, int height) {
  // A coordinate that is not a number passes every comparison: refuse it here.
  if (!Finite(*x1, *y1, *x2, *y2))
    return false;
  // This box is narrower than the integer one. With width 10, x must lie in [0, 9), and bottom and
  // right crossings are placed on H - 1 and W - 1.
  const float W = (float)(width - 1), H = (float)(height - 1);
  auto code = [W, H](float x, float y) {
    int c = 0;
    if (x < 0)
      c |= 1;
    else if (x >= W)
      c |= 2;
    if (y < 0)
      c |= 4;
    else if (y >= H)
      c |= 8;
    return c;
  };
  float ax = *x1, ay = *y1, bx = *x2, by = *y2;
  int c1 = code(ax, ay), c2 = code(bx, by);
  bool inside = false;
  // A segment not settled after 33 passes is refused; inside stays false.
  for (int pass = 0; pass < 33; ++pass) {
    if (!(c1 | c2)) {
      inside = true;
      break;
    }
    if (c1 & c2)
      break;
    const bool first = c1 != 0;
    const int c = first ? c1 : c2;
    float x, y;
    if (c & 8) {
      x = ax + (bx - ax) * (H - ay) / (by - ay);
      y = H - 1;
    } else if (c & 4) {
      x = ax + (bx - ax) * ay / (ay - by);
      y = 0;
    } else if (c & 2) {
      y = ay + (by - ay) * (W - ax) / (bx - ax);
      x = W - 1;
    } else {
      y = ay + (by - ay) * ax / (ax - bx);
      x = 0;
    }
    if (first) {
      ax = x, ay = y, c1 = code(x, y);
    } else {
      bx = x, by = y, c2 = code(x, y);
    }
  }
  *x1 = ax, *y1 = ay, *x2 = bx, *y2 = by;
  // The crossings are divisions and may not be finite, so the moved ends are checked again.
  return inside && Finite(ax, ay, bx, by);
}

bool PIX_ClipFloatLineToRect(float* x1, float* y1, float* x2, float* y2, float xlo, float ylo,
                             float xhi, float yhi) {
  // The rectangle's size must fit an int to be passed on as width and height. After the clip, the
  // ends are shifted back to the caller's frame whether or not it accepted.
  if (!Finite(xlo, ylo, xhi, yhi) || !FitsInt(xhi - xlo) || !FitsInt(yhi - ylo))
    return false;
  *x1 -= xlo, *y1 -= ylo, *x2 -= xlo, *y2 -= ylo;
  const bool inside = PIX_ClipFloatLine(x1, y1, x2, y2, (int)(xhi - xlo), (int)(yhi - ylo));
  *x1 += xlo, *y1 += ylo, *x2 += xlo, *y2 += ylo;
  return inside;
}

void PIX_Line(PIX_IBitmap* dest, int x1, int y1, int x2, int y2, PIX_Pixel colour, float alpha,
              int mode, bool aa) {
  const PIX_Surface s = PIX_StoredRows(dest);
  if (s.empty())
    return;
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  // Flipped bitmaps store rows bottom-up, so y becomes height - 1 - y, done in 64-bit for any int
  // y.
  if (dest->isFlipped()) {
    ay = (int64_t)s.height - 1 - ay;
    by = (int64_t)s.height - 1 - by;
  }
  if (!ClipSegment(ax, ay, bx, by, s.width, s.height))
    return;
  // After an accepted clip every end lies inside the bitmap, so narrowing back to int is exact.
  x1 = (int)ax, y1 = (int)ay, x2 = (int)bx, y2 = (int)by;
  const int op = mode & 0xFF;
  const ptrdiff_t span = s.rowStep / 4;
  // Runs are ordered so they step forward. Diagonals instead keep the signs of dx and dy as their
  // column and row steps.
  if (y1 == y2) {
    if (x1 > x2)
      std::swap(x1, x2);
    DrawRun(s.pixel(x1, y1), x2 - x1 + 1, 1, colour, alpha, op);
    return;
  }
  if (x1 == x2) {
    if (y1 > y2)
      std::swap(y1, y2);
    DrawRun(s.pixel(x1, y1), y2 - y1 + 1, span, colour, alpha, op);
    return;
  }
  const int dx = x2 - x1, dy = y2 - y1;
  if (std::abs(dx) == std::abs(dy)) {
    DrawDiagonal(s.pixel(x1, y1), std::abs(dx), dx > 0 ? 1 : -1, dy > 0 ? span : -span, colour,
                 alpha, op, aa);
    return;
  }
  DrawSloped(s, x1, y1, x2, y2, colour, alpha, op, aa);
}

void PIX_FloatLine(PIX_IBitmap* dest, float x1, float y1, float x2, float y2, PIX_Pixel colour,
                   float alpha, int mode, bool aa) {
  if (!dest || !Finite(x1, y1, x2, y2) || !std::isfinite(alpha))
    return;
  // Without anti-aliasing the ends are truncated toward zero and drawn by the integer line, which
  // flips and clips.
  if (!aa) {
    if (!FitsInt(x1) || !FitsInt(y1) || !FitsInt(x2) || !FitsInt(y2))
      return;
    PIX_Line(dest, (int)x1, (int)y1, (int)x2, (int)y2, colour, alpha, mode, false);
    return;
  }
  const PIX_Surface s = PIX_StoredRows(dest);
  if (s.empty())
    return;
  if (dest->isFlipped()) {
    y1 = (float)(s.height - 1) - y1;
    y2 = (float)(s.height - 1) - y2;
  }
  if (!PIX_ClipFloatLine(&x1, &y1, &x2, &y2, s.width, s.height))
    return;
  // A zero-length line has no slope to divide out below.
  if (x1 == x2 && y1 == y2)
    return;
  const int op = mode & 0xFF;
  const int ia = PIX_WeightFromAlpha(alpha);
  const ptrdiff_t span = s.rowStep / 4;
  const bool xMajor = std::fabs(x2 - x1) > std::fabs(y2 - y1);
  float na = xMajor ? x1 : y1, ma = xMajor ? y1 : x1; // major and minor of the first end
  float nb = xMajor ? x2 : y2, mb = xMajor ? y2 : x2;
  if (nb < na) {
    std::swap(na, nb);
    std::swap(ma, mb);
  }
  // slope is the minor change per major pixel. Its size is at most 1 because the major axis is the
  // longer one.
  const float slope = (mb - ma) / (nb - na);
  const ptrdiff_t major = xMajor ? 1 : span;
  const ptrdiff_t minor = (xMajor ? span : 1) * (mb - ma < 0 ? -1 : 1);
  // Only the whole major positions from ceil(na) to floor(nb) are drawn. Example na = 2.5, ma =
  // 1.25, nb = 6.5, mb = 3.25: slope 0.5, start 3, count 3, so majors 3 to 6. Then m = 1.5, frac
  // 32768 and minorPos 1, and at full weight pixels (3,1) and (3,2) take 127 and 128.
  const float start = std::ceil(na);
  const int count = (int)(std::floor(nb) - start);
  // count is negative when no whole position lies between the ends, for example 2.2 to 2.8.
  if (count < 0)
    return;
  const float m = (start - na) * slope + ma;
  const int frac = (int)((m - std::floor(m)) * 65536);
  int minorPos = (int)m, err = frac;
  // Walking toward a lower minor, p starts one pixel on and the fraction is mirrored, so the pixel
  // nearer m still takes the larger share. Example m = 1.75: e = 63, so row 2 takes 192 and row 1
  // takes 63.
  if (minor < 0) {
    minorPos += 1;
    err = 0xFFFF - frac;
  }
  const int majorPos = (int)start;
  PIX_Pixel* p = xMajor ? s.pixel(majorPos, minorPos) : s.pixel(minorPos, majorPos);
  const int slope16 = (int)(std::fabs(slope) * 65536.0);
  PIX_WithSmoothPaint(op, ia, colour, [&](auto paint) {
    WalkFloat(p, count, major, minor, err, slope16, paint, ia);
  });
}

void PIX_DashedLine(PIX_IBitmap* dest, int x1, int y1, int x2, int y2, int pxon, int pxoff,
                    PIX_Pixel colour, float alpha, int mode) {
  const PIX_Surface s = PIX_StoredRows(dest);
  // A dash period that does not advance would never end the walk.
  if (s.empty() || pxon < 1 || pxoff < 0)
    return;
  if (!PIX_ClipLine(&x1, &y1, &x2, &y2, s.width, s.height))
    return;
  // Each axis's ends are ordered on their own. For the horizontal and vertical lines drawn below
  // this keeps the same pixels.
  if (y1 > y2)
    std::swap(y1, y2);
  const int op = mode & 0xFF;
  const ptrdiff_t span = s.rowStep / 4;
  if (pxon == 1 && pxoff == 1 && x1 == x2 && op == 0 && alpha == 1.0f) {
    // Every second row from the top end: y1 = 0, y2 = 4 paints rows 0 and 2.
    PaintRun(s.pixel(x1, y1), (y2 - y1 + 1) / 2, 2 * span, PIX_PaintOverwrite{colour}, 256);
    return;
  }
  if (x1 > x2)
    std::swap(x1, x2);
  const bool vertical = x1 == x2;
  // Only horizontal and vertical dashed lines are drawn.
  if (!vertical && y1 != y2)
    return;
  const int64_t startPos = vertical ? y1 : x1, end = vertical ? y2 : x2;
  const ptrdiff_t step = vertical ? span : 1;
  PIX_Pixel* origin = s.pixel(x1, y1);
  const int ia = PIX_WeightFromAlpha(alpha);
  PIX_WithPlainPaint(op, ia, colour, [&](auto paint) {
    int64_t pos = startPos;
    // Whole dashes are drawn while one starts before end - pxon, then one dash cut to end - pos.
    // Example 0 to 10 with pxon 3 and pxoff 2: dashes cover 0-2 and 5-7, and at pos 10 the
    // remainder is 0. Positions are 64-bit, so adding the period cannot overflow.
    for (; pos < end - pxon; pos += (int64_t)pxon + pxoff)
      PaintRun(origin + (pos - startPos) * step, pxon, step, paint, ia);
    const int64_t last = std::min<int64_t>(pxon, end - pos);
    if (last > 0)
      PaintRun(origin + (pos - startPos) * step, (int)last, step, paint, ia);
  });
}
