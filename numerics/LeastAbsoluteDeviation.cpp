// The straight line of least absolute deviations (the medfit scheme): start from the
// least-squares line, bracket the slope at which STAT_rofunc changes sign, and bisect. Each
// trial slope costs one or two selections (Sort_selectf), never a sort.
//
// None of the three members traps errors: a subscript or arithmetic failure ends the call and
// whatever was written before stays written. STAT_rofunc keeps nothing between calls; the data
// and the last trial's intercept and deviation travel as its arguments.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

// The working copies have a fixed capacity; a larger ndata fails on copying element 1001.
constexpr long kWorkingCapacity = 1000;

// A scaled residual this small counts as zero, so that points on the line pull neither way.
constexpr double kZeroResidual = 1E-7;

double Sq(double v) { return Chk(v * v); }

}  // namespace

void MathFunc::Reg_MedFit(const DoubleArray& x, const DoubleArray& y, int32_t ndata, double& a,
                          double& b, double& abdev, double& chisq) {
  DoubleArray xt(0, kWorkingCapacity), yt(0, kWorkingCapacity), arr(0, kWorkingCapacity);
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int32_t j = 1; j <= ndata; ++j) {
    xt(j) = x(j);
    yt(j) = y(j);
    sx = Chk(sx + x(j));
    sy = Chk(sy + y(j));
    sxy = Chk(sxy + Chk(x(j) * y(j)));
    sxx = Chk(sxx + Sq(x(j)));
  }
  const double count = ndata;
  const double del = Chk(count * sxx - Sq(sx));
  double aa = Div(Chk(sxx * sy - sx * sxy), del);
  double bb = Div(Chk(count * sxy - sx * sy), del);

  chisq = 0;
  for (int32_t j = 1; j <= ndata; ++j) chisq = Chk(chisq + Sq(y(j) - Chk(bb * x(j) + aa)));
  double sigb = rt::Sqrt(Div(chisq, del));

  double abdevt = 0;
  double b1 = bb;
  double f1 = STAT_rofunc(b1, xt, yt, arr, aa, abdevt, ndata);
  if (sigb > 0) {
    double b2 = Chk(bb + Sign(3 * sigb, f1));
    double f2 = STAT_rofunc(b2, xt, yt, arr, aa, abdevt, ndata);
    if (b2 != b1) {
      // Widen the step until the sign changes; the function changes sign for any data whose
      // x values differ, and an overflowing slope ends the call with an error.
      while (f1 * f2 > 0) {
        bb = Chk(b2 + 1.6 * (b2 - b1));
        b1 = b2;
        f1 = f2;
        b2 = bb;
        f2 = STAT_rofunc(b2, xt, yt, arr, aa, abdevt, ndata);
      }
      sigb = 0.01 * sigb;
      while (std::fabs(b2 - b1) > sigb) {
        bb = b1 + 0.5 * (b2 - b1);
        // Two neighbouring doubles have no midpoint: the bracket cannot shrink further.
        if (bb == b1 || bb == b2) break;
        double f = STAT_rofunc(bb, xt, yt, arr, aa, abdevt, ndata);
        if (f * f1 >= 0) {
          f1 = f;
          b1 = bb;
        } else {
          b2 = bb;
        }
      }
    }
  }

  a = aa;
  b = bb;
  abdev = Div(abdevt, count);
  chisq = 0;
  for (int32_t j = 1; j <= ndata; ++j) chisq = Chk(chisq + Sq(y(j) - Chk(bb * x(j) + aa)));
}

double MathFunc::STAT_rofunc(double b, const DoubleArray& xt, const DoubleArray& yt,
                             DoubleArray& arr, double& aa, double& abdevt, int32_t ndatat) {
  for (int32_t j = 1; j <= ndatat; ++j) arr(j) = Chk(yt(j) - Chk(b * xt(j)));
  if (ndatat % 2 == 0) {
    int32_t k = ndatat / 2;
    double lower = Sort_selectf(k, ndatat, arr);
    aa = 0.5 * (lower + Sort_selectf(k + 1, ndatat, arr));
  } else {
    aa = Sort_selectf((ndatat + 1) / 2, ndatat, arr);
  }
  double sum = 0;
  abdevt = 0;
  for (int32_t j = 1; j <= ndatat; ++j) {
    double d = Chk(yt(j) - Chk(Chk(b * xt(j)) + aa));
    abdevt = Chk(abdevt + std::fabs(d));
    // Relative to |y|, so that the zero test does not depend on the data's scale.
    if (yt(j) != 0) d = d / std::fabs(yt(j));
    if (std::fabs(d) > kZeroResidual) sum = Chk(sum + Sign(1, d) * xt(j));
  }
  return sum;
}

double MathFunc::Sort_selectf(int32_t k, int32_t n, DoubleArray& arr) {
  auto exchange = [&arr](long i, long j) {
    double held = arr(i);
    arr(i) = arr(j);
    arr(j) = held;
  };
  long l = 1, ir = n;
  while (ir - l > 1) {
    long mid = rt::CLng((l + ir) / 2.0);
    exchange(mid, l + 1);
    // Median of three as the pivot; arr(l) and arr(ir) then stop the scans below.
    if (arr(l) > arr(ir)) exchange(l, ir);
    if (arr(l + 1) > arr(ir)) exchange(l + 1, ir);
    if (arr(l) > arr(l + 1)) exchange(l, l + 1);
    long i = l + 1, j = ir;
    const double p = arr(l + 1);
    for (;;) {
      do ++i; while (arr(i) < p);
      do --j; while (arr(j) > p);
      if (j < i) break;
      exchange(i, j);
    }
    arr(l + 1) = arr(j);
    arr(j) = p;
    if (j >= k) ir = j - 1;
    if (j <= k) l = i;
  }
  if (ir - l == 1 && arr(ir) < arr(l)) exchange(l, ir);
  return arr(k);
}

}  // namespace calvora
