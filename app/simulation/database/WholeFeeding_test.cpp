// The projection over an animal's whole feeding: the animal's inputs, the diet schedule and the
// run's length, the daily diet values, the model's arguments, and the Projection record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/shell/EnergyConversion.h"
#include "app/growing/EnvironmentFile.h"
#include "app/simulation/database/TestFeedlot.h"
#include "growth/TivaronModel.h"

namespace ruvx {
namespace {

using namespace growth;

constexpr int kStart = 45292;  // 1 January 2024, N-1's first day

struct Diet {
  int offset;  // days from the animal's start
  int days;
  const char* me;
  const char* nem = "NULL";
  const char* neg = "NULL";
  int ionophore = 0;
  int metric = 1;
};

// N-1 alone, its pen fed the diets given.
void FeedPen(DatabaseRunHarness& h, const std::vector<Diet>& diets) {
  h.KeepOnly(1);
  h.execute("DELETE FROM Diet WHERE PenRecord = 1");
  for (const Diet& d : diets)
    h.execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, Me, NEm, NEg, Ionophore, Metric, DietCost) "
              "VALUES (1, " + std::to_string(kStart + d.offset) + ", " + std::to_string(d.days) + ", 5, 90, " + d.me +
              ", " + d.nem + ", " + d.neg + ", " + std::to_string(d.ionophore) + ", " + std::to_string(d.metric) +
              ", 0.25)");
}

TEST(WholeFeeding, DietScheduleAndLength) {
  using Runs = std::vector<std::pair<int, double>>;
  const struct {
    const char* name;
    std::vector<Diet> diets;
    const char* text3;
    int lastDay;
    Runs runs;
  } cases[] = {
      {"three diets, 500 days", {{0, 30, "2.8"}, {30, 60, "3.0"}, {90, 100, "3.1"}}, "500", 500,
       {{0, 2.8}, {30, 3.0}, {90, 3.1}}},
      {"no minimum", {{0, 30, "2.8"}, {30, 60, "3.0"}, {90, 100, "3.1"}}, "", 190, {{0, 2.8}, {30, 3.0}, {90, 3.1}}},
      {"not a number", {{0, 30, "2.8"}, {30, 60, "3.0"}, {90, 100, "3.1"}}, "abc", 190,
       {{0, 2.8}, {30, 3.0}, {90, 3.1}}},
      {"half to even", {{0, 40, "2.8"}, {40, 60, "3.0"}}, "200.5", 200, {{0, 2.8}, {40, 3.0}}},
      {"ten days apart", {{0, 10, "2.8"}, {10, 50, "3.0"}}, "", 60, {{0, 2.8}, {10, 3.0}}},
      // The latest diet begun before the start is in force from day 0; earlier ones are left out.
      {"all before the start", {{-30, 40, "2.8"}, {-20, 40, "3.0"}, {-10, 100, "3.1"}}, "", 100, {{0, 3.1}}},
      // Diets are chosen by their start dates; their days only make the run's length.
      {"all before the start, their days over", {{-30, 5, "2.8"}, {-20, 5, "3.0"}, {-10, 5, "3.1"}}, "500", 500,
       {{0, 3.1}}},
      {"one before the start and two after", {{-10, 5, "2.8"}, {20, 40, "3.0"}, {60, 100, "3.1"}}, "", 145,
       {{0, 2.8}, {20, 3.0}, {60, 3.1}}},
      {"one diet", {{0, 100, "2.8"}}, "", 100, {{0, 2.8}}},
      {"one diet of no days", {{0, 0, "2.8"}}, "500", 500, {{0, 2.8}}},
      {"one short diet", {{0, 10, "2.8"}}, "500", 500, {{0, 2.8}}},
      {"one diet begun before the start", {{-40, 10, "2.8"}}, "500", 500, {{0, 2.8}}},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    FeedPen(h, c.diets);
    h.in.Text3 = c.text3;
    ASSERT_TRUE(h.Run()) << c.name;
    // A run too short for low Choice writes nothing, and says so.
    EXPECT_EQ(h.prompts.messages().size(), c.lastDay >= 219 ? 0u : 1u) << c.name;
    ASSERT_EQ(h.model.Calls.size(), 1u) << c.name;
    const auto& call = h.model.Calls[0];
    EXPECT_EQ(call.InVar(InVarIndex::Days), c.lastDay) << c.name;
    EXPECT_EQ(DietRuns(call.ME), c.runs) << c.name;
    // Low Choice, 550 kg from 288 kg at 1.2 kg a day, on day 219.
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), c.lastDay >= 219 ? 1 : 0) << c.name;
  }
}

TEST(WholeFeeding, TheScheduleTakesUpDietsBeganBeforeTheStartOneADay) {
  // A user's own diet query that gives every diet of the pen: three diets all begun before the
  // animal's start give day 0 the first, day 1 the second and days 2 onwards the third.
  DatabaseRunHarness h;
  FeedPen(h, {{-30, 40, "2.8"}, {-20, 40, "3.0"}, {-10, 100, "3.1"}});
  h.open().storeQuery("SelectPenAnimalDiet",
                      "PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, "
                      "Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, Null AS PerDate "
                      "FROM (Animal INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = "
                      "Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] "
                      "ORDER BY Diet.iDate;");
  h.in.Text3 = "";
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.model.Calls.size(), 1u);
  EXPECT_EQ(h.model.Calls[0].InVar(InVarIndex::Days), 180);
  EXPECT_EQ(DietRuns(h.model.Calls[0].ME), (std::vector<std::pair<int, double>>{{0, 2.8}, {1, 3.0}, {2, 3.1}}));
}

TEST(WholeFeeding, LoadAndCarriedDays) {
  // A diet whose ME no net energy gives: a load day derives NEm = -1.12 x 1.12 (ionophore), a
  // carried day repeats it once more times 1.12. Days 0 and 1 load, days 2 to 9 repeat day 1,
  // and every day of the last diet loads.
  DatabaseRunHarness h;
  FeedPen(h, {{0, 10, "0", "NULL", "NULL", 1}, {10, 20, "0", "NULL", "NULL", 1}});
  h.in.Text3 = "";
  ASSERT_TRUE(h.Run());
  const auto& nem = h.model.Calls.at(0).NEm;
  ASSERT_EQ(nem.size(), 31u);
  const double load = -1.12 * 1.12, carried = load * 1.12;
  for (size_t d = 0; d <= 30; ++d)
    EXPECT_DOUBLE_EQ(nem[d], d >= 2 && d <= 9 ? carried : load) << "day " << d;
  EXPECT_EQ(h.model.Calls[0].ME, std::vector<double>(31, 0.0));
}

TEST(WholeFeeding, DailyDietValues) {
  const double m = 1;  // NEm multiplier without an ionophore
  const struct {
    const char* name;
    Diet diet;
    double me, nem, neg, cost;
  } cases[] = {
      {"ME decides", {0, 100, "2.8", "9", "9"}, 2.8, 1.864576 * m, 1.2296544, 0.25},
      {"per pound", {0, 100, "1.27", "NULL", "NULL", 1, 0}, 1.27 / 0.4536, 0, 0, 0.25 / 0.4536},
      {"net energies", {0, 100, "0", "1.86", "1.23"}, MEFromNE(1.86, 1.23), 1.86, 1.23, 0.25},
      {"NEg only", {0, 100, "0", "NULL", "1.23"}, MEFromNE(-1.12 * m, 1.23), -1.12 * m, 1.23, 0.25},
      {"nothing", {0, 100, "0", "0", "0"}, 0, -1.12 * m, -1.65, 0.25},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    FeedPen(h, {c.diet});
    ASSERT_TRUE(h.Run()) << c.name;
    const auto& call = h.model.Calls.at(0);
    EXPECT_NEAR(call.ME[0], c.me, 1e-12) << c.name;
    EXPECT_NEAR(call.DietCost[0], c.cost, 1e-12) << c.name;
    if (c.diet.metric) {
      EXPECT_NEAR(call.NEm[0], c.nem, 1e-12) << c.name;
      EXPECT_NEAR(call.NEg[0], c.neg, 1e-12) << c.name;
    } else {
      // An English ME of 1.27 Mcal/lb: the net energies follow from 2.79982 Mcal/kg, with the
      // ionophore multiplier of the diet.
      EXPECT_NEAR(call.ME[0], 2.79982, 1e-5);
      EXPECT_NEAR(call.NEg[0], NEgFromME(1.27 / 0.4536), 1e-12);
      EXPECT_NEAR(call.NEm[0], NEmFromME(1.27 / 0.4536) * 1.12, 1e-12);
    }
  }
}

// The relative intake of every day is the window's "Relative DMI, %": the animal's Other is a
// cost in $/head and moves no intake, and the diets' own RDMI (90 and 95) plays no part in
// this mode.
TEST(WholeFeeding, RelativeIntakeIsTheWindowsWhateverTheAnimalsOtherCost) {
  const struct {
    const char *other, *text4;
    double rdmi;
  } cases[] = {{"0", "100", 100}, {"NULL", "100", 100}, {"0.95", "100", 100}, {"1", "80", 80}, {"20", "80", 80}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.execute(std::string("UPDATE Animal SET Other = ") + c.other);
    h.in.Text4 = c.text4;
    ASSERT_TRUE(h.Run());
    const auto& rdmi = h.model.Calls.at(0).RDMI;
    EXPECT_EQ(rdmi.front(), c.rdmi) << c.other;
    EXPECT_EQ(rdmi.back(), c.rdmi) << c.other;
  }
}

TEST(WholeFeeding, ModelArgumentsOfTwoAnimals) {
  DatabaseRunHarness h;
  h.execute("DELETE FROM Animal WHERE AnimalRecord NOT IN (1, 2)");
  h.execute("UPDATE Animal SET iEBFo = 24 WHERE AnimalRecord = 2");
  h.in.Check10 = 2;  // greyed counts as not ticked
  h.in.Check9 = 1;
  h.in.Check21 = 1;
  h.in.Check25 = 1;
  h.in.Check6[2] = 1;
  h.in.Option12 = 1;
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.model.Calls.size(), 2u);
  const double first[16] = {500, 10, 1.04, 1, 1, 0, 0, 0, 478, 550, 1, 0, .75, .2, 0, 0};
  // N-2: no age (the window's 10), no implants, shrunk initial weight, its observed body fat.
  const double second[16] = {500, 10, 1, 1, 1, 0, 0, 0, 478, 1080, 1, 0, .75, .2, 24, 0};
  for (long i = 0; i <= 15; ++i) {
    EXPECT_DOUBLE_EQ(h.model.Calls[0].InVar(i), first[i]) << "InVar " << i;
    EXPECT_DOUBLE_EQ(h.model.Calls[1].InVar(i), second[i]) << "InVar " << i;
  }
  // The environment is not in use (no source of weather): its adjustments reach the model as off.
  const bool settings[11] = {true, false, false, true, false, false, false, false, true, false, false};
  for (long i = 0; i <= 10; ++i) EXPECT_EQ(h.model.Calls[0].Settings(i), settings[i]) << "setting " << i;
  EXPECT_EQ(h.model.Calls[0].InitialSBW, 288);
  EXPECT_EQ(h.model.Calls[1].InitialSBW, 280);
  EXPECT_TRUE(h.model.Calls[0].BWMatrix.size() == 0);

  // In use, with the sample's monthly environment, the adjustments ticked reach the model.
  DatabaseRunHarness used;
  used.KeepOnly(1);
  used.in.Check9 = used.in.Check25 = used.in.Check13 = 1;
  used.in.Check10 = 2;
  used.in.Cells[21] = RUVX_SOURCE_DIR "/data/samples/Sample.Dat";
  std::string error;
  bool metric = true;
  ReadEnvironmentFile(used.in.Cells[21], metric, error, used.in.Environment);
  used.in.EnvironmentMetric = metric;
  ASSERT_TRUE(used.Run());
  ASSERT_EQ(used.model.Calls.size(), 1u);
  EXPECT_TRUE(used.model.Calls[0].Settings(Setting::EnvNEmAdjust));
  EXPECT_FALSE(used.model.Calls[0].Settings(Setting::EnvDMIAdjust));
  EXPECT_TRUE(used.model.Calls[0].Settings(Setting::TpAcclimatization));
}

TEST(WholeFeeding, AnimalInputs) {
  const struct {
    const char* name;
    int animal;
    const char* update;  // SQL SET clause for the animal
    bool check30;
    double initialSBW, purchasePrice, age, initialEBF;
    bool bull;
  } cases[] = {
      {"cents", 1, "Purchase = 150", false, 288, 1.5, 10, 0, false},
      {"exactly 10", 1, "Purchase = 10", false, 288, 10, 10, 0, false},
      {"window price", 1, "Purchase = 0", false, 288, 150, 10, 0, false},
      {"shrunk", 1, "IsiBWShrunk = 1, iBW = 400", false, 400, 2.2, 10, 0, false},
      {"no weight", 1, "iBW = 0", false, 0, 2.2, 10, 0, false},
      {"English cents", 5, "Purchase = 120", false, 700 * 0.4536 * 0.96, 120 / 0.4536 / 100, 12, 0, false},
      {"observed fat", 1, "iEBFo = 25", false, 288, 2.2, 10, 25, false},
      {"fat from weight", 1, "iEBFo = 25", true, 288, 2.2, 10, 0, false},
      {"no age", 1, "Age = NULL", false, 288, 2.2, 10, 0, false},
      {"negative age", 1, "Age = -3", false, 288, 2.2, 10, 0, false},
      {"half a month", 1, "Age = 0.5", false, 288, 2.2, 0.5, 0, false},
      {"bull", 1, "Sex = 'bull'", false, 288, 2.2, 10, 0, true},
      {"B", 1, "Sex = 'B'", false, 288, 2.2, 10, 0, true},
      {"empty sex", 1, "Sex = ''", false, 288, 2.2, 10, 0, false},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(c.animal);
    h.execute(std::string("UPDATE Animal SET Flag1 = 1, ") + c.update);
    h.in.Cells[22] = "150";
    h.in.Check30 = c.check30;
    // Without an initial weight the purchase break-even divides by 0: the error question,
    // answered Ignore, leaves that field empty.
    if (c.initialSBW == 0) h.prompts.answer(ui::Answer::Ignore);
    ASSERT_TRUE(h.Run()) << c.name;
    if (c.initialSBW == 0) {
      EXPECT_TRUE(h.prompts.messages().back().contains("Division by zero"));
      EXPECT_TRUE(h.value("SELECT PurchaseBrkEven FROM Projection").isEmpty());
      EXPECT_FALSE(h.value("SELECT SaleBrkEven FROM Projection").isEmpty());
    }
    ASSERT_EQ(h.model.Calls.size(), 1u) << c.name;
    const auto& call = h.model.Calls[0];
    EXPECT_NEAR(call.InitialSBW, c.initialSBW, 1e-9) << c.name;
    EXPECT_NEAR(h.economicsTables.at(0).purchasePrice, c.purchasePrice, 1e-12) << c.name;
    EXPECT_EQ(call.InVar(InVarIndex::Age), c.age) << c.name;
    EXPECT_EQ(call.InVar(InVarIndex::InitialEBF), c.initialEBF) << c.name;
    EXPECT_EQ(call.Settings(Setting::Bull), c.bull) << c.name;
  }
}

TEST(WholeFeeding, SalePriceFromTheAnimalOrTheWindow) {
  const struct {
    const char* salePrice;
    bool metricWindow;
    const char* cell36;
    double expected;
  } cases[] = {{"2.0", true, "", 2.0},        {"0", true, "", 0},           {"0", true, "2.65", 2.65},
               {"NULL", true, "2.65", 2.65}, {"0", false, "1.2", 1.2 / 0.4536}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.execute(std::string("UPDATE Animal SET Flag1 = 1, SalePrice = ") + c.salePrice);
    h.in.MetricUnits = c.metricWindow;
    h.in.Cells[36] = c.cell36;
    ASSERT_TRUE(h.Run());
    EXPECT_NEAR(h.economicsTables.at(0).salePrice, c.expected, 1e-12) << c.salePrice << " " << c.cell36;
  }
}

TEST(WholeFeeding, WindowValuesFollowTheWindowsUnits) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.in.MetricUnits = false;
  ASSERT_TRUE(h.Run());
  EXPECT_DOUBLE_EQ(SimulationContext.MinCarcassWeight, 270 * 0.4536);
  EXPECT_DOUBLE_EQ(SimulationContext.MaxCarcassWeight, 380 * 0.4536);
  EXPECT_DOUBLE_EQ(SimulationContext.UnderweightDiscount, 22 / 0.4536);
  // The live weight end point as well, whatever the animal's units.
  EXPECT_DOUBLE_EQ(SimulationContext.DesiredSaleSBW, 530 * 0.4536);
  // An English animal in a metric window: the box's kilograms.
  DatabaseRunHarness english;
  english.KeepOnly(5);
  ASSERT_TRUE(english.Run());
  EXPECT_DOUBLE_EQ(SimulationContext.DesiredSaleSBW, 530);
}

// The record day's values of N-1 worked out from the stand-in's figures: 288 kg on day 0, 1.2 kg
// a day, intake 2 % of the weight, maintenance 0.4 of the intake.
TEST(WholeFeeding, ProjectionRecordOfAMetricAnimal) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT * FROM Projection");
  ASSERT_FALSE(rs.eof());
  auto f = [&rs](const char* name) { return rs.field(name); };
  const int r = 219;
  double total = 0, feedCost = 0, recordFFM = 0;
  for (int d = 0; d <= r; ++d) {
    const double dmi = 0.02 * (288 + 1.2 * d);
    // Day d's intake makes the gain from day d - 1 to d: the record's days are 1 to r.
    if (d >= 1) total += dmi, feedCost += dmi * (d < 30 ? 0.25 : d < 90 ? 0.28 : 0.30);
    if (d >= 1) recordFFM += 0.4 * dmi;
  }
  const double end = 288 + 1.2 * r, gain = end - 288;
  EXPECT_EQ(f("AnimalRecord").toDouble(), 1);
  EXPECT_EQ(f("PenID").toDouble(), 10);
  EXPECT_EQ(f("OwnerRecord").toDouble(), 1);
  EXPECT_EQ(f("Sex").toText(), "S");
  EXPECT_NEAR(f("iEBF").toDouble(), 28 * 288 / 550.0, 1e-9);
  EXPECT_NEAR(f("fEBF").toDouble(), 28 * end / 550, 1e-9);
  EXPECT_NEAR(f("PredYG").toDouble(), 0.127 * 28 * end / 550 - 0.604, 1e-9);
  EXPECT_EQ(f("Metric").toDouble(), 1);
  EXPECT_NEAR(f("pTotalDMI").toDouble(), total, 1e-9);
  EXPECT_NEAR(f("pDMI").toDouble(), total / r, 1e-9);
  // Over days 1 to r, as the model takes its run's mean: not over the 500 days the run lasts.
  EXPECT_NEAR(f("pFFM").toDouble(), recordFFM / r, 1e-9);
  EXPECT_NEAR(f("pADG").toDouble(), 1.2, 1e-9);
  EXPECT_NEAR(f("StartBW").toDouble(), 288, 1e-9);
  EXPECT_NEAR(f("EndBW").toDouble(), end, 1e-9);
  EXPECT_NEAR(f("pFeedEff").toDouble(), total / gain, 1e-9);
  EXPECT_NEAR(f("pKR").toDouble(), 1200 / std::pow((288 + end) / 2, 0.75), 1e-9);
  EXPECT_EQ(f("SRu KR").toDouble(), 0);
  EXPECT_EQ(f("k").toDouble(), 0);
  EXPECT_NEAR(f("pFeedCost").toDouble(), feedCost, 1e-9);
  EXPECT_EQ(f("DOF").toDouble(), r);
  EXPECT_NEAR(f("PurchaseCost").toDouble(), 288 * 2.2, 1e-9);
  EXPECT_NEAR(f("VetMedProcCost").toDouble(), 45, 1e-9);
  EXPECT_EQ(f("OtherCost").toDouble(), 0);
  EXPECT_EQ(f("FreightSaleCost").toDouble(), 10);
  EXPECT_NEAR(f("YardageCost").toDouble(), r * 0.4, 1e-9);
  EXPECT_NEAR(f("IntAnimal").toDouble(), r * 9 * 288 * 2.2 / 365 / 100, 1e-9);
  EXPECT_NEAR(f("IntFeed").toDouble(), r * feedCost * 0.09 / 730, 1e-9);
  const double totalCost = f("TotalCost").toDouble(), gross = f("grosssale").toDouble();
  EXPECT_NEAR(f("NetReturn").toDouble(), gross - totalCost, 1e-9);
  EXPECT_NEAR(f("FeedCostperGain").toDouble(), feedCost / gain, 1e-9);
  EXPECT_NEAR(f("TotalCostperGain").toDouble(), (totalCost - 288 * 2.2) / gain, 1e-9);
  EXPECT_NEAR(f("SaleBrkEven").toDouble(), totalCost * 100 / end, 1e-9);
  EXPECT_NEAR(f("PurchaseBrkEven").toDouble(), (gross - (totalCost - 288 * 2.2)) * 100 / 288, 1e-9);
  EXPECT_FALSE(f("BrkEven").isEmpty());
  EXPECT_FALSE(f("CarcassDisc").isEmpty());
  EXPECT_FALSE(f("YGDisc").isEmpty());
  // Without "ADG, DMI, and Feed Eff. to same maturity degree?" the maturity fields stay empty;
  // the allocation's four are the allocation's to fill.
  std::vector<std::string> empty;
  for (int i = 0; i < rs.fieldCount(); ++i)
    if (rs.field(i).isEmpty()) empty.push_back(rs.fieldName(i));
  EXPECT_EQ(empty, (std::vector<std::string>{"SRu Body ADG", "SRu Carcass ADG", "SRu pDMI", "SRu Body feed efficiency",
                                             "SRu Carcass feed efficiency", "SRu StartBW", "SRu EndBW", "b",
                                             "pPercentDMI", "cTotalDMI", "pPercentFeedCost", "cFeedCost"}));
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
}

TEST(WholeFeeding, ProjectionRecordOfAnEnglishAnimal) {
  DatabaseRunHarness h;
  h.KeepOnly(5);
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT * FROM Projection");
  ASSERT_FALSE(rs.eof());
  auto f = [&rs](const char* name) { return rs.field(name).toDouble(); };
  const double start = 700 * 0.4536 * 0.96, r = 200, end = start + 1.2 * r, lb = 0.4536;
  EXPECT_EQ(f("Metric"), 0);
  EXPECT_NEAR(f("StartBW"), start / lb, 1e-9);
  EXPECT_NEAR(f("EndBW"), end / lb, 1e-9);
  EXPECT_NEAR(f("pADG"), 1.2 / lb, 1e-9);
  EXPECT_NEAR(f("pDMI"), f("pTotalDMI") / r, 1e-9);
  // Money per pound of gain; break-evens per 100 kg; the Kleiber ratio from kilograms.
  EXPECT_NEAR(f("FeedCostperGain"), f("pFeedCost") / ((end - start) / lb), 1e-9);
  EXPECT_NEAR(f("SaleBrkEven"), f("TotalCost") * 100 / end, 1e-9);
  EXPECT_NEAR(f("PurchaseBrkEven"), (f("grosssale") - (f("TotalCost") - f("PurchaseCost"))) * 100 / start, 1e-9);
  EXPECT_NEAR(f("pKR"), 1200 / std::pow((start + end) / 2, 0.75), 1e-9);
  EXPECT_NEAR(f("PurchaseCost"), start * 1.1 / lb, 1e-9);
}

TEST(WholeFeeding, MaturityDegreeFieldsWhenAsked) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.in.Check18 = 1;
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT * FROM Projection");
  auto f = [&rs](const char* name) { return rs.field(name).toDouble(); };
  // 0.7 and 0.9 of 550 kg within 1 %: 381.6 kg on day 78 and 490.8 kg on day 169; the intake of
  // days 79 to 169 makes the gain between them.
  double sum = 0;
  for (int d = 79; d <= 169; ++d) sum += 0.02 * (288 + 1.2 * d);
  EXPECT_NEAR(f("SRu StartBW"), 381.6, 1e-9);
  EXPECT_NEAR(f("SRu EndBW"), 490.8, 1e-9);
  EXPECT_NEAR(f("SRu Body ADG"), 1.2, 1e-9);
  EXPECT_NEAR(f("SRu pDMI"), sum / 91, 1e-9);
  EXPECT_NEAR(f("SRu Body feed efficiency"), sum / 91 / 1.2, 1e-9);
  EXPECT_NEAR(f("b"), (sum / 91 - 0.4 * sum / 91) / 1.2, 1e-9);
  EXPECT_NEAR(f("SRu KR"), 1200 / std::pow((381.6 + 490.8) / 2, 0.75), 1e-9);
  EXPECT_GT(f("SRu Carcass ADG"), 0);
}

TEST(WholeFeeding, RecordDayOfEachEndPointChoice) {
  const struct {
    int option11;
    const char *cell7, *desiredYG;
    int dof;  // 0: no record
  } cases[] = {
      {0, "100", "4", 183},   // Select: 0.9214 x 550 kg
      {1, "100", "4", 219},   // low Choice
      {3, "600", "4", 500},   // backgrounding days beyond the run: the run's last day
      {3, "120.5", "4", 120},
      {3, "0.4", "4", 0},     // below one day
      {4, "100", "9", 0},     // live weight: only after a yield grade that is never reached
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.in.Option11 = c.option11;
    h.in.Cells[7] = c.cell7;
    h.in.Cells[6] = c.desiredYG;
    ASSERT_TRUE(h.Run());
    if (c.dof == 0) {
      EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 0) << c.option11 << " " << c.cell7;
    } else {
      EXPECT_EQ(h.count("SELECT DOF FROM Projection"), c.dof) << c.option11 << " " << c.cell7;
    }
  }
}

TEST(WholeFeeding, DressingCalibratedToTheHistoricalPercent) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  ASSERT_TRUE(h.Run());
  // "Choice-" at 63 %: the stand-in's 62.19 % on the low Choice day (219) moves up by 0.81.
  const auto& ctx = SimulationContext;
  EXPECT_NEAR(ctx.DailyCWP(219), 63, 1e-9);
  EXPECT_NEAR(ctx.DailyCWP(0), 60.81, 1e-9);
  EXPECT_NEAR(ctx.DailyCW(100), (61 + 0.81) * (288 + 120) / 100, 1e-9);
  // Live BW and its end point never reached: no calibration.
  DatabaseRunHarness g;
  g.KeepOnly(1);
  g.in.Option8 = 2;
  g.in.Cells[6] = "9";
  ASSERT_TRUE(g.Run());
  EXPECT_NEAR(SimulationContext.DailyCWP(219), 62.19, 1e-9);
}

}  // namespace
}  // namespace ruvx
