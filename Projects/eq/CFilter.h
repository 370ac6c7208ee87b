#pragma once

#include "Projects/eq/CFilterSections.h"

#include <cstdint>
#include <memory>

// One mono filter stage of the equaliser. The stage never designs a filter at run time: its
// coefficients come from precomputed per-rate tables on stepped grids of gain, frequency and Q,
// interpolated between grid points. Gain and frequency glide toward new settings, and the
// running coefficients are mixed toward the interpolated targets at each refresh inside the
// audio loop (every 257 samples, every 17 for the order-4 shelf).
//
// Sections run in direct form I. Order 2: one biquad. Order 3: a biquad, then a first-order
// section. Order 4: two biquads in series on a parallel path, output x + k * B2(B1(x)).
//
// Process is the plain stage, the per-sample algorithm in one place (CFilter.cpp, with the section
// arithmetic in CFilterSections.h). ProcessPair, ProcessChain and ProcessChainPair are its fast
// paths (CFilterKernels): they give exactly its bits while overlapping more work.
//
// The kinds (CParametric, CHighShelf, CLowShelf, CLowpass, CHighpass) differ only in their
// configuration and tables and override BindTables alone. A stage is a plain object built in
// place by its owner and never deleted through the base, so the destructor is not virtual.
class CFilter {
public:
  static constexpr int32_t kMaxTargets = 11;
  static constexpr int32_t kMaxTables = 10;
  static constexpr int32_t kRunningCount = 12;
  static constexpr double kSmoothing = 0.6703200460356393;

  CFilter();
  ~CFilter();
  CFilter(const CFilter&) = delete;
  CFilter& operator=(const CFilter&) = delete;

  // The plain stage: filters block[0..frames-1] in place; returns 0. A bypassed stage leaves it
  // untouched.
  virtual int32_t Process(double* block, int32_t frames);
  virtual void SetSampleRate(double hz);
  virtual void SetGain(double dB);
  virtual void SetFreq(double hz);
  virtual void SetQ(double q);
  virtual void SetBypass(bool bypass);
  virtual double GetGain() const { return mGain; }
  virtual double GetFreq() const { return mFreq; }
  virtual double GetQ() const { return mQ; }
  virtual bool IsBypassed() const { return mBypass; }
  virtual int16_t GetOrder() const { return mOrder; }
  virtual void SetGainFreqQ(bool force, double dB, double hz, double q);
  virtual bool DiffersFrom(double dB, double hz, double q) const;
  virtual void Reconfigure();
  virtual void UpdateCoefficients();
  virtual const double* GetGainGrid() const { return mGainGrid.get(); }
  virtual const double* GetFreqGrid() const { return mFreqGrid.get(); }
  virtual const double* GetQGrid() const { return mQGrid.get(); }
  virtual int32_t GetGainGridSize() const { return mGainGridSize; }
  virtual int32_t GetFreqGridSize() const { return mFreqGridSize; }
  virtual int32_t GetQGridSize() const { return mQGridSize; }
  virtual double GetMinGain() const;
  virtual double GetMaxGain() const;
  virtual double GetMinFreq() const;
  virtual double GetMaxFreq() const;
  virtual double GetMinQ() const;
  virtual double GetMaxQ() const;
  virtual bool UsesGain() const { return mUsesGain; }
  virtual bool UsesFreq() const { return mUsesFreq; }
  virtual bool UsesQ() const { return mUsesQ; }
  // numerator[0..5] = running c0..c5, numerator[6] = k; denominator[0..5] = c6..c11.
  virtual void GetCoefficients(double numerator[7], double denominator[6]) const;
  virtual void BindTables() {}
  virtual void WireCoefficients();
  virtual void InterpolateCoefficients();
  virtual void SetGainGrid(const double* points, int32_t count);
  virtual void SetFreqGrid(const double* points, int32_t count);
  virtual void SetQGrid(const double* points, int32_t count);
  virtual void NormalizeCoefficients();
  virtual void Clamp(double low, double high, double& value) const;
  virtual void FindGridSegment(double value, const double* grid, int32_t size, double& fraction,
                               int32_t& index) const;
  virtual double Glide(double current, double target) const;

  // Filters a stereo pair of stages, each on its own channel, with the two recursions
  // interleaved. The results are bit-identical to a.Process(blockA) then b.Process(blockB);
  // pairs that cannot run in step (different kinds, bypass or refresh phase) run one by one.
  static void ProcessPair(CFilter& a, double* blockA, CFilter& b, double* blockB, int32_t frames);

  // Filters one block through a chain of stages in order: bit-identical to calling Process on
  // each in turn. Adjacent engaged stages run fused, a sample passing through each of them in
  // one loop, so that a mono channel costs about what each channel of a stereo pair costs.
  static void ProcessChain(CFilter* const* stages, int32_t count, double* block, int32_t frames);
  // Filters a stereo block through two chains of `count` stages, stagesA[s] on blockA and
  // stagesB[s] on blockB: bit-identical to ProcessPair for each s in turn. Adjacent pairs that
  // run in step run fused, two at a time, both channels in the lanes.
  static void ProcessChainPair(CFilter* const* stagesA, double* blockA, CFilter* const* stagesB,
                               double* blockB, int32_t count, int32_t frames);

  // The two stages of a stereo pair usually hold the same settings, glides and coefficients
  // (their histories apart), so that a refresh of both can be worked out once. Mirrors answers
  // whether `other` is such a twin: the same kind, bound to the same tables, with every value
  // that a setter or a refresh reads or writes the same bit for bit. TakeSettingsFrom copies
  // those values, leaving the histories, the refresh count and the slots (each stage's pointers
  // into its own coefficients): after the same change on both twins, it makes the second what
  // the change would.
  bool Mirrors(const CFilter& other) const;
  void TakeSettingsFrom(const CFilter& other);

protected:
  // Configuration set once by a kind's constructor.
  void SetUses(bool gain, bool freq, bool q);
  void SetOrder(int16_t order) { mOrder = order; }
  // Points the coefficient tables at the set of `block` chosen for the sample rate.
  void BindTableBlock(const double* block, int32_t coefficientCount, int32_t entriesPerTable);

private:
  friend struct CFilterKernels;

  // --- The plain stage: the per-sample algorithm (CFilter.cpp) ---

  // Whether Process filters the block: the stage is engaged and the block has samples.
  bool Filters(const double* block, int32_t frames) const {
    return !mBypass && block != nullptr && frames > 0;
  }
  // Process's work inside the caller's denormal flush.
  void FilterBlock(double* block, int32_t frames);
  // The block through the sections of the stage's order, held in locals between refreshes.
  template <class Sections> void RunSections(double* block, int32_t frames);
  // The sections of each order with the running coefficients and histories, and their
  // histories put back.
  void Load(eqfilter::Order2Sections<double>& s) const { s = {Section1()}; }
  void Load(eqfilter::Order3Sections<double>& s) const { s = {Section1(), FirstOrderSection2()}; }
  void Load(eqfilter::Order4Sections<double>& s) const { s = {Section1(), Section2(), mK}; }
  void Keep(const eqfilter::Order2Sections<double>& s) { KeepSection1(s.s1); }
  void Keep(const eqfilter::Order3Sections<double>& s) {
    KeepSection1(s.s1);
    KeepSection2(s.s2);
  }
  void Keep(const eqfilter::Order4Sections<double>& s) {
    KeepSection1(s.s1);
    KeepSection2(s.s2);
  }
  // Each section with its running coefficients and histories, and its histories put back (the
  // latest input x0 is x1 once the sample has passed). Section 2 is a biquad on order 4, a
  // first-order section on order 3.
  eqfilter::Biquad<double> Section1() const {
    const double* c = mCoeffs;
    return {c[kS1b0], c[kS1b1], c[kS1b2], c[kS1a1], c[kS1a2], mS1x1, mS1x2, mS1y1, mS1y2};
  }
  eqfilter::Biquad<double> Section2() const {
    const double* c = mCoeffs;
    return {c[kS2b0], c[kS2b1], c[kS2b2], c[kS2a1], c[kS2a2], mS2x1, mS2x2, mS2y1, mS2y2};
  }
  eqfilter::FirstOrder<double> FirstOrderSection2() const {
    return {mCoeffs[kS2b0], mCoeffs[kS2b1], mCoeffs[kS2a1], mS2x1, mS2y1};
  }
  void KeepSection1(const eqfilter::Biquad<double>& s) {
    mS1x0 = mS1x1 = s.x1, mS1x2 = s.x2, mS1y1 = s.y1, mS1y2 = s.y2;
  }
  void KeepSection2(const eqfilter::Biquad<double>& s) {
    mS2x0 = mS2x1 = s.x1, mS2x2 = s.x2, mS2y1 = s.y1, mS2y2 = s.y2;
  }
  void KeepSection2(const eqfilter::FirstOrder<double>& s) { mS2x0 = mS2x1 = s.x1, mS2y1 = s.y1; }
  // Before a block: the shelf's refresh interval, and a pending restart.
  void PrepareProcess();
  void Restart();

  // The refresh test follows each sample: when the counter equals the interval the coefficients
  // are refreshed and the counter restarts, else it counts up. So a refresh falls on every
  // (interval + 1)th sample, and this many samples run before the next one (the last of them
  // included).
  int32_t SamplesUntilRefresh() const {
    return mRefreshCounter >= mRefreshInterval ? 1 : mRefreshInterval - mRefreshCounter + 1;
  }
  // Counts samples that end before the next refresh.
  void CountTowardRefresh(int32_t samples) { mRefreshCounter += samples; }
  // Counts a run of at most SamplesUntilRefresh() samples; when it reaches the refresh, the
  // refresh follows its last sample.
  void AdvanceRefresh(int32_t samples) {
    if (samples < SamplesUntilRefresh()) {
      CountTowardRefresh(samples);
    } else {
      Refresh();
    }
  }
  // The refresh: histories that a NaN or an infinity reached are cleared, so that the channel
  // recovers within the block; then the coefficients move. Answers whether the histories or the
  // running coefficients may have changed.
  bool Refresh() {
    const bool cleared = ClearNonFiniteHistories();
    return RefreshCoefficients() || cleared;
  }
  // The refresh once the histories are known to be finite: the counter restarts and the
  // coefficients move (UpdateCoefficients), which a settled stage with nothing gliding skips.
  // Answers whether the running coefficients may have moved.
  bool RefreshCoefficients() {
    mRefreshCounter = 0;
    if (!NeedsUpdate()) {
      return false;
    }
    UpdateCoefficients();
    return true;
  }
  // Whether a refresh would move anything: something glides, or a running value is off its
  // target.
  bool NeedsUpdate() const {
    return !(mBookkeeping.settled && mGain == mGainTarget && mFreq == mFreqTarget);
  }

  // The non-finite test adds the ten histories in this order, on every path: an overflowing sum
  // counts as non-finite too, so the order is part of the test.
  template <class T>
  static T HistorySum(T s1x0, T s1x1, T s1x2, T s2x0, T s2x1, T s2x2, T s1y1, T s1y2, T s2y1,
                      T s2y2) {
    return s1x0 + s1x1 + s1x2 + s2x0 + s2x1 + s2x2 + s1y1 + s1y2 + s2y1 + s2y2;
  }
  // Clears the histories if any is not finite; answers whether it did.
  bool ClearNonFiniteHistories();
  void SanitizeHistories();
  void ClearHistories();

  // --- Settings, glide and mix ---

  // A new glide target for `current`: it takes its first glide step at once, the rest at the
  // refreshes.
  void StartGlide(double to, double& current, double& target);
  // One glide step at a refresh; answers whether the value moved. A NaN counts as off target.
  bool GlideStep(double& current, double target) const;
  // How many running values the slots drive: the tables' targets, and k on the shelf.
  int32_t DrivenCount() const { return mOrder == 4 ? mCoeffCount + 1 : mCoeffCount; }
  void MixTowardTargets();
  void RetargetForRefresh();
  void DeferReconfigure() {
    mBookkeeping.targetsStale = true;
    mBookkeeping.settled = false;
  }

  // Where each section's terms sit among the running coefficients c0..c11 (mCoeffs).
  static constexpr int32_t kS1b0 = 0, kS1b1 = 1, kS1b2 = 2;   // section 1 numerator
  static constexpr int32_t kS2b0 = 3, kS2b1 = 4, kS2b2 = 5;   // section 2 numerator
  static constexpr int32_t kS1a0 = 6, kS1a1 = 7, kS1a2 = 8;   // section 1 denominator
  static constexpr int32_t kS2a0 = 9, kS2a1 = 10, kS2a2 = 11; // section 2 denominator

  // --- The data model ---

  bool mBypass = false;
  double mTargets[kMaxTargets] = {};      // t0..t10, interpolated: where the running values go
  double* mSlots[kMaxTargets] = {};       // slot i: the running value target i drives
  const double* mTables[kMaxTables] = {}; // one per target, for the rate (not owned)
  double mSampleRate = 0.0;               // Hz
  int32_t mCoeffCount = 0;                // tables and targets: 5, 8 or 10
  bool mUsesGain = false;                 // the grid dimensions the tables have
  bool mUsesFreq = false;
  bool mUsesQ = false;
  int32_t mRefreshInterval = 256; // a refresh every interval + 1 samples (16 on the shelf)
  int32_t mRefreshCounter = 0;
  int32_t mGainGridSize = 0;
  int32_t mFreqGridSize = 0;
  int32_t mQGridSize = 0;
  std::unique_ptr<double[]> mGainGrid; // ascending; dB, one-sided (|gain| is looked up)
  std::unique_ptr<double[]> mFreqGrid; // ascending; Hz
  std::unique_ptr<double[]> mQGrid;    // ascending
  int16_t mOrder = 0;                  // 2, 3 or 4: which sections run (class comment)
  double mGain = 0.0;                  // current gain, dB (negative: cut)
  double mFreq = 0.0;                  // current frequency, Hz
  double mQ = 0.0;                     // current Q (never glides)
  double mGainTarget = 0.0;            // where the gain glides to
  double mFreqTarget = 0.0;            // where the frequency glides to
  double mK = 1.0;                     // order 4: output = x + k * path
  // Direct-form-I histories: inputs x0 (latest), x1, x2 and outputs y1, y2 of each section.
  double mS1x0 = 0.0, mS1x1 = 0.0, mS1x2 = 0.0;
  double mS2x0 = 0.0, mS2x1 = 0.0, mS2x2 = 0.0;
  double mS1y1 = 0.0, mS1y2 = 0.0;
  double mS2y1 = 0.0, mS2y2 = 0.0;
  // c0..c11: section 1 b0 b1 b2, section 2 b0 b1 b2, section 1 a0 a1 a2, section 2 a0 a1 a2.
  double mCoeffs[kRunningCount] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double mSmoothing = kSmoothing;

  // --- Bookkeeping, beside the data model ---

  // When the stage restarts, and what a refresh can skip. The restart is behaviour (a stage
  // starts on its settings); the other three only save work and change no result.
  struct Bookkeeping {
    // Set at construction, on a sample-rate change and when bypass is left: the next Process
    // starts on the stage's settings and targets at once, from cleared histories.
    bool restartPending = true;
    // Set when a refresh found every running value on its target, cleared whenever a target or
    // a running value changes: a settled stage with nothing gliding refreshes at no cost.
    bool settled = false;
    // Set by a setter, cleared by Reconfigure: the targets are worked out at the next refresh,
    // the first thing that reads them, so a setting changed on every block (which usually
    // glides, and then the refresh reconfigures anyway) costs no interpolation of its own.
    bool targetsStale = false;
    // Set by Reconfigure once the tables are bound for the rate and the slots wired (they
    // depend on nothing a refresh changes); cleared when the coefficients' wired terms are
    // overwritten.
    bool wired = false;
  };
  Bookkeeping mBookkeeping;
};
