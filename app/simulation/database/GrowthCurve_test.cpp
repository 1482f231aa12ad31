// The observed-weight matrix and growth constant of an animal's weighings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/simulation/database/GrowthCurve.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

struct Weighing {
  int day;  // after the start, 1 January 2024
  const char* weight;
  int shrunk = 1, metric = 1;
};

struct Curve {
  rt::DoubleArray matrix;
  bool hasWeights = false;
  double k = 0;
};

// The weighings as the database run reads them, through SelectPenAnimalPeriod.
Curve Fit(const std::vector<Weighing>& weighings, double initialSBW = 300) {
  TestFeedlot feedlot;
  db::Database d = feedlot.open();
  d.execute("DELETE FROM Period");
  for (const Weighing& w : weighings)
    d.execute(std::string("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (1, ?, ") +
                  w.weight + ", ?, ?)",
              {45292 + w.day, w.shrunk, w.metric});
  const QueryRows rows = QueryRows::Read(
      d.openQuery("SelectPenAnimalPeriod", db::Params().set("PenRecordID", 10).set("AnimalRecordID", 1)));
  Curve c;
  c.matrix.redim(0, 2, 0, rows.count());
  c.matrix.fill(-7);  // what the caller's matrix held
  GrowthCurveAnalysis(initialSBW, 45292, rows, DesignInputs("").ModelSettings, c.matrix, c.hasWeights, c.k);
  return c;
}

TEST(GrowthCurve, OneWeighingGivesNoCurve) {
  const Curve c = Fit({{60, "380"}});
  EXPECT_EQ(c.k, 1E-99);
  EXPECT_FALSE(c.hasWeights);
  EXPECT_EQ(c.matrix(2, 0), -7);
}

TEST(GrowthCurve, MatrixAndConstant) {
  const struct {
    const char* name;
    std::vector<Weighing> weighings;
    double k;
  } cases[] = {
      // The initial point stands on day 1: weighings on days 30 and 60 are 29 and 30 days apart,
      // so the rational form is taken. Gains 70/29 and 60/30: r = 0.8286.
      {"two weighings", {{30, "370"}, {60, "430"}}, 2 * (30 - (2.0 / (70.0 / 29)) * 29) / (900 + (2.0 / (70.0 / 29)) * 841)},
      // Equal spacing and a falling gain: -ln(r) / dt with r = 50 / 60.
      {"slowing", {{31, "360"}, {61, "420"}, {91, "470"}}, -std::log(50.0 / 60) / 30},
      {"speeding", {{31, "360"}, {61, "420"}, {91, "490"}}, -std::log(70.0 / 60) / 30},
      // No gain between the two earlier points: not fitted; none between the two later: r = 0.
      {"flat start", {{31, "360"}, {61, "360"}, {91, "400"}}, -1E+99},
      {"flat end", {{31, "360"}, {61, "400"}, {91, "400"}}, 2.0 / 30},
      {"same day", {{31, "360"}, {61, "400"}, {61, "430"}}, -1E+99},
  };
  for (const auto& c : cases) {
    const Curve curve = Fit(c.weighings);
    EXPECT_TRUE(curve.hasWeights) << c.name;
    EXPECT_NEAR(curve.k, c.k, std::fabs(c.k) * 1e-12) << c.name;
    EXPECT_EQ(curve.matrix(1, 0), 1) << c.name;
    EXPECT_EQ(curve.matrix(2, 0), 300) << c.name;
    for (size_t i = 0; i < c.weighings.size(); ++i) {
      EXPECT_EQ(curve.matrix(1, static_cast<long>(i) + 1), c.weighings[i].day) << c.name;
      EXPECT_EQ(curve.matrix(2, static_cast<long>(i) + 1), std::stod(c.weighings[i].weight)) << c.name;
    }
  }
}

TEST(GrowthCurve, UnitsAndShrinkOfTheFirstWeighingHoldForAll) {
  // English full weights: pounds to kilograms, then shrunk by 0.96; the initial point stays.
  const Curve english = Fit({{30, "800", 0, 0}, {60, "880", 1, 1}}, 300);
  EXPECT_DOUBLE_EQ(english.matrix(2, 0), 300);
  EXPECT_DOUBLE_EQ(english.matrix(2, 1), 800 * 0.4536 * 0.96);
  EXPECT_DOUBLE_EQ(english.matrix(2, 2), 880 * 0.4536 * 0.96);
  // A metric first weighing makes every weighing metric.
  const Curve metric = Fit({{30, "370", 1, 1}, {60, "880", 1, 0}});
  EXPECT_DOUBLE_EQ(metric.matrix(2, 2), 880);
}

}  // namespace
}  // namespace ruvx
