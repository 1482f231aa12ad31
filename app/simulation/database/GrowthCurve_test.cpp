// The observed-weight matrix and growth constant of an animal's weighings, and the points the
// model's spline can use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/simulation/database/GrowthCurve.h"

namespace ruvx {
namespace {

struct Curve {
  rt::DoubleArray matrix{0, 2, 0, 3};
  bool hasWeights = false;
  double k = 0;
};

// The weighings' days after the start and shrunk weights, from 300 kg.
Curve Fit(const std::vector<CurvePoint>& weighings) {
  Curve c;
  c.matrix.fill(-7);  // what the caller's matrix held
  GrowthCurveAnalysis(300, weighings, c.matrix, c.hasWeights, c.k);
  return c;
}

TEST(GrowthCurve, OneWeighingGivesNoCurve) {
  for (const auto& weighings : {std::vector<CurvePoint>{}, std::vector<CurvePoint>{{60, 380}}}) {
    const Curve c = Fit(weighings);
    EXPECT_EQ(c.k, 1E-99);
    EXPECT_FALSE(c.hasWeights);
    EXPECT_EQ(c.matrix(2, 0), -7);
  }
}

TEST(GrowthCurve, MatrixAndConstant) {
  const struct {
    const char* name;
    std::vector<CurvePoint> weighings;
    double k;
  } cases[] = {
      // The initial point stands on day 1: weighings on days 30 and 60 are 29 and 30 days apart,
      // so the rational form is taken. Gains 70/29 and 60/30: r = 0.8286.
      {"two weighings", {{30, 370}, {60, 430}}, 2 * (30 - (2.0 / (70.0 / 29)) * 29) / (900 + (2.0 / (70.0 / 29)) * 841)},
      // Equal spacing and a falling gain: -ln(r) / dt with r = 50 / 60.
      {"slowing", {{31, 360}, {61, 420}, {91, 470}}, -std::log(50.0 / 60) / 30},
      {"speeding", {{31, 360}, {61, 420}, {91, 490}}, -std::log(70.0 / 60) / 30},
      // No gain between the two earlier points: not fitted; none between the two later: r = 0.
      {"flat start", {{31, 360}, {61, 360}, {91, 400}}, -1E+99},
      {"flat end", {{31, 360}, {61, 400}, {91, 400}}, 2.0 / 30},
      // Two weighings on one day among the last three: not fitted, as the weighings stand.
      {"same day", {{31, 360}, {61, 400}, {61, 430}}, -1E+99},
  };
  for (const auto& c : cases) {
    const Curve curve = Fit(c.weighings);
    EXPECT_TRUE(curve.hasWeights) << c.name;
    EXPECT_NEAR(curve.k, c.k, std::fabs(c.k) * 1e-12) << c.name;
    ASSERT_EQ(curve.matrix.ubound(2), static_cast<long>(c.weighings.size())) << c.name;
    EXPECT_EQ(curve.matrix(1, 0), 1) << c.name;
    EXPECT_EQ(curve.matrix(2, 0), 300) << c.name;
    for (size_t i = 0; i < c.weighings.size(); ++i) {
      EXPECT_EQ(curve.matrix(1, static_cast<long>(i) + 1), c.weighings[i].day) << c.name;
      EXPECT_EQ(curve.matrix(2, static_cast<long>(i) + 1), c.weighings[i].kg) << c.name;
    }
  }
}

// Points on one calendar day give the spline a gap of no day: they stand as one point, at their
// mean day and weight, in the place of the first. Points on days of their own stay as they are.
TEST(GrowthCurve, PointsOfOneDayStandAsOne) {
  constexpr double kStart = 45292;  // 1 January 2024
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> points;  // day, kg; the first is the initial point
    std::vector<std::pair<double, double>> usable;
    std::vector<double> joinedDates, joinedMeans;
  } cases[] = {
      {"days of their own", {{1, 288}, {60, 372}, {120, 444}}, {{1, 288}, {60, 372}, {120, 444}}, {}, {}},
      {"a re-weighing", {{1, 288}, {60, 372}, {120, 444}, {120, 420}, {180, 500}},
       {{1, 288}, {60, 372}, {120, 432}, {180, 500}}, {kStart + 120}, {432}},
      {"out of order, three on one day", {{1, 288}, {120, 444}, {60, 372}, {120, 420}, {120, 426}},
       {{1, 288}, {120, 430}, {60, 372}}, {kStart + 120}, {430}},
      {"on the day of the initial point", {{1, 288}, {1, 292}, {60, 372}}, {{1, 290}, {60, 372}}, {kStart + 1}, {290}},
      {"hours of one day", {{1, 288}, {60.25, 370}, {60.75, 374}}, {{1, 288}, {60.5, 372}}, {kStart + 60}, {372}},
      {"the day before and after midnight", {{1, 288}, {59.9, 370}, {60.1, 374}}, {{1, 288}, {59.9, 370}, {60.1, 374}},
       {}, {}},
  };
  for (const auto& c : cases) {
    rt::DoubleArray matrix(0, 2, 0, static_cast<long>(c.points.size()) - 1);
    for (size_t j = 0; j < c.points.size(); ++j) {
      matrix(1, static_cast<long>(j)) = c.points[j].first;
      matrix(2, static_cast<long>(j)) = c.points[j].second;
    }
    const std::vector<JoinedDay> joined = JoinPointsOfOneDay(matrix, kStart);
    ASSERT_EQ(matrix.ubound(2), static_cast<long>(c.usable.size()) - 1) << c.name;
    for (size_t j = 0; j < c.usable.size(); ++j) {
      EXPECT_DOUBLE_EQ(matrix(1, static_cast<long>(j)), c.usable[j].first) << c.name << " " << j;
      EXPECT_DOUBLE_EQ(matrix(2, static_cast<long>(j)), c.usable[j].second) << c.name << " " << j;
    }
    ASSERT_EQ(joined.size(), c.joinedDates.size()) << c.name;
    for (size_t i = 0; i < joined.size(); ++i) {
      EXPECT_EQ(joined[i].date, c.joinedDates[i]) << c.name;
      EXPECT_DOUBLE_EQ(joined[i].meanKg, c.joinedMeans[i]) << c.name;
    }
  }
}

}  // namespace
}  // namespace ruvx
