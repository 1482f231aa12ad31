// The standard normal distribution: three published approximations of the distribution
// function side by side (Hill's AS 66, Hart's 5666, Adams' Algorithm 39), and the normal core
// of the CDFLIB library under its routine names: Cody's rational approximation (cumnor), the
// quantile by Newton steps on it (dinvnr) from the AS 70 start (stvaln), polynomial evaluation
// (devlpl) and the IEEE machine constants (spmpar, ipmpar).
//
// The three tail functions accept every finite argument and return the limiting values beyond
// their cut-offs. The CDFLIB members let run-time errors through: a probability outside (0, 1)
// reaches a logarithm and fails with error 5.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

// AS 66 tail beyond z > 1.28 (z > 0): the continued fraction that divides the density term.
// NormProb1 and NormProb3 share it; only their central branches differ.
double Hill66Fraction(double z) {
  return z - 3.8052E-8 +
         1.00000615302 /
             (z + 3.98064794E-4 +
              1.98615381364 /
                  (z - 0.151679116635 +
                   5.29330324926 /
                       (z + 4.8385912808 -
                        15.1508972451 / (z + 0.742380924027 + 30.789933034 / (z + 3.99019417011)))));
}

// Hart 5666: N(a) / D(a), powers of a from 0 up.
constexpr double kHartN[] = {220.2068679123761, 221.2135961699311, 112.0792914978709,
                             33.91286607838300, 6.373962203531650, .7003830644436881,
                             .3526249659989109E-01};
constexpr double kHartD[] = {440.4137358247522, 793.8265125199484, 637.3336333788311,
                             296.5642487796737, 86.78073220294608, 16.06417757920695,
                             1.755667163182642, .8838834764831844E-1};
constexpr double kSqrt2Pi = 2.506628274631001;

// Cody's ANORM coefficients, as cumnor carries them.
constexpr double kA[] = {2.2352520354606839287E00, 1.6102823106855587881E02,
                         1.0676894854603709582E03, 1.8154981253343561249E04,
                         6.5682337918207449113E-2};
constexpr double kB[] = {4.7202581904688236274E01, 9.7609855173777669322E02,
                         1.0260932208618978205E04, 4.5507789335026729956E04};
constexpr double kC[] = {3.9894151208813466764E-1, 8.8831497943883759412E00,
                         9.3506656132177855979E01, 5.9727027639480026226E02,
                         2.4945375852903726711E03, 6.8481904505362823326E03,
                         1.1602651437647350124E04, 9.8427148383839780218E03,
                         1.0765576773720192317E-8};
constexpr double kD[] = {2.2266688044328115691E01, 2.3538790178262499861E02,
                         1.5193775994075548050E03, 6.4855582982667607550E03,
                         1.8615571640885098091E04, 3.4900952721145977266E04,
                         3.8912003286093271411E04, 1.9685429676859990727E04};
constexpr double kP[] = {2.1589853405795699E-1, 1.274011611602473639E-1,
                         2.2235277870649807E-2, 1.421619193227893466E-3,
                         2.9112874951168792E-5, 2.307344176494017303E-2};
constexpr double kQ[] = {1.28426009614491121E00, 4.68238212480865118E-1,
                         6.59881378689285515E-2, 3.78239633202758244E-3,
                         7.29751555083966205E-5};
constexpr double kSqrPi = 3.9894228040143267794E-1;  // 1 / sqrt(2 pi)
constexpr double kCodyCentral = 0.66291;
constexpr double kCodyRoot32 = 5.656854248;
constexpr double kCodySplit = 16;  // the exponential is split at multiples of 1/16

// dinvnr
constexpr double kR2Pi = 0.3989422804014326;
constexpr double kNewtonTolerance = 1E-13;
constexpr int kNewtonSteps = 100;

// ipmpar, IEEE arithmetic; index 0 is not part of the published table.
constexpr double kIntegerMachineConstants[] = {0, 2, 31, 2147483647, 2, 24, -125, 128, 53, -1021,
                                               1024};

// AS 70 (stvaln): coefficients of y^0..y^4 at indices 1..5.
const DoubleArray& StartNumerator() {
  static const DoubleArray a = DoubleArray::of(
      {0, -0.322232431088, -1.0, -0.342242088547, -0.0204231210245, -0.0000453642210148}, 0);
  return a;
}
const DoubleArray& StartDenominator() {
  static const DoubleArray a = DoubleArray::of(
      {0, 0.099348462606, 0.588581570495, 0.531103462366, 0.10353775285, 0.0038560700634}, 0);
  return a;
}

}  // namespace

double MathFunc::STAT_NormProb1(double x, bool upper) {
  constexpr double kLowerCut = 7;     // beyond it the lower tail is 1 to double precision
  constexpr double kUpperCut = 18.66; // beyond it the upper tail underflows in the algorithm
  double z = std::fabs(x);
  bool up = x < 0 ? !upper : upper;
  double tail = 0;
  if (z <= kLowerCut || (up && z <= kUpperCut)) {
    double y = z * z / 2;
    if (z <= 1.28) {
      tail = 0.5 - z * (0.398942280444 -
                        0.39990348504 * y /
                            (y + 5.75885480458 -
                             29.8213557807 / (y + 2.62433121679 + 48.6959930692 / (y + 5.92885724438))));
    } else {
      tail = 0.398942280385 * std::exp(-y) / Hill66Fraction(z);
    }
  }
  return up ? tail : 1 - tail;
}

void MathFunc::STAT_NormProb2(double z, double& P, double& Q, double& pdf) {
  double a = std::fabs(z);
  if (a > 37) {
    pdf = 0;
    if (z > 0) {
      P = 1;
      Q = 0;
    } else {
      P = 0;
      Q = 1;
    }
    return;
  }
  double e = std::exp(-a * a / 2);
  pdf = e / kSqrt2Pi;
  double tail;
  if (a < 7.071) {
    double n = kHartN[6];
    for (int i = 5; i >= 0; --i) n = n * a + kHartN[i];
    double d = kHartD[7];
    for (int i = 6; i >= 0; --i) d = d * a + kHartD[i];
    tail = e * n / d;
  } else {
    tail = pdf / (a + 1 / (a + 2 / (a + 3 / (a + 4 / (a + 0.65)))));
  }
  if (z >= 0) {
    Q = tail;
    P = 1 - tail;
  } else {
    P = tail;
    Q = 1 - tail;
  }
}

void MathFunc::STAT_NormProb3(double z, double& P, double& Q, double& pdf) {
  double a = std::fabs(z);
  if (a > 12.7) {
    pdf = 0;
    Q = 0;
    if (z >= 0) {
      P = 1;
    } else {
      P = 0;
      Q = 1;
    }
    return;
  }
  double y = z * z / 2;
  pdf = 0.398942280385 * std::exp(-y);
  double tail;
  if (a <= 1.28) {
    // Adams' own constants 0.399903438504 and 29.8213557808 (AS 66 has ...48504 and ...807).
    tail = 0.5 - a * (0.398942280444 -
                      0.399903438504 * y /
                          (y + 5.75885480458 -
                           29.8213557808 / (y + 2.62433121679 + 48.6959930692 / (y + 5.92885724438))));
  } else {
    tail = pdf / Hill66Fraction(a);
  }
  if (z >= 0) {
    Q = tail;
    P = 1 - tail;
  } else {
    P = tail;
    Q = 1 - tail;
  }
}

void MathFunc::STAT_CUMNOR(double arg, double& Result, double& ccum) {
  const double eps = STAT_SPMPAR(1) * 0.5;
  const double tiny = STAT_SPMPAR(2);
  const double y = std::fabs(arg);
  if (y <= kCodyCentral) {
    double s = y > eps ? arg * arg : 0;
    double xnum = kA[4] * s;
    double xden = s;
    for (int i = 0; i < 3; ++i) {
      xnum = (xnum + kA[i]) * s;
      xden = (xden + kB[i]) * s;
    }
    double r = arg * (xnum + kA[3]) / (xden + kB[3]);
    Result = 0.5 + r;
    ccum = 0.5 - r;
  } else if (y <= kCodyRoot32) {
    double xnum = kC[8] * y;
    double xden = y;
    for (int i = 0; i < 7; ++i) {
      xnum = (xnum + kC[i]) * y;
      xden = (xden + kD[i]) * y;
    }
    double r = (xnum + kC[7]) / (xden + kD[7]);
    // exp(-y^2/2) in two factors keeps the rounding of y^2 out of the large exponent.
    double s = std::trunc(y * kCodySplit) / kCodySplit;
    double del = (y - s) * (y + s);
    r = std::exp(-del * 0.5) * std::exp(-s * s * 0.5) * r;
    Result = r;
    ccum = 1 - r;
    if (arg > 0) Swap(Result, ccum);
  } else {
    double s = rt::Div(1, rt::Chk(arg * arg));
    double xnum = kP[5] * s;
    double xden = s;
    for (int i = 0; i < 4; ++i) {
      xnum = (xnum + kP[i]) * s;
      xden = (xden + kQ[i]) * s;
    }
    double r = s * (xnum + kP[4]) / (xden + kQ[4]);
    r = (kSqrPi - r) / y;
    s = std::trunc(arg * kCodySplit) / kCodySplit;
    double del = (arg - s) * (arg + s);
    r = std::exp(-del * 0.5) * std::exp(-rt::Chk(s * s) * 0.5) * r;
    Result = r;
    ccum = 1 - r;
    if (arg > 0) Swap(Result, ccum);
  }
  if (Result < tiny) Result = 0;
  if (ccum < tiny) ccum = 0;
}

Variant MathFunc::STAT_DINVNR(double P, double Q) {
  const double pp = Min(P, Q);
  const bool negate = P > Q;
  const double start = STAT_STVALN(pp);
  double x = start;
  for (int step = 1; step <= kNewtonSteps; ++step) {
    double cum = 0;
    double ccum = 0;
    STAT_CUMNOR(x, cum, ccum);
    double dx = rt::Div(cum - pp, kR2Pi * std::exp(-x * x / 2));
    x = x - dx;
    // The relative step, tested without dividing: an iterate of exactly 0 (the median, when
    // P and Q are equal) has converged once the step there is 0 as well.
    if (std::fabs(dx) < kNewtonTolerance * std::fabs(x) || (x == 0 && dx == 0)) {
      return negate ? -x : x;
    }
  }
  return negate ? -start : start;
}

double MathFunc::STAT_STVALN(double P) {
  double sign;
  double z;
  if (P <= 0.5) {
    sign = -1;
    z = P;
  } else {
    sign = 1;
    z = 1 - P;
  }
  const double y = rt::Sqrt(-2 * rt::Log(z));
  return sign * (y + STAT_DEVLPL(StartNumerator(), 5, y) / STAT_DEVLPL(StartDenominator(), 5, y));
}

double MathFunc::STAT_DEVLPL(const DoubleArray& a, int16_t n, double x) {
  double term = a(n);
  for (int i = n - 1; i >= 1; --i) term = rt::Chk(term * x + a(i));
  return term;
}

double MathFunc::STAT_SPMPAR(int16_t i) {
  if (i >= 4) return MissingValue;
  const double b = STAT_IPMPAR(4);
  if (i <= 1) {
    const int16_t m = rt::CInt(STAT_IPMPAR(8));
    return std::pow(b, 1 - m);
  }
  if (i == 2) {
    const int16_t emin = rt::CInt(STAT_IPMPAR(9));
    const double binv = 1 / b;
    return std::pow(b, emin + 2) * binv * binv * binv;
  }
  const int16_t m = rt::CInt(STAT_IPMPAR(8));
  const int16_t emax = rt::CInt(STAT_IPMPAR(10));
  const double z = std::pow(b, m - 1);
  const double w = ((z - 1) * b + (b - 1)) / (b * z);
  return w * std::pow(b, emax - 2) * b * b;
}

double MathFunc::STAT_IPMPAR(int16_t i) {
  constexpr int kEntries = sizeof(kIntegerMachineConstants) / sizeof(kIntegerMachineConstants[0]);
  if (i < 0 || i >= kEntries) rt::Raise(rt::kSubscriptOutOfRange);
  return kIntegerMachineConstants[i];
}

}  // namespace calvora
