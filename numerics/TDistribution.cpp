// The Student t distribution: an approximate quantile by the four-term Cornish-Fisher
// expansion about the normal quantile (CDFLIB's dt1, Abramowitz and Stegun 26.7.5).
//
// Run-time errors are not trapped: a probability outside (0, 1) fails with error 5 in the
// normal quantile, and 0 degrees of freedom with error 11.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

// dt1: the polynomials in x^2 of the four correction terms, constant term at index 1, and the
// divisor of each term.
struct CornishFisherTerm {
  DoubleArray coefficients;
  int16_t degree;
  double divisor;
};

const CornishFisherTerm* CornishFisherTerms() {
  static const CornishFisherTerm kTerms[4] = {
      {DoubleArray::of({1, 1}, 1), 2, 4},
      {DoubleArray::of({3, 16, 5}, 1), 3, 96},
      {DoubleArray::of({-15, 17, 19, 3}, 1), 4, 384},
      {DoubleArray::of({-945, -1920, 1482, 776, 79}, 1), 5, 92160},
  };
  return kTerms;
}

}  // namespace

double MathFunc::STAT_TINV(double& P, double df, bool TwoTails, bool Alpha) {
  if (P > 1) P = P / 100;  // a percentage
  if (TwoTails) P = P / 2;
  const double q = 1 - P;
  const double x = std::fabs(STAT_DINVNR(P, q).toDouble());
  const double xx = x * x;
  double sum = x;
  double dp = 1;
  const CornishFisherTerm* terms = CornishFisherTerms();
  for (int i = 0; i < 4; ++i) {
    const double term = STAT_DEVLPL(terms[i].coefficients, terms[i].degree, xx) * x;
    dp = rt::Chk(dp * df);
    sum = rt::Chk(sum + rt::Div(term, dp * terms[i].divisor));
  }
  const double xp = P >= 0.5 ? sum : -sum;
  return Alpha ? -xp : xp;
}

}  // namespace calvora
