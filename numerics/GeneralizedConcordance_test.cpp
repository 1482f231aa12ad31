// Generalized concordance correlation: the estimate against its definition as a ratio of
// U-statistics over pairs i != j (with the winsorized truncation constant worked out here),
// Lin's coefficient for the squared distance, the equalities between distance functions, the
// seven-variant member against single calls, and the outputs at degenerate input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

constexpr double kUnset = -555;

DoubleArray From1(std::vector<double> v) {
  v.insert(v.begin(), 1e9);
  return DoubleArray::of(v, 0);
}

struct Result {
  double rg = kUnset, se_rg = kUnset, z = kUnset, se_z = kUnset, z_lcl = kUnset,
         z_ucl = kUnset, lcl = kUnset, ucl = kUnset;
  std::vector<double> all() const { return {rg, se_rg, z, se_z, z_lcl, z_ucl, lcl, ucl}; }
};

Result Gccc(const std::vector<double>& x, const std::vector<double>& y, int code, double P,
            Result start = {}) {
  MathFunc m;
  auto X = From1(x), Y = From1(y);
  Result o = start;
  m.STAT_GCCC(static_cast<int32_t>(x.size()), X, Y, o.rg, o.se_rg, o.z, o.se_z, o.z_lcl,
              o.z_ucl, o.lcl, o.ucl, code, P);
  return o;
}

// The truncation constant: winsorize at the 5 % and 95 % ranks (halves to even; no lower
// bound when the 5 % rank is 0), then the larger of the two spreads about the means.
double TruncationConstant(std::vector<double> x, std::vector<double> y) {
  const size_t n = x.size();
  const long hi = std::lrint(0.95 * n), lo = std::lrint(0.05 * n);
  auto winsorize = [&](std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    for (double& e : v) {
      if (lo >= 1 && e <= s[lo - 1]) e = s[lo - 1];
      else if (e > s[hi - 1]) e = s[hi - 1];
    }
  };
  winsorize(x);
  winsorize(y);
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double vx = 0, vy = 0, cov = 0;
  for (size_t i = 0; i < n; ++i) {
    vx += (x[i] - mx) * (x[i] - mx) / (n - 1);
    vy += (y[i] - my) * (y[i] - my) / (n - 1);
    cov += (x[i] - mx) * (y[i] - my) / n;
  }
  return std::max(mx + my + 1.5 * std::sqrt(vx + vy + 2 * cov),
                  mx - my + 1.5 * std::sqrt(vx + vy - 2 * cov));
}

// The estimate from its definition: A, B and C summed over the pairs j != i.
double DefinitionRg(const std::vector<double>& x, const std::vector<double>& y, int code,
                    double P) {
  const size_t n = x.size();
  const double c = code >= 4 ? TruncationConstant(x, y) : 0;
  std::function<double(double)> g;
  switch (code) {
    case 1: g = [](double v) { return v * v; }; break;
    case 2: g = [](double v) { return std::fabs(v); }; break;
    case 3: g = [P](double v) { return std::pow(std::fabs(v), P); }; break;
    case 4: g = [](double v) { return v * v; }; break;
    case 5: g = [P](double v) { return std::pow(std::fabs(v), P); }; break;
    default:
      g = [c](double v) {
        return std::fabs(v) <= c ? v * v / 2 : c * std::fabs(v) - c * c / 2;
      };
  }
  const bool truncated = code == 4 || code == 5;
  auto cut = [&](double v) { return truncated && std::fabs(v) > c ? c : v; };
  std::vector<double> e(n), b(n);
  for (size_t i = 0; i < n; ++i) {
    e[i] = g(cut(x[i] - y[i])) - g(cut(x[i] + y[i]));
    bool half = truncated && (std::fabs(2 * x[i]) > c || std::fabs(2 * y[i]) > c);
    double xt = half ? c / 2 : x[i], yt = half ? c / 2 : y[i];
    b[i] = g(2 * xt) + g(2 * yt);
  }
  double SA = 0, SB = 0, SC = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      SA += (e[i] + e[j]) / 2;
      SB += (b[i] + b[j]) / 4;
      SC += g(cut(x[i] - y[j])) - g(cut(x[i] + y[j]));
    }
  const double pairs = static_cast<double>(n) * (n - 1);
  const double UA = SA / pairs, UB = SB / pairs, UC = SC / pairs;
  return (UC - UA) * (n - 1) / (UA + n * UB + (n - 1) * UC);
}

std::vector<double> Normal(std::mt19937& gen, int n, double mean, double sd) {
  std::normal_distribution<double> d(mean, sd);
  std::vector<double> v(n);
  for (double& e : v) e = d(gen);
  return v;
}

TEST(GeneralizedConcordance, EstimateMatchesItsDefinition) {
  std::mt19937 gen(31);
  for (int n : {6, 10, 30, 50}) {
    std::vector<double> x = Normal(gen, n, 5, 2), y = x;
    for (double& v : y) v = 0.9 * v + 0.8 + std::normal_distribution<double>(0, 1)(gen);
    x[0] = 25;  // outliers that the winsorizing and the truncation must tame
    y[n - 1] = -12;
    for (int code = 1; code <= 6; ++code) {
      Result o = Gccc(x, y, code, 1.5);
      double expected = DefinitionRg(x, y, code, 1.5);
      EXPECT_NEAR(o.rg, expected, 1e-12 * (1 + std::fabs(expected))) << n << " code " << code;
      EXPECT_GT(o.se_rg, 0) << n << " code " << code;
      EXPECT_NEAR(o.z, std::atanh(o.rg), 1e-12) << n << " code " << code;
      EXPECT_NEAR(o.se_z, o.se_rg / (1 - o.rg * o.rg), 1e-12) << n << " code " << code;
      EXPECT_LT(o.lcl, o.rg) << n << " code " << code;
      EXPECT_GT(o.ucl, o.rg) << n << " code " << code;
      EXPECT_NEAR(std::tanh(o.z_lcl), o.lcl, 1e-12) << n << " code " << code;
    }
  }
}

TEST(GeneralizedConcordance, SquaredDistanceIsLinsCoefficient) {
  std::vector<double> x = {2.1, 3.4, 1.9, 5.0, 4.4, 3.3, 2.8}, y = {2.5, 3.1, 2.6, 4.2, 4.9, 3.0, 3.3};
  const double n = x.size();
  double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx) / n;
    syy += (y[i] - my) * (y[i] - my) / n;
    sxy += (x[i] - mx) * (y[i] - my) / n;
  }
  Result o = Gccc(x, y, 1, 0);
  EXPECT_NEAR(o.rg, 2 * sxy / (sxx + syy + (mx - my) * (mx - my)), 1e-13);

  // Swapping the series keeps the estimate of the untruncated distances.
  for (int code = 1; code <= 3; ++code)
    EXPECT_NEAR(Gccc(y, x, code, 1.7).rg, Gccc(x, y, code, 1.7).rg, 1e-13) << code;
}

TEST(GeneralizedConcordance, DistanceFunctionsThatCoincide) {
  std::mt19937 gen(2);
  std::vector<double> x = Normal(gen, 14, 0, 3), y = Normal(gen, 14, 0.5, 3);
  for (size_t i = 0; i < x.size(); ++i) y[i] = 0.5 * y[i] + 0.7 * x[i];
  struct Case {
    const char* name;
    int code1;
    double P1;
    int code2;
    double P2;
  };
  const Case cases[] = {
      {"power 2 is squared", 3, 2, 1, 0},
      {"power 1 is absolute", 3, 1, 2, 0},
      {"truncated power 2 is truncated squared", 5, 2, 4, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> a = Gccc(x, y, c.code1, c.P1).all(), b = Gccc(x, y, c.code2, c.P2).all();
    for (size_t k = 0; k < a.size(); ++k)
      EXPECT_NEAR(a[k], b[k], 1e-12 * (1 + std::fabs(b[k]))) << c.name << " output " << k;
  }

  // Values close together and far from zero: c exceeds every argument, and the Huber
  // function is half the squared distance throughout.
  std::vector<double> u = {100, 101, 100, 101, 100, 101},
                      v = {100.1, 100.9, 100.2, 101, 100, 100.8};
  Result huber = Gccc(u, v, 6, 0), squared = Gccc(u, v, 1, 0);
  EXPECT_NEAR(huber.rg, squared.rg, 1e-9);
  EXPECT_NEAR(huber.se_rg, squared.se_rg, 1e-9);
}

TEST(GeneralizedConcordance, UnknownCodeWritesNothing) {
  std::vector<double> x = {1, 2, 3, 4}, y = {1.5, 2, 2.5, 4.5};
  for (int code : {0, 7, -1}) {
    std::vector<double> o = Gccc(x, y, code, 2).all();
    for (double v : o) EXPECT_EQ(v, kUnset) << code;
  }
}

TEST(GeneralizedConcordance, DegenerateSamples) {
  // Two pairs give the estimate and its z, but no standard error and no limits.
  Result two = Gccc({1, 3}, {1.5, 2}, 1, 0);
  EXPECT_NEAR(two.rg, DefinitionRg({1, 3}, {1.5, 2}, 1, 0), 1e-15);
  EXPECT_NEAR(two.z, std::atanh(two.rg), 1e-15);
  for (double unformed : {two.se_rg, two.se_z, two.z_lcl, two.z_ucl, two.lcl, two.ucl})
    EXPECT_EQ(unformed, kUnset);

  // One pair has no pair of distinct observations: nothing at all.
  EXPECT_EQ(Gccc({4}, {5}, 1, 0).all(), Result{}.all());

  // rg exactly 0 still varies: its standard error is the limit of its neighbours'.
  Result none = Gccc({1, 2, 3, 4}, {1, -1, -1, 1}, 1, 0);
  Result near = Gccc({1, 2, 3, 4}, {1, -1, -1, 1.000001}, 1, 0);
  EXPECT_EQ(none.rg, 0);
  EXPECT_NE(near.rg, 0);
  EXPECT_GT(none.se_rg, 0.1);
  EXPECT_NEAR(none.se_rg, near.se_rg, 1e-5);
  EXPECT_EQ(none.z_lcl, -none.z_ucl);
  EXPECT_LT(none.lcl, 0);
  EXPECT_GT(none.ucl, 0);

  // Identical series, every distance: exactly 1 with no spread, limits of 1, no Fisher's z.
  for (int code = 1; code <= 6; ++code) {
    Result same = Gccc({1, 2, 3, 5, 4.5, 2.25}, {1, 2, 3, 5, 4.5, 2.25}, code, 1.5);
    EXPECT_EQ(same.rg, 1) << code;
    EXPECT_EQ(same.se_rg, 0) << code;
    EXPECT_EQ(same.lcl, 1) << code;
    EXPECT_EQ(same.ucl, 1) << code;
    for (double unformed : {same.z, same.se_z, same.z_lcl, same.z_ucl})
      EXPECT_EQ(unformed, kUnset) << code;
  }
}

TEST(GeneralizedConcordance, StandardErrorKeepsTheSymmetriesOfTheEstimate) {
  // The estimate does not change when the series are swapped (every distance here is even)
  // or, for the squared distance, shifted together; nor may its standard error.
  std::mt19937 gen(17);
  std::vector<double> x = Normal(gen, 25, 480, 35), y = x;
  for (double& v : y) v += std::normal_distribution<double>(-6, 20)(gen);
  for (int code : {1, 2, 3, 6}) {
    Result o = Gccc(x, y, code, 1.5), swapped = Gccc(y, x, code, 1.5);
    EXPECT_NEAR(swapped.rg, o.rg, 1e-12) << code;
    EXPECT_NEAR(swapped.se_rg, o.se_rg, 1e-9 * o.se_rg) << code;
  }
  Result o = Gccc(x, y, 1, 0);
  for (double shift : {-480.0, -1000.0, 2000.0}) {
    std::vector<double> xs = x, ys = y;
    for (double& v : xs) v += shift;
    for (double& v : ys) v += shift;
    Result moved = Gccc(xs, ys, 1, 0);
    EXPECT_NEAR(moved.rg, o.rg, 1e-9) << shift;
    EXPECT_NEAR(moved.se_rg, o.se_rg, 1e-6 * o.se_rg) << shift;
  }
}

TEST(GeneralizedConcordance, ShortArraysFormNothing) {
  // Pairs outside the caller's arrays would leave every sum short.
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3}, 0), y = DoubleArray::of({0, 1, 2, 3, 4, 5}, 0);
  for (int code = 1; code <= 6; ++code) {
    Result o;
    m.STAT_GCCC(5, x, y, o.rg, o.se_rg, o.z, o.se_z, o.z_lcl, o.z_ucl, o.lcl, o.ucl, code, 2);
    EXPECT_EQ(o.all(), Result{}.all()) << code;
  }
}

struct Arrays {
  DoubleArray rg, se_rg, z, se_z, z_lcl, z_ucl, lcl, ucl;
  explicit Arrays(long lower) {
    for (DoubleArray* a : {&rg, &se_rg, &z, &se_z, &z_lcl, &z_ucl, &lcl, &ucl}) {
      a->redim(lower, 7);
      a->fill(kUnset);
    }
  }
  Result at(long k) const {
    return {rg(k), se_rg(k), z(k), se_z(k), z_lcl(k), z_ucl(k), lcl(k), ucl(k)};
  }
};

Arrays Gccc2(const std::vector<double>& x, const std::vector<double>& y, double P,
             long lower = 1) {
  MathFunc m;
  auto X = From1(x), Y = From1(y);
  Arrays o(lower);
  m.STAT_GCCC2(static_cast<int32_t>(x.size()), X, Y, o.rg, o.se_rg, o.z, o.se_z, o.z_lcl,
               o.z_ucl, o.lcl, o.ucl, P);
  return o;
}

TEST(GeneralizedConcordanceAll, EachElementIsASingleCall) {
  std::mt19937 gen(9);
  std::vector<double> x = Normal(gen, 24, 3, 1), y = x;
  for (double& v : y) v += std::normal_distribution<double>(0.2, 0.5)(gen);
  x[3] = 9;
  const double P = 1.4;
  Arrays all = Gccc2(x, y, P);
  const struct {
    int code;
    double P;
  } single[] = {{1, P}, {2, P}, {3, P}, {4, P}, {5, 1}, {5, P}, {6, P}};
  for (long k = 1; k <= 7; ++k) {
    std::vector<double> a = all.at(k).all(), b = Gccc(x, y, single[k - 1].code,
                                                      single[k - 1].P).all();
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "element " << k << " " << i;
  }

  // P is read by elements 3 and 6 only.
  Arrays other = Gccc2(x, y, 2.6);
  for (long k : {1, 2, 4, 5, 7}) EXPECT_EQ(other.at(k).all(), all.at(k).all()) << k;
  EXPECT_NE(other.rg(3), all.rg(3));
  EXPECT_NE(other.rg(6), all.rg(6));

  // Exponent 1: the truncated power is the truncated absolute distance, the power the
  // absolute one; exponent 2 likewise for the squares.
  Arrays one = Gccc2(x, y, 1);
  EXPECT_EQ(one.at(5).all(), one.at(6).all());
  EXPECT_EQ(one.at(3).all(), one.at(2).all());
  Arrays two = Gccc2(x, y, 2);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(two.at(3).all()[i], two.at(1).all()[i], 1e-12) << i;
    EXPECT_NEAR(two.at(6).all()[i], two.at(4).all()[i], 1e-12) << i;
  }

  // Arrays from 0 give the same elements 1..7 and keep element 0.
  Arrays fromZero = Gccc2(x, y, P, 0);
  for (long k = 1; k <= 7; ++k) EXPECT_EQ(fromZero.at(k).all(), all.at(k).all()) << k;
  EXPECT_EQ(fromZero.at(0).all(), Result{}.all());
}

TEST(GeneralizedConcordanceAll, TwoPairsAndShortOutputArrays) {
  Arrays two = Gccc2({1, 3}, {1.5, 2}, 1.5);
  for (long k = 1; k <= 7; ++k) {
    EXPECT_NE(two.rg(k), kUnset) << k;
    EXPECT_EQ(two.z_lcl(k), kUnset) << k;
    EXPECT_EQ(two.ucl(k), kUnset) << k;
  }

  // An output array without elements 6 and 7: those statements are skipped, the rest filled.
  MathFunc m;
  std::vector<double> x = {1, 2, 3, 4, 6}, y = {1.2, 1.9, 3.5, 3.8, 6.1};
  auto X = From1(x), Y = From1(y);
  Arrays o(1);
  DoubleArray shortRg(1, 5);
  m.STAT_GCCC2(5, X, Y, shortRg, o.se_rg, o.z, o.se_z, o.z_lcl, o.z_ucl, o.lcl, o.ucl, 1.5);
  Arrays full = Gccc2(x, y, 1.5);
  for (long k = 1; k <= 5; ++k) EXPECT_EQ(shortRg(k), full.rg(k)) << k;
  // The other outputs of elements 6 and 7 are written all the same.
  for (long k : {6, 7}) {
    EXPECT_EQ(o.se_rg(k), full.se_rg(k)) << k;
    EXPECT_EQ(o.ucl(k), full.ucl(k)) << k;
  }
}

}  // namespace
}  // namespace calvora
