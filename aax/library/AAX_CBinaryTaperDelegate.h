// The two-state taper: any normalised value above 0 is true.
#pragma once

#include "aax/library/AAX_ITaperDelegate.h"

// Maps a two-state value to its normalised form and back: NormalizedToReal gives true for 0.5 or
// 1.0 and false for 0.0 or below, RealToNormalized returns only 1.0 or 0.0, and values pass
// through unconstrained.
template <class T> class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T> {
public:
  AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
  T GetMaximumValue() const override { return true; }
  T GetMinimumValue() const override { return false; }
  T ConstrainRealValue(T value) const override { return value; }
  T NormalizedToReal(double normalizedValue) const override { return normalizedValue > 0.0; }
  double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};
