// The standard errors and limits of the three agreement indices, Lin's rc and Gr (STAT_CCC) and
// the squared-distance rg (STAT_GCCC), on thirty observed and predicted live weights: close to
// a jackknife over the pairs, unchanged by a shift of both series or a change of unit, 0 for
// identical series, not formed for two pairs, and limits never outside [-1, 1].
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

constexpr double kUnset = -777;

// Observed and predicted live weights, kg.
const std::vector<double> kObserved = {
    427.0, 488.0, 409.7, 528.5, 592.0, 491.9, 460.5, 414.2, 488.3, 455.9,
    503.4, 429.9, 525.4, 540.4, 423.5, 502.3, 529.6, 508.8, 493.8, 480.5,
    489.2, 487.1, 457.3, 465.8, 502.9, 545.9, 484.7, 442.1, 494.1, 541.0};
const std::vector<double> kPredicted = {
    401.3, 475.6, 396.4, 542.1, 572.2, 487.1, 479.1, 408.5, 484.0, 457.2,
    491.1, 456.2, 522.0, 529.7, 424.0, 478.8, 552.2, 466.9, 478.3, 504.6,
    468.5, 474.3, 482.5, 452.3, 508.7, 536.0, 476.2, 485.6, 481.5, 555.2};

struct Agreement {
  // STAT_CCC's 33 outputs, in its order, and STAT_GCCC's 8.
  double ccc[33];
  double gccc[8];
  double rc() const { return ccc[3]; }
  double SErc() const { return ccc[4]; }
  double Gr() const { return ccc[19]; }
  double SEGr() const { return ccc[20]; }
  double rg() const { return gccc[0]; }
  double se_rg() const { return gccc[1]; }
  // The limits on the scale of each index: direct and back from Fisher's Z.
  std::vector<double> limits() const {
    return {ccc[7], ccc[8], ccc[15], ccc[16], ccc[23], ccc[24], ccc[30], ccc[32], gccc[6],
            gccc[7]};
  }
  // The tests: z and its probability, of rc, of Fisher's Z of rc, of Gr and of its Z.
  std::vector<double> tests() const {
    return {ccc[5], ccc[6], ccc[11], ccc[12], ccc[21], ccc[22], ccc[27], ccc[28]};
  }
};

Agreement Measure(const std::vector<double>& x, const std::vector<double>& y) {
  const int32_t n = static_cast<int32_t>(x.size());
  double mx = 0, my = 0;
  for (int32_t i = 0; i < n; ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxx = 0, syy = 0, sxy = 0;
  for (int32_t i = 0; i < n; ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  const double r = sxy / std::sqrt(sxx * syy);
  Agreement a;
  for (double& v : a.ccc) v = kUnset;
  for (double& v : a.gccc) v = kUnset;
  double* o = a.ccc;
  MathFunc m;
  m.STAT_CCC(n, r, mx, my, sxx / n, syy / n, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8],
             o[9], o[10], o[11], o[12], o[13], o[14], o[15], o[16], 0, o[17], o[18], o[19], o[20],
             o[21], o[22], o[23], o[24], o[25], o[26], o[27], o[28], o[29], o[30], o[31], o[32]);
  std::vector<double> x1 = x, y1 = y;
  x1.insert(x1.begin(), 0);
  y1.insert(y1.begin(), 0);
  const DoubleArray X = DoubleArray::of(x1, 0), Y = DoubleArray::of(y1, 0);
  double* g = a.gccc;
  m.STAT_GCCC(n, X, Y, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], 1, 0);
  return a;
}

struct Jackknife {
  double rc, Gr, rg;
};

// The spread of the estimates with one pair left out, sqrt((n - 1)/n sum (t_i - mean)^2).
Jackknife JackknifeErrors(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = x.size();
  std::vector<Agreement> without;
  for (size_t i = 0; i < n; ++i) {
    std::vector<double> xs = x, ys = y;
    xs.erase(xs.begin() + static_cast<long>(i));
    ys.erase(ys.begin() + static_cast<long>(i));
    without.push_back(Measure(xs, ys));
  }
  auto spread = [&](double (Agreement::*estimate)() const) {
    double mean = 0, sum = 0;
    for (const Agreement& a : without) mean += (a.*estimate)() / n;
    for (const Agreement& a : without) sum += std::pow((a.*estimate)() - mean, 2);
    return std::sqrt(sum * (n - 1) / n);
  };
  return {spread(&Agreement::rc), spread(&Agreement::Gr), spread(&Agreement::rg)};
}

TEST(ConcordanceStandardErrors, AgainstAJackknifeAndUnderChangesOfOriginAndUnit) {
  struct Case {
    std::string name;
    size_t n;
    double shift, unit;
    bool identical;
  };
  const Case cases[] = {
      {"thirty pairs", 30, 0, 1, false},
      {"shifted by -500 kg", 30, -500, 1, false},
      {"shifted by +1000 kg", 30, 1000, 1, false},
      {"in pounds", 30, 0, 2.20462, false},
      {"identical series", 30, 0, 1, true},
      {"three pairs", 3, 0, 1, false},
      {"two pairs", 2, 0, 1, false},
  };
  const Agreement base = Measure(kObserved, kPredicted);
  for (const Case& c : cases) {
    std::vector<double> x(kObserved.begin(), kObserved.begin() + static_cast<long>(c.n));
    std::vector<double> y(kPredicted.begin(), kPredicted.begin() + static_cast<long>(c.n));
    if (c.identical) y = x;
    for (double& v : x) v = (v + c.shift) * c.unit;
    for (double& v : y) v = (v + c.shift) * c.unit;
    const Agreement a = Measure(x, y);

    // Whatever is written is a number, and every limit lies within the range of its index.
    for (double v : a.ccc) EXPECT_TRUE(std::isfinite(v)) << c.name;
    for (double v : a.gccc) EXPECT_TRUE(std::isfinite(v)) << c.name;
    for (double limit : a.limits()) {
      if (limit == kUnset) continue;
      EXPECT_GE(limit, -1) << c.name;
      EXPECT_LE(limit, 1) << c.name;
    }

    if (c.n == 2) {
      // No standard error, hence no test and no interval, for any of the three.
      EXPECT_NE(a.rc(), kUnset) << c.name;
      EXPECT_NE(a.rg(), kUnset) << c.name;
      for (double se : {a.SErc(), a.SEGr(), a.se_rg()}) EXPECT_EQ(se, kUnset) << c.name;
      for (double test : a.tests()) EXPECT_EQ(test, kUnset) << c.name;
      for (double limit : a.limits()) EXPECT_EQ(limit, kUnset) << c.name;
      continue;
    }
    for (double se : {a.SErc(), a.SEGr(), a.se_rg()}) {
      EXPECT_NE(se, kUnset) << c.name;
      EXPECT_GE(se, 0) << c.name;
    }
    if (c.n == 3) {
      for (double limit : a.limits()) EXPECT_NE(limit, kUnset) << c.name;
      continue;
    }

    const Jackknife jack = JackknifeErrors(x, y);
    if (c.identical) {
      EXPECT_NEAR(jack.rc + jack.Gr + jack.rg, 0, 1e-12) << c.name;
      for (double estimate : {a.rc(), a.Gr(), a.rg()}) EXPECT_EQ(estimate, 1) << c.name;
      for (double se : {a.SErc(), a.SEGr(), a.se_rg()}) EXPECT_EQ(se, 0) << c.name;
      for (double limit : a.limits()) EXPECT_EQ(limit, 1) << c.name;
      continue;
    }
    const struct {
      const char* index;
      double se, jackknife, baseSe, estimate, baseEstimate;
    } errors[] = {
        {"rc", a.SErc(), jack.rc, base.SErc(), a.rc(), base.rc()},
        {"Gr", a.SEGr(), jack.Gr, base.SEGr(), a.Gr(), base.Gr()},
        {"rg", a.se_rg(), jack.rg, base.se_rg(), a.rg(), base.rg()},
    };
    for (const auto& e : errors) {
      EXPECT_NEAR(e.estimate, e.baseEstimate, 1e-9) << c.name << ", " << e.index;
      EXPECT_NEAR(e.se, e.jackknife, 0.15 * e.jackknife) << c.name << ", " << e.index;
      EXPECT_NEAR(e.se, e.baseSe, 0.01 * e.baseSe) << c.name << ", " << e.index;
    }
    for (double limit : a.limits()) EXPECT_NE(limit, kUnset) << c.name;
  }
}

}  // namespace
}  // namespace calvora
