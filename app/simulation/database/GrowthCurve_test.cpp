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

// The weighings as the database run reads them, through SelectPenAnimalPeriod; each also holds
// a gain, which is no weight.
Curve Fit(const std::vector<Weighing>& weighings, std::vector<long>* leftOut = nullptr) {
  TestFeedlot feedlot;
  db::Database d = feedlot.open();
  d.execute("DELETE FROM Period");
  for (const Weighing& w : weighings)
    d.execute(std::string("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric, oADG) VALUES (1, ?, ") +
                  w.weight + ", ?, ?, 1.2)",
              {45292 + w.day, w.shrunk, w.metric});
  const QueryRows rows = QueryRows::Read(
      d.openQuery("SelectPenAnimalPeriod", db::Params().set("PenRecordID", 10).set("AnimalRecordID", 1)));
  Curve c;
  c.matrix.redim(0, 2, 0, rows.count());
  c.matrix.fill(-7);  // what the caller's matrix held
  GrowthCurveAnalysis(300, 45292, rows, DesignInputs("").ModelSettings, c.matrix, c.hasWeights, c.k, leftOut);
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

// Each weighing in its own units and shrink: pounds to kilograms, full weights shrunk by 0.96;
// the initial point stays as given. A mixed animal's weighings lie on one curve in kg.
TEST(GrowthCurve, EachWeighingInItsOwnUnitsAndShrink) {
  const struct {
    const char* name;
    std::vector<Weighing> weighings;
    std::vector<double> kg;
  } cases[] = {
      {"English full", {{30, "800", 0, 0}, {60, "880", 0, 0}}, {800 * 0.4536 * 0.96, 880 * 0.4536 * 0.96}},
      {"metric then English", {{30, "370", 1, 1}, {60, "880", 1, 0}}, {370, 880 * 0.4536}},
      {"English then metric", {{30, "800", 1, 0}, {60, "400", 1, 1}}, {800 * 0.4536, 400}},
      {"full then shrunk", {{30, "400", 0, 1}, {60, "420", 1, 1}}, {400 * 0.96, 420}},
      {"kg arrival on the start, then lb", {{0, "337", 0, 1}, {21, "817.4", 0, 0}, {70, "989.1", 0, 0}},
       {337 * 0.96, 817.4 * 0.4536 * 0.96, 989.1 * 0.4536 * 0.96}},
  };
  for (const auto& c : cases) {
    const Curve curve = Fit(c.weighings);
    ASSERT_EQ(curve.matrix.ubound(2), static_cast<long>(c.kg.size())) << c.name;
    EXPECT_EQ(curve.matrix(2, 0), 300) << c.name;
    for (size_t i = 0; i < c.kg.size(); ++i)
      EXPECT_DOUBLE_EQ(curve.matrix(2, static_cast<long>(i) + 1), c.kg[i]) << c.name << " " << i;
  }
}

// A record without a weight (a gain or a carcass alone) is no point of the curve: it would stand
// as 0 kg. The caller hears which records were left out.
TEST(GrowthCurve, RecordsWithoutAWeightAreNoPoints) {
  const struct {
    const char* name;
    std::vector<Weighing> weighings;
    std::vector<long> leftOut;
    std::vector<double> days;  // of the points after the initial one; none: no curve
  } cases[] = {
      {"gain alone on the start", {{0, "NULL", 0, 0}, {30, "370"}, {60, "430"}}, {0}, {30, 60}},
      {"gain alone between", {{30, "370"}, {45, "NULL"}, {60, "430"}}, {1}, {30, 60}},
      {"weight of 0", {{30, "370"}, {60, "0"}, {90, "470"}}, {1}, {30, 90}},
      {"one weighing left", {{30, "370"}, {60, "NULL"}}, {1}, {}},
      {"none", {{30, "NULL"}, {60, "NULL"}}, {0, 1}, {}},
  };
  for (const auto& c : cases) {
    std::vector<long> leftOut;
    const Curve curve = Fit(c.weighings, &leftOut);
    EXPECT_EQ(leftOut, c.leftOut) << c.name;
    EXPECT_EQ(curve.hasWeights, !c.days.empty()) << c.name;
    if (c.days.empty()) {
      EXPECT_EQ(curve.k, 1E-99) << c.name;
      EXPECT_EQ(curve.matrix(2, 0), -7) << c.name;
      continue;
    }
    ASSERT_EQ(curve.matrix.ubound(2), static_cast<long>(c.days.size())) << c.name;
    for (size_t i = 0; i < c.days.size(); ++i) {
      EXPECT_EQ(curve.matrix(1, static_cast<long>(i) + 1), c.days[i]) << c.name;
      EXPECT_GT(curve.matrix(2, static_cast<long>(i) + 1), 300) << c.name;
    }
  }
}

}  // namespace
}  // namespace ruvx
