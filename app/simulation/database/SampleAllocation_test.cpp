// The shipped sample feedlot calculated with the program's growth model and allocated as the
// window allocates it: the pens' shares of feed in gain projection period by period and after
// kept calculations, the break-evens' basis, and the days a feed-requirement period counts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <vector>

#include "app/allocation/FeedAllocation.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

constexpr char kSample[] = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";

// A Projection or Period record's fields by name.
using Record = std::map<std::string, rt::Variant>;

struct SampleRun {
  QTemporaryDir folder;
  std::string path;
  DatabaseRunInputs in;
  AllocationOptions options;
  // Every record of the table as the calculation left it, before its allocation.
  std::map<double, Record> calculated;
  struct Table {
    std::string animalID;
    int32_t days;
    std::vector<double> dmi, accumDMI, accumFeedCost, totalCost, netReturn;
  };
  std::vector<Table> tables;

  SampleRun() {
    ui::QtTestApp();
    path = folder.filePath("SampleFeedlot.mdb").toStdString();
    std::filesystem::copy_file(kSample, path);
    in = DesignInputs(path);
    in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits;
    options.gainProjection = true;
    options.feedInterestRate = 9;
    options.kilogramsPerPound = 0.4536;
  }

  const char* table() const { return in.Option1 == 0 ? "Projection" : "Period"; }
  const char* key() const { return in.Option1 == 0 ? "ProjectionRecord" : "PeriodRecord"; }

  std::map<double, Record> records() const {
    std::map<double, Record> all;
    db::Database d = db::Database::Open(path);
    for (db::RecordSet rs = d.openRecordSet(std::string("SELECT * FROM ") + table()); !rs.eof(); rs.moveNext()) {
      Record r;
      for (int i = 0; i < rs.fieldCount(); ++i) r[rs.fieldName(i)] = rs.field(i);
      all[r[key()].toDouble()] = r;
    }
    return all;
  }

  void calculate() {
    options.gainProjection = in.Option1 == 0;
    DatabaseRunWindow window;
    window.UpdateDataResult = [this](std::vector<std::string>&) {
      calculated = records();
      AllocateFeed(path, options, {[](const std::string&) {}, {}, {}});
    };
    window.ShowEconomics = [this](const std::string& id, int32_t days, const EconomicsArguments& a,
                                  const EconomicsResults& e) {
      Table t{id, days, {}, {}, {}, {}, {}};
      for (int32_t d = 0; d <= days; ++d) {
        t.dmi.push_back((*a.DMI)(d));
        t.accumDMI.push_back(e.CumulativeDMI(d));
        t.accumFeedCost.push_back(e.CumulativeFeedCost(d));
        t.totalCost.push_back(e.TotalCost(d));
        t.netReturn.push_back(e.NetReturn(d));
      }
      tables.push_back(t);
    };
    ui::PromptScript prompts;
    DatabaseSimulation run(in, window, SimulationContext);
    ASSERT_TRUE(run.Run());
    EXPECT_TRUE(prompts.messages().empty());
  }
};

double Number(const Record& r, const char* field) { return r.at(field).toDouble(); }

// Each animal's allocated feed, over all its records.
std::map<double, double> AllocatedByAnimal(const std::map<double, Record>& records) {
  std::map<double, double> allocated;
  for (const auto& [key, r] : records) allocated[Number(r, "AnimalRecord")] += Number(r, "cTotalDMI");
  return allocated;
}

// Period by period, each animal takes its share once, by the projection of its last period: its
// allocated feed is close to what the projection of its whole feeding is allocated, and no
// record's net return is raised for feed it was not given.
TEST(SampleAllocation, PeriodByPeriodEachAnimalSharesOnce) {
  SampleRun whole;
  whole.in.Check8 = 1;
  whole.calculate();
  const std::map<double, double> wholeShares = AllocatedByAnimal(whole.records());

  SampleRun periods;
  periods.in.Check8 = 0;
  periods.calculate();
  const std::map<double, Record> records = periods.records();
  EXPECT_EQ(records.size(), 96u);
  const std::map<double, double> periodShares = AllocatedByAnimal(records);
  ASSERT_EQ(periodShares.size(), 32u);
  for (const auto& [animal, allocated] : periodShares)
    EXPECT_NEAR(allocated, wholeShares.at(animal), 0.01 * wholeShares.at(animal)) << "animal " << animal;
  int sharing = 0;
  for (const auto& [key, r] : records) {
    const double before = Number(periods.calculated.at(key), "NetReturn");
    if (r.at("cTotalDMI").isEmpty()) {
      EXPECT_EQ(Number(r, "pPercentDMI"), 0) << key;
      EXPECT_EQ(Number(r, "NetReturn"), before) << key;
    } else {
      ++sharing;
      // The sample's pens were fed more than the model predicts.
      EXPECT_LT(Number(r, "NetReturn"), before) << key;
    }
  }
  EXPECT_EQ(sharing, 32);
}

// A second calculation that keeps the first one's projections: the first animal is allocated
// what it was after the first, in its new record, and its earlier record keeps its figures.
TEST(SampleAllocation, ProjectionsKeptFromAnEarlierCalculationTakeNoShare) {
  SampleRun run;
  run.in.Check15[2] = 0;
  run.calculate();
  const std::map<double, Record> first = run.records();
  run.calculate();
  const std::map<double, Record> second = run.records();
  ASSERT_EQ(second.size(), 64u);
  for (const auto& [key, r] : first) EXPECT_EQ(second.at(key), r) << key;
  const Record& once = first.begin()->second;
  const Record& again = second.at(first.begin()->first + 32);
  EXPECT_EQ(Number(again, "AnimalRecord"), 1);
  for (const char* field : {"cTotalDMI", "cFeedCost", "pPercentDMI", "NetReturn", "TotalCost", "SaleBrkEven"})
    EXPECT_NEAR(Number(again, field), Number(once, field), 1e-9) << field;
  EXPECT_NEAR(Number(once, "cTotalDMI"), 1649.87, 0.005);
}

// Feed requirement: each animal's feed follows the period of its whole stay, whatever weighings
// lie between. Animal 1's 140-day period is given 989.0 / 13,137.9 of the 14,215.32 kg its pen's
// records stayed for (the 18,660.12 kg fed less the last diet's 40 days after Jul/19), with the
// sample as shipped and with its May 10 weighings deleted alike.
TEST(SampleAllocation, AnAnimalsFeedDoesNotHangOnHowOftenItWasWeighed) {
  std::vector<double> allocated;
  for (bool deleted : {false, true}) {
    SampleRun run;
    if (deleted) db::Database::Open(run.path).execute("DELETE FROM Period WHERE PerDate = 45422");
    run.in.Option1 = 1;
    run.in.Option2 = 0;
    run.calculate();
    const std::map<double, Record> records = run.records();
    allocated.push_back(Number(records.at(3), "cTotalDMI"));
    EXPECT_NEAR(Number(records.at(3), "pTotalDMI"), 989.0, 0.005);
    EXPECT_TRUE(records.at(1).at("cTotalDMI").isEmpty());
  }
  EXPECT_NEAR(allocated[0], 1070.11, 0.005);
  EXPECT_EQ(allocated[1], allocated[0]);
}

// The break-evens stay per 100 kg with the economics adjustment, for a metric animal (1) and an
// English one (23): their ratios to the costs they divide are those the calculation wrote.
TEST(SampleAllocation, BreakEvensKeepTheirBasisWithTheAdjustment) {
  std::map<double, Record> byAnimal[2];
  for (bool adjust : {false, true}) {
    SampleRun run;
    run.options.adjustEconomics = adjust;
    run.calculate();
    for (const auto& [key, r] : run.records()) byAnimal[adjust][Number(r, "AnimalRecord")] = r;
  }
  for (double animal : {1, 23}) {
    SCOPED_TRACE(animal == 1 ? "metric animal" : "English animal");
    const Record &plain = byAnimal[0].at(animal), &adjusted = byAnimal[1].at(animal);
    EXPECT_NE(Number(adjusted, "TotalCost"), Number(plain, "TotalCost"));
    EXPECT_NEAR(Number(adjusted, "SaleBrkEven") / Number(adjusted, "TotalCost"),
                Number(plain, "SaleBrkEven") / Number(plain, "TotalCost"), 1e-12);
    auto margin = [](const Record& r) {
      return Number(r, "grosssale") - (Number(r, "TotalCost") - Number(r, "PurchaseCost"));
    };
    EXPECT_NEAR(Number(adjusted, "PurchaseBrkEven") / margin(adjusted), Number(plain, "PurchaseBrkEven") / margin(plain),
                1e-12);
  }
  EXPECT_NEAR(Number(byAnimal[1].at(23), "SaleBrkEven"), 256.49, 0.01);
}

// Feed requirement: a period's daily economics count its own days, day 0 (the animal as it
// arrived) not among them, in both ways of finding the intake: the table's last day holds the
// period's record.
TEST(SampleAllocation, AFeedRequirementPeriodCountsItsOwnDays) {
  for (int option2 : {0, 1}) {
    SCOPED_TRACE(option2 == 0 ? "by mean body weight" : "by converging ADG");
    SampleRun run;
    {
      db::Database d = db::Database::Open(run.path);
      d.execute("UPDATE Animal SET Flag1 = 1 WHERE AnimalRecord = 1");
    }
    run.in.Option1 = 1;
    run.in.Option2 = option2;
    run.options.adjustEconomics = false;
    run.calculate();
    ASSERT_EQ(run.tables.size(), 3u);
    for (size_t p = 0; p < run.tables.size(); ++p) {
      const SampleRun::Table& t = run.tables[p];
      const Record& period = run.calculated.at(static_cast<double>(p + 1));
      EXPECT_EQ(t.animalID, "10101");
      EXPECT_EQ(Number(period, "DOF"), t.days);
      EXPECT_DOUBLE_EQ(t.accumDMI[1], t.dmi[1]) << p;
      EXPECT_NEAR(t.accumDMI[t.days], Number(period, "pTotalDMI"), 1e-6) << p;
      EXPECT_NEAR(t.accumFeedCost[t.days], Number(period, "pFeedCost"), 1e-6) << p;
      EXPECT_DOUBLE_EQ(t.totalCost[t.days], Number(period, "TotalCost")) << p;
      EXPECT_DOUBLE_EQ(t.netReturn[t.days], Number(period, "NetReturn")) << p;
    }
    if (option2 == 0) {
      // The first period, 21 days.
      EXPECT_NEAR(run.tables[0].accumDMI[1], 7.54, 0.005);
      EXPECT_NEAR(run.tables[0].accumDMI[21], 158.34, 0.005);
      EXPECT_NEAR(run.tables[0].accumFeedCost[21], 29.69, 0.005);
    }
  }
}

}  // namespace
}  // namespace ruvx
