// The shipped plug-ins as the VST 3 race tests load them: each bundle in the build folder (the
// test program defines ORVANE_EQ_BUNDLE and ORVANE_COMPRESSOR_BUNDLE) and its processor class.
#pragma once

#include "tests/hosts/vst3/ShippedPlugins.h"

namespace race {

struct ShippedBundle {
  const char* name;
  const char* bundle;
  Steinberg::FUID processor;
};

inline const ShippedBundle kShippedBundles[] = {
    {"OrvaneEQ", ORVANE_EQ_BUNDLE, orvane::testhost::kEQProcessor},
    {"OrvaneCompressor", ORVANE_COMPRESSOR_BUNDLE, orvane::testhost::kCompressorProcessor},
};

} // namespace race
