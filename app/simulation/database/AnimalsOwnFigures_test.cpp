// What an animal's records say follows from the animal and its own days, on the sample feedlot
// with the program's growth model: its costs are costs and move no intake, a longer run past its
// end point leaves its record alone, a value of its record that cannot be read is asked about
// once, and a feed requirement on weighings that fix the gain does not take the diets' assumed
// intake for the requirement.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/simulation/database/TestSample.h"

namespace ruvx {
namespace {

// Each record's fields by name, keyed by the animal and the record's place among its records.
using Records = std::map<std::string, std::map<std::string, rt::Variant>>;

Records ReadRecords(const SampleRun& r, const std::string& table) {
  Records all;
  std::map<std::string, int> seen;
  db::Database d = r.open();
  for (db::RecordSet rs = d.openRecordSet("SELECT * FROM " + table + " ORDER BY " + table + "Record"); !rs.eof();
       rs.moveNext()) {
    const std::string animal = rs.field("AnimalRecord").toText();
    auto& fields = all[animal + "/" + std::to_string(seen[animal]++)];
    for (int i = 0; i < rs.fieldCount(); ++i)
      if (rs.fieldName(i) != table + "Record") fields[rs.fieldName(i)] = rs.field(i);
  }
  return all;
}

struct Mode {
  const char* name;
  int option1, check8;
  const char* table;
};
const Mode kModes[] = {{"whole feeding", 0, 1, "Projection"},
                       {"period by period", 0, 0, "Projection"},
                       {"feed requirement", 1, 1, "Period"}};

// Other costs, veterinary and medicine, freight and sale at 0 and at ordinary values: the same
// intake, gain and days in every mode, each cost in its field and in the total cost.
TEST(AnimalsOwnFigures, ACostMovesNoIntakeNorGain) {
  const struct {
    const char* field;
    double cost;
    const char* recorded;  // the record's field that holds it
  } costs[] = {{"Other", 20, "OtherCost"}, {"Other", 1, "OtherCost"}, {"VetMed", 35, "VetMedProcCost"},
               {"FreightSale", 25, "FreightSaleCost"}};
  for (const Mode& mode : kModes) {
    auto run = [&mode](SampleRun& r, const std::string& cost) {
      r.in.Option1 = mode.option1;
      r.in.Check8 = mode.check8;
      r.execute("UPDATE Animal SET Other = 0, VetMed = 0, FreightSale = 0 WHERE AnimalRecord = 1");
      if (!cost.empty()) r.execute("UPDATE Animal SET " + cost + " WHERE AnimalRecord = 1");
      return r.run();
    };
    SampleRun base;
    ASSERT_TRUE(run(base, "")) << mode.name;
    const Records plain = ReadRecords(base, mode.table);
    for (const auto& c : costs) {
      SCOPED_TRACE(std::string(mode.name) + ", " + c.field + " " + std::to_string(c.cost));
      SampleRun r;
      ASSERT_TRUE(run(r, std::string(c.field) + " = " + std::to_string(c.cost)));
      const Records costly = ReadRecords(r, mode.table);
      ASSERT_EQ(costly.size(), plain.size());
      long animalsRecords = 0;
      for (const auto& [key, fields] : costly) {
        const auto& before = plain.at(key);
        for (const char* same : {"pDMI", "pTotalDMI", "pADG", "EndBW", "DOF", "pFeedCost"})
          EXPECT_EQ(fields.at(same).toDouble(), before.at(same).toDouble()) << key << " " << same;
        if (key.rfind("1/", 0) != 0) {
          EXPECT_EQ(fields.at("TotalCost").toDouble(), before.at("TotalCost").toDouble()) << key;
          continue;
        }
        ++animalsRecords;
        EXPECT_EQ(fields.at(c.recorded).toDouble() - before.at(c.recorded).toDouble(), c.cost) << key;
        // Its share of the death loss comes on top of the cost itself.
        const double more = fields.at("TotalCost").toDouble() - before.at("TotalCost").toDouble();
        EXPECT_GE(more, c.cost - 1e-9) << key;
        EXPECT_NEAR(fields.at("NetReturn").toDouble(), before.at("NetReturn").toDouble() - more, 1e-9) << key;
      }
      EXPECT_GE(animalsRecords, 1);
    }
  }
}

// Animals that reach their end point early, run for longer and longer: the same records, field
// for field, over the whole feeding (runs of at least 200, 500 and 1000 days, every end point
// before day 200) and period by period (300, 500 and 1000 days, every end point before day 300).
TEST(AnimalsOwnFigures, ARunPastTheEndPointLeavesTheRecordAlone) {
  const struct {
    Mode mode;
    std::vector<const char*> days;
    size_t records;
  } cases[] = {{kModes[0], {"200", "500", "1000"}, 31}, {kModes[1], {"300", "500", "1000"}, 93}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode.name);
    std::vector<Records> records;
    for (const char* days : c.days) {
      SampleRun r;
      r.in.Option1 = c.mode.option1;
      r.in.Check8 = c.mode.check8;
      r.in.Text3 = days;
      // The one of the sample that finishes later is left out.
      r.execute("DELETE FROM Animal WHERE AnimalRecord = 12");
      ASSERT_TRUE(r.run()) << days;
      records.push_back(ReadRecords(r, "Projection"));
      EXPECT_EQ(records.back().size(), c.records) << days;
      for (const auto& [key, fields] : records.back())
        EXPECT_LT(fields.at("DOF").toDouble(), std::stod(c.days[0])) << key;
    }
    for (size_t i = 1; i < records.size(); ++i) {
      ASSERT_EQ(records[i].size(), records[0].size()) << i;
      for (const auto& [key, fields] : records[0])
        for (const auto& [name, value] : fields)
          EXPECT_EQ(records[i].at(key).at(name).toText(), value.toText()) << key << " " << name << " " << i;
    }
  }
}

// An initial weight whose shrink is not recorded is asked about once for the animal: after
// Ignore the animal is passed over with a line in the log, and no later step of it fails for
// want of its weight.
TEST(AnimalsOwnFigures, AnUnreadableInitialWeightIsAskedAboutOnce) {
  SampleRun r;
  r.execute("UPDATE Animal SET IsiBWShrunk = NULL WHERE AnimalRecord = 1");
  r.prompts.answer(ui::Answer::Ignore);
  ASSERT_TRUE(r.run());
  std::vector<QString> errors;
  for (const QString& message : r.prompts.messages())
    if (message.startsWith("There was an error in the calculation")) errors.push_back(message);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains("Invalid use of Null")) << errors[0].toStdString();
  EXPECT_EQ(r.log.rfind("Animal:  1\r\n. Not calculated: a value of its record cannot be read\r\n", 0), 0u) << r.log;
  EXPECT_EQ(r.value("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1").toDouble(), 0);
  EXPECT_EQ(r.value("SELECT Count(*) FROM Projection").toDouble(), 31);
}

// Converging on weighings whose spline fixes every period's gain: the intake written is the one
// the observed gain needs, not the diets' assumed relative intake (95 or 80 % gave other
// "requirements" for the same gain), and the user is told once.
TEST(AnimalsOwnFigures, ARequirementOnTheSplineDoesNotTakeTheDietsIntake) {
  std::vector<std::vector<std::vector<rt::Variant>>> intakes;
  for (const char* rdmi : {"95", "80"}) {
    SampleRun r;
    r.in.Option1 = 1;
    r.in.Option2 = 1;
    r.in.Check19 = 1;
    r.execute(std::string("UPDATE Diet SET RDMI = ") + rdmi);
    ASSERT_TRUE(r.run());
    ASSERT_EQ(r.prompts.messages().size(), 1u);
    EXPECT_TRUE(r.prompts.messages()[0].contains("the weighings fix the gain of each period they drive"));
    intakes.push_back(r.rows("SELECT PeriodRecord, pDMI, pADG FROM Period ORDER BY PeriodRecord"));
  }
  ASSERT_EQ(intakes[0].size(), 96u);
  for (size_t p = 0; p < intakes[0].size(); ++p)
    for (size_t f = 0; f < 3; ++f)
      EXPECT_EQ(intakes[1][p][f].toDouble(), intakes[0][p][f].toDouble()) << "period " << p << " field " << f;
}

}  // namespace
}  // namespace ruvx
