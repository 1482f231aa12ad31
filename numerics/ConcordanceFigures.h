// The figures of the concordance members (STAT_CCC, STAT_GCCC, STAT_GCCC2) and the one rule
// for their intervals.
//
// Each figure is formed or not. A statement that fails, a result that arithmetic could only
// reach through a division by zero, an overflow or an undefined operation, and a statement
// that reads a figure not formed, all leave their figure not formed; an output whose figure
// is not formed keeps the caller's value. So no output holds an infinite or undefined number
// or one built from a caller's value, and a caller learns that a figure cannot be computed
// from the value it set before the call.
//
// The indices lie between -1 and 1. Their direct limits are kept within that range; through
// Fisher's Z an estimate at a bound has no transform, and its limit on that side is the bound
// itself (on both sides when the estimate cannot vary).
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "numerics/Trapped.h"
#include "platform/runtime/Error.h"

namespace calvora::concordance {

using Figure = std::optional<double>;

// The value of a figure read by a statement: one not formed ends the statement.
inline double Of(const Figure& f) {
  if (!f) rt::Raise(rt::kInvalidCall);
  return *f;
}

// Runs one statement (Trapped.h) and keeps its result as a figure when it is one.
template <class Expression>
Figure Form(Expression&& expression) {
  Figure out;
  trapped::Run([&] {
    const double v = expression().value();
    if (std::isfinite(v) && !trapped::gFaultPending) out = v;
  });
  return out;
}

inline void Put(double& target, const Figure& f) {
  if (f) target = *f;
}

// A direct limit of an index, kept between -1 and 1.
inline Figure WithinBounds(const Figure& limit) {
  if (!limit) return limit;
  return std::clamp(*limit, -1.0, 1.0);
}

// tanh(a) written through the exponential, as the limits are back-transformed. From |a| = 20
// on the quotient is +-1 to the last bit; it stays so where the exponential would overflow.
inline double Tanh(double a) {
  if (a >= 20) return 1;
  if (a <= -20) return -1;
  const double up = std::exp(2 * a) - 1;
  return up / (std::exp(2 * a) + 1);
}

struct Limits {
  Figure lower, upper;
};

// The back-transformed limits of an estimate at -1 or 1, where Fisher's Z has no value: the
// bound on its own side, and on the other side too when the standard error is 0. Without a
// standard error there is no interval.
inline Limits LimitsAtBound(double estimate, const Figure& se) {
  Limits limits;
  if (!se) return limits;
  const bool still = *se == 0;
  if (estimate == 1) {
    limits.upper = 1;
    if (still) limits.lower = 1;
  } else if (estimate == -1) {
    limits.lower = -1;
    if (still) limits.upper = -1;
  }
  return limits;
}

}  // namespace calvora::concordance
