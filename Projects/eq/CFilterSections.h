// The sections of a filter stage, in direct form I: the one statement of the stage's per-sample
// arithmetic. The plain stage (CFilter::Process) runs them on doubles; the fast paths
// (CFilterKernels) run the same steps on doubles or on vectors, each lane computing exactly what
// a double would, so every path gives the same bits.
#pragma once

namespace eqfilter {

// y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, evaluated left to right. a0 is 1 and never divides.
template <class T> struct Biquad {
  T b0, b1, b2, a1, a2;
  T x1, x2, y1, y2;

  T Step(T x) {
    const T y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// z = b0 y + b1 y1 - a1 z1: the second section of an order-3 stage.
template <class T> struct FirstOrder {
  T b0, b1, a1;
  T x1, y1;

  T Step(T x) {
    const T z = b0 * x + b1 * x1 - a1 * y1;
    x1 = x;
    y1 = z;
    return z;
  }
};

// The output of an order-4 stage: its dry input plus k times what its two sections in series
// (the parallel path) make of it.
template <class T> T ShelfOutput(T dry, T k, T path) {
  return dry + k * path;
}

// The sections a stage of each order runs, in their order.
// Order 2: one biquad.
template <class T> struct Order2Sections {
  Biquad<T> s1;

  T Step(T x) { return s1.Step(x); }
};

// Order 3: a biquad, then a first-order section.
template <class T> struct Order3Sections {
  Biquad<T> s1;
  FirstOrder<T> s2;

  T Step(T x) { return s2.Step(s1.Step(x)); }
};

// Order 4: the dry input plus k times two biquads in series.
template <class T> struct Order4Sections {
  Biquad<T> s1;
  Biquad<T> s2;
  T k;

  T Step(T x) { return ShelfOutput(x, k, s2.Step(s1.Step(x))); }
};

} // namespace eqfilter
