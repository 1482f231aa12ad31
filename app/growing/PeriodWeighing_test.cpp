// One reading of a weighing's weight, units and shrink, for every use of a Period record.
#include "app/growing/PeriodWeighing.h"

#include <gtest/gtest.h>

#include <string>

#include "app/growing/ModelSettings.h"

namespace ruvx {
namespace {

rt::DoubleArray Settings() {
  rt::DoubleArray s = NewModelSettings();
  s(13) = 0.96;    // full to shrunk
  s(15) = 0.4536;  // kilograms a pound
  return s;
}

TEST(PeriodWeighing, EachRecordInItsOwnUnitsAndShrink) {
  const rt::Variant empty;
  const struct {
    const char* name;
    rt::Variant weight, metric, shrunk;
    bool isMetric;
    double kg;  // 0: no weight
    const char* unreadable;
  } cases[] = {
      {"kg shrunk", 372.0, 1.0, 1.0, true, 372, nullptr},
      {"kg full", 400.0, 1.0, 0.0, true, 400 * 0.96, nullptr},
      {"lb full", 800.0, 0.0, 0.0, false, 800 * 0.96 * 0.4536, nullptr},
      {"lb shrunk", 800.0, 0.0, 1.0, false, 800 * 0.4536, nullptr},
      // An empty unit flag reads as pounds, as the record's own calculation reads it.
      {"empty unit flag", 800.0, empty, 1.0, false, 800 * 0.4536, nullptr},
      {"a unit flag of True (-1)", 372.0, -1.0, 1.0, true, 372, nullptr},
      {"a unit flag as text", 372.0, std::string("1"), 1.0, true, 372, nullptr},
      // A weight that is either: asked about, never guessed.
      {"empty shrink flag", 372.0, 1.0, empty, true, 372, "IspBWShrunk"},
      {"a shrink flag of text", 372.0, 1.0, std::string("yes"), true, 372, "IspBWShrunk"},
      // No weight: the shrink flag is not read.
      {"no weight, empty flags", empty, empty, empty, false, 0, nullptr},
      {"a weight of 0", 0.0, 1.0, empty, true, 0, nullptr},
      {"a negative weight", -5.0, 1.0, 1.0, true, 0, nullptr},
      {"a weight of text", std::string("about 400"), 1.0, 1.0, true, 0, "PerBW"},
      {"a unit flag of text", 372.0, std::string("kg"), 1.0, false, 0, "Metric"},
  };
  const rt::DoubleArray s = Settings();
  for (const auto& c : cases) {
    const PeriodWeighing w = ReadPeriodWeighing(c.weight, c.metric, c.shrunk);
    EXPECT_EQ(w.unreadable ? std::string(w.unreadable) : "", c.unreadable ? c.unreadable : "") << c.name;
    if (c.unreadable) continue;
    EXPECT_EQ(w.metric, c.isMetric) << c.name;
    EXPECT_EQ(PeriodIsMetric(c.metric), c.isMetric) << c.name;
    EXPECT_EQ(w.weight.has_value(), c.kg > 0) << c.name;
    EXPECT_DOUBLE_EQ(w.ShrunkKilograms(s), c.kg) << c.name;
    EXPECT_DOUBLE_EQ(w.CurveKilograms(s), c.kg) << c.name;
  }
}

}  // namespace
}  // namespace ruvx
