// One right-aligned number field of the regression interval report, written in place: the
// text MathFunc::FormatOutput(value, size, decimals) gives with Alignment 0 and Prob false,
// without the Variant, the pattern texts and the strings FormatOutput goes through. STAT_CPI
// writes a dozen such fields for every point, so that is where a long report spends its time.
#pragma once

#include <cstdint>

namespace calvora {

// Writes exactly `size` characters at `out` and returns true, for a finite value, decimals
// from 1 to 15 and a size from decimals + 2 to 64; returns false, writing nothing, for anything
// else, which the caller formats with FormatOutput itself.
bool WriteReportField(double value, int32_t size, int32_t decimals, char* out);

}  // namespace calvora
