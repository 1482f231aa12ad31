// Reg_Slopes: the six bivariate regression lines of the published SLOPES scheme (ordinary least
// squares both ways, their bisector, orthogonal regression, reduced major axis, mean of the
// first two slopes), with the standard deviations of slopes and intercepts.
//
// The member passes over every failing statement and goes on with the next, so each formula
// that stores one value, and each addition of one point to a sum, runs as its own statement:
// a failure leaves that one target as it was. Later formulas read the slopes and variances back
// from the caller's arrays, so a missing result element also skips what depends on it.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;
using rt::Sqrt;

// Runs one statement; a run-time error inside it is passed over.
template <class Body>
void Statement(Body&& body) {
  try {
    body();
  } catch (const rt::Error&) {
  }
}

double Sq(double v) { return Chk(v * v); }

}  // namespace

Variant MathFunc::Reg_Slopes(const DoubleArray& XArray, const DoubleArray& YArray, int32_t n,
                             DoubleArray& intercept, DoubleArray& slope,
                             DoubleArray& sigintercept, DoubleArray& sigslope) {
  double Sx = 0, Sy = 0, xbar = 0, ybar = 0, Sxx = 0, Syy = 0, Sxy = 0;
  double sign = 0, g1 = 0, g2 = 0, r1 = 0, r2 = 0, S1 = 0, S2 = 0, S3 = 0, cov = 0;
  DoubleArray dx, dy;
  Statement([&] { dx.redim(0, n); });
  Statement([&] { dy.redim(0, n); });
  const double count = n;

  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { Sx = Chk(Sx + XArray(i)); });
    Statement([&] { Sy = Chk(Sy + YArray(i)); });
  }
  Statement([&] { xbar = Div(Sx, count); });
  Statement([&] { ybar = Div(Sy, count); });

  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { dx(i) = Chk(XArray(i) - xbar); });
    Statement([&] { dy(i) = Chk(YArray(i) - ybar); });
    Statement([&] { Sxx = Chk(Sxx + Sq(dx(i))); });
    Statement([&] { Syy = Chk(Syy + Sq(dy(i))); });
    Statement([&] { Sxy = Chk(Sxy + Chk(dx(i) * dy(i))); });
  }
  if (Sxy == 0) return {};
  sign = Sxy < 0 ? -1 : 1;

  Statement([&] { slope(1) = Div(Sxy, Sxx); });
  Statement([&] { slope(2) = Div(Syy, Sxy); });
  Statement([&] {
    double b1 = slope(1), b2 = slope(2);
    slope(3) = Div(Chk(b1 * b2 - 1 + Sqrt(Chk((1 + Sq(b1)) * (1 + Sq(b2))))), Chk(b1 + b2));
  });
  Statement([&] {
    double b1 = slope(1), b2 = slope(2);
    double d = Chk(b2 - Div(1, b1));
    slope(4) = Chk(0.5 * (d + sign * Sqrt(Chk(Sq(d) + 4))));
  });
  Statement([&] { slope(5) = Chk(sign * Sqrt(Chk(slope(1) * slope(2)))); });
  Statement([&] { slope(6) = Chk(0.5 * Chk(slope(1) + slope(2))); });
  for (int j = 1; j <= 6; ++j) Statement([&] { intercept(j) = Chk(ybar - Chk(slope(j) * xbar)); });

  Statement([&] {
    double b1 = slope(1), b2 = slope(2);
    g1 = Div(slope(3), Chk(Chk(b1 + b2) * Sqrt(Chk((1 + Sq(b1)) * (1 + Sq(b2))))));
  });
  Statement([&] {
    double b1 = slope(1), b2 = slope(2);
    g2 = Div(slope(4), Sqrt(Chk(Sq(Chk(b1 * b2) - 1) + 4 * Sq(b1))));
  });

  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { r1 = Chk(Chk(dy(i) - Chk(slope(1) * dx(i))) * dx(i)); });
    Statement([&] { r2 = Chk(Chk(dy(i) - Chk(slope(2) * dx(i))) * dy(i)); });
    Statement([&] { S1 = Chk(S1 + Sq(r1)); });
    Statement([&] { S2 = Chk(S2 + Sq(r2)); });
    Statement([&] {
      double u = Chk(dy(i) - Chk(slope(1) * dx(i))), v = Chk(dy(i) - Chk(slope(2) * dx(i)));
      S3 = Chk(S3 + Chk(Chk(Chk(dx(i) * dy(i)) * u) * v));
    });
  }

  // Variances first; the square roots are taken at the end.
  Statement([&] { cov = Div(S3, Chk(Sq(Sxx) * slope(1))); });
  Statement([&] { sigslope(1) = Div(S1, Sq(Sxx)); });
  Statement([&] { sigslope(2) = Div(S2, Sq(Sxy)); });
  Statement([&] {
    double b1 = slope(1), b2 = slope(2), V1 = sigslope(1), V2 = sigslope(2);
    double p1 = 1 + Sq(b1), p2 = 1 + Sq(b2);
    sigslope(3) = Chk(Sq(g1) * Chk(Sq(p2) * V1 + 2 * p1 * p2 * cov + Sq(p1) * V2));
  });
  Statement([&] {
    double b1 = slope(1), V1 = sigslope(1), V2 = sigslope(2);
    sigslope(4) = Chk(Sq(g2) * Chk(Div(V1, Sq(b1)) + 2 * cov + Sq(b1) * V2));
  });
  Statement([&] {
    double b1 = slope(1), b2 = slope(2), V1 = sigslope(1), V2 = sigslope(2);
    sigslope(5) = Chk(0.25 * Chk(Div(b2 * V1, b1) + 2 * cov + Div(b1 * V2, b2)));
  });
  Statement([&] { sigslope(6) = Chk(0.25 * Chk(sigslope(1) + 2 * cov + sigslope(2))); });

  for (int j = 1; j <= 6; ++j) Statement([&] { sigintercept(j) = 0; });
  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { r1 = Chk(Chk(dy(i) - Chk(slope(1) * dx(i))) * dx(i)); });
    Statement([&] { r2 = Chk(Chk(dy(i) - Chk(slope(2) * dx(i))) * dy(i)); });
    Statement([&] {
      double t1 = Chk(Chk(dy(i) - slope(1) * dx(i)) * (1 - Div(count * xbar * dx(i), Sxx)));
      sigintercept(1) = Chk(sigintercept(1) + Sq(t1));
    });
    Statement([&] {
      double t2 = Chk(Chk(dy(i) - slope(2) * dx(i)) * (1 - Div(count * xbar * dy(i), Sxy)));
      sigintercept(2) = Chk(sigintercept(2) + Sq(t2));
    });
    Statement([&] {
      double b1 = slope(1), b2 = slope(2);
      double t3 = Chk(Chk(Div((1 + Sq(b1)) * r2, Sxy) + Div((1 + Sq(b2)) * r1, Sxx)) * g1 *
                          xbar * count -
                      dy(i) + slope(3) * dx(i));
      sigintercept(3) = Chk(sigintercept(3) + Sq(t3));
    });
    Statement([&] {
      double b1 = slope(1);
      double t4 = Chk(Div(Chk(Div(Sq(b1) * r2, Sxy) + Div(r1, Sxx)) * g2 * xbar * count,
                          std::fabs(b1)) -
                      dy(i) + slope(4) * dx(i));
      sigintercept(4) = Chk(sigintercept(4) + Sq(t4));
    });
    Statement([&] {
      double b1 = slope(1), b2 = slope(2);
      double t5 = Chk(Chk(Div(r1 * Sqrt(Div(b2, b1)), Sxx) + Div(r2 * Sqrt(Div(b1, b2)), Sxy)) *
                          0.5 * count * xbar -
                      dy(i) + slope(5) * dx(i));
      sigintercept(5) = Chk(sigintercept(5) + Sq(t5));
    });
    Statement([&] {
      double t6 =
          Chk(Chk(Div(r1, Sxx) + Div(r2, Sxy)) * 0.5 * count * xbar - dy(i) + slope(6) * dx(i));
      sigintercept(6) = Chk(sigintercept(6) + Sq(t6));
    });
  }

  for (int j = 1; j <= 6; ++j) {
    Statement([&] { sigslope(j) = Sqrt(sigslope(j)); });
    Statement([&] { sigintercept(j) = Div(Sqrt(sigintercept(j)), count); });
  }
  return {};
}

}  // namespace calvora
