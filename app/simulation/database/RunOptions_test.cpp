// The run's options read as the tab means them, on the sample feedlot with the program's growth
// model: the live body weight end point in the window's units, an end point that no animal
// reaches told (and the earlier projections kept), hip height only for the cattle its equations
// were fitted on, and an environment not in use applying no weather.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <map>

#include "app/shell/ProgramState.h"
#include "app/simulation/database/TestFeedlot.h"
#include "platform/runtime/Format.h"

namespace ruvx {
namespace {

constexpr char kSample[] = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";

// A run of the program's growth model on a copy of the sample, adjusted final weights from the
// carcass traits; questions take their default answers.
struct SampleCopy {
  struct App {
    App() { ui::QtTestApp(); }
  } app;
  QTemporaryDir folder;
  std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
  DatabaseRunInputs in;
  ui::PromptScript prompts;
  std::string log;

  SampleCopy() {
    std::filesystem::copy_file(kSample, path);
    in = DesignInputs(path);
    in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits;
  }
  db::Database open() const { return db::Database::Open(path); }
  bool run() {
    DatabaseRunWindow window;
    DatabaseSimulation simulation(in, window, SimulationContext);
    const bool done = simulation.Run();
    log = simulation.RunLog;
    return done;
  }
  // Each animal's projection: {AnimalID: {DOF, EndBW in kg}}.
  std::map<std::string, std::pair<double, double>> projections() const {
    std::map<std::string, std::pair<double, double>> rows;
    for (db::RecordSet rs = open().openRecordSet("SELECT a.AnimalID, p.DOF, p.EndBW, p.Metric FROM Projection p JOIN "
                                                 "Animal a ON a.AnimalRecord = p.AnimalRecord");
         !rs.eof(); rs.moveNext())
      rows[rs.field(0).toText()] = {rs.field(1).toDouble(),
                                    rs.field(2).toDouble() * (rs.field(3).toDouble() != 0 ? 1 : 0.4536)};
    return rows;
  }
  double count(const std::string& sql) const { return open().openRecordSet(sql).field(0).toDouble(); }
};

// Live BW 500 in a metric window is 500 kg for the English animals too (they ended at 401 to 455
// kg, 500 taken as lb, on the day after their yield grade's end point); in an English window
// 1102.31 lb is the same end point for every animal.
TEST(RunOptions, LiveBodyWeightIsReadInTheWindowsUnits) {
  std::map<std::string, std::pair<double, double>> metric;
  for (bool metricWindow : {true, false}) {
    SCOPED_TRACE(metricWindow ? "metric window" : "English window");
    SampleCopy s;
    s.in.Option11 = 4;
    s.in.Cells[8] = metricWindow ? "500" : "1102.31";
    s.in.MetricUnits = metricWindow;
    ASSERT_TRUE(s.run());
    const auto rows = s.projections();
    ASSERT_EQ(rows.size(), 32u);
    // The weight is looked for after the yield grade's end point, so an animal may end above it.
    for (const auto& [id, row] : rows) EXPECT_GE(row.second, 500 - 1e-6) << id;
    if (metricWindow) metric = rows;
    else
      for (const auto& [id, row] : rows) EXPECT_EQ(row.first, metric[id].first) << id;
  }
}

// An end point that no animal reaches (a live weight of 2000 kg, a yield grade of 9, backgrounding
// days below 1) writes nothing: the run says so, naming the animals, and the projections of the
// run before are kept although "Delete previous projection calculation" is ticked.
TEST(RunOptions, AnEndPointNoAnimalReachesIsToldAndKeepsThePreviousProjections) {
  SampleCopy s;
  s.in.Check15[2] = 1;
  ASSERT_TRUE(s.run());
  ASSERT_EQ(s.count("SELECT Count(*) FROM Projection"), 32);
  const double before = s.count("SELECT Sum(EndBW) FROM Projection");
  struct Case {
    int option;
    int field;
    const char* text;
    std::string words;
  };
  for (const Case& c : {Case{4, 8, "2000", "the end point \"Live BW\" of 2000 kg"},
                        Case{2, 6, "9", "the end point \"YG\" of 9"},
                        Case{3, 7, "0.4", "the end point \"Bkgnd d\" of 0.4 days"}}) {
    SCOPED_TRACE(c.words);
    const DatabaseRunInputs design = s.in;
    s.in.Option11 = c.option;
    s.in.Cells[c.field] = c.text;
    s.prompts = ui::PromptScript();
    ASSERT_TRUE(s.run());
    s.in = design;
    ASSERT_EQ(s.prompts.messages().size(), 1u);
    const std::string told = s.prompts.messages()[0].toStdString();
    EXPECT_EQ(told.rfind("32 animals reached " + c.words + " on no day of their feeding and have no record: 10101, "
                         "10102, 10103, ",
                         0),
              0u)
        << told;
    EXPECT_NE(told.find(", 20110.\r\n\r\nThe calculation wrote no records. The projections of the previous "
                        "calculation are kept."),
              std::string::npos)
        << told;
    // The log holds the same, a line each.
    const size_t gap = told.find("\r\n\r\n");
    EXPECT_EQ(s.log, told.substr(0, gap) + "\r\n" + told.substr(gap + 4) + "\r\n");
    EXPECT_EQ(s.count("SELECT Count(*) FROM Projection"), 32);
    EXPECT_EQ(s.count("SELECT Sum(EndBW) FROM Projection"), before);
  }
  // An end point some reach: the others are named in the run's log, and the earlier projections
  // make way for the new ones.
  s.in.Option11 = 4;
  s.in.Cells[8] = "750";
  s.prompts = ui::PromptScript();
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.count("SELECT Count(*) FROM Projection"), 8);
  EXPECT_TRUE(s.prompts.messages().empty());
  EXPECT_EQ(s.log.rfind("24 animals reached the end point \"Live BW\" of 750 kg on no day of their feeding and have no "
                        "record: ",
                        0),
            0u)
      << s.log;
  EXPECT_EQ(s.log.find("wrote no records"), std::string::npos);
}

// Cattle kinds by the AFSBW methods: hip height gives no weight to cows or to cattle outside the
// ages of its equations, and the run passes them over with its notice; no frame score above the
// scale and no fat below 0 is written, in the animals or in their projections.
TEST(RunOptions, HipHeightPassesOverCattleItsEquationsWereNotMadeFor) {
  struct Method {
    AFSBWMethod method;
    bool ordered;
  };
  for (const Method& m : {Method{AFSBWMethod::HipHeight, false}, Method{AFSBWMethod::CarcassTraits, true},
                          Method{AFSBWMethod::UserInput, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(m.method)) + (m.ordered ? " ordered" : ""));
    SampleCopy s;
    s.in.AdjustedFinalWeight.method = m.method;
    s.in.AdjustedFinalWeight.ordered = m.ordered;
    {
      db::Database d = s.open();
      // The cull cow of 72 months and 135 cm with an observed initial fat and a carcass, a heifer
      // of 30 months and a steer calf of 4 months, none with a final weight or carcass traits.
      const char* kinds[][3] = {{"cow-1", "C", "72"}, {"heifer-30", "H", "30"}, {"calf-4", "S", "4"}};
      for (const auto& kind : kinds)
        d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, "
                  "iBW, IsiBWShrunk, iEBFo, HipHeight, HCW, Purchase, SalePrice) SELECT ?, PenID, OwnerRecord, ?, 1, 0, "
                  "0, 1, ?, iDate, 480, 0, 20, 135, 300, Purchase, SalePrice FROM Animal WHERE AnimalRecord = 1",
                  {kind[0], kind[1], std::stod(kind[2])});
    }
    ASSERT_TRUE(s.run());
    for (const char* id : {"cow-1", "heifer-30", "calf-4"}) {
      EXPECT_NE(s.log.find(std::string("Animal ") + id + ": no AFSBW from hip height: "), std::string::npos) << id;
      EXPECT_EQ(s.projections().count(id), 0u) << id;
    }
    EXPECT_NE(s.log.find("not for a cow."), std::string::npos);
    EXPECT_NE(s.log.find("not for a heifer of 30 months."), std::string::npos);
    EXPECT_EQ(s.prompts.messages().size(), 1u);
    EXPECT_EQ(s.prompts.messages()[0].toStdString().rfind("A null cAFSBW was found.", 0), 0u);
    EXPECT_EQ(s.count("SELECT Count(*) FROM Animal WHERE cFrameScore > 9 OR cFrameScore < 1"), 0);
    EXPECT_EQ(s.count("SELECT Count(*) FROM Animal WHERE EBF < 0 OR CF < 0 OR cYG < 0"), 0);
    EXPECT_EQ(s.count("SELECT Count(*) FROM Projection WHERE iEBF < 0 OR fEBF < 0 OR PredYG < 0"), 0);
    EXPECT_EQ(s.count("SELECT Count(*) FROM Projection"), 32);
  }
}

// A projection stores no yield grade below 0: an adjusted final weight far above the animal's
// gives one on a backgrounding day, and it is left empty, the log naming it.
TEST(RunOptions, NoYieldGradeBelowZeroIsStored) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.execute("UPDATE Animal SET FinalBW = 5000, IsFinalBWShrunk = 1");
  h.in.Option11 = 3;  // 100 backgrounding days: 408 kg, 28 x 408 / 5000 = 2.28 % fat
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT iEBF, fEBF, PredYG FROM Projection");
  ASSERT_FALSE(rs.eof());
  EXPECT_NEAR(rs.field(1).toDouble(), 28 * 408 / 5000.0, 1e-9);
  EXPECT_TRUE(rs.field(2).isEmpty());
  EXPECT_EQ(h.runLog, "Animal:  1\r\n. PredYG of " + rt::Format(0.127 * 28 * 408 / 5000.0 - 0.604, "0.00") +
                          " lies below 0; it is left empty\r\n");
}

// The environment model not in use (no source of weather chosen) applies no weather, whatever
// the adjustment boxes say, and its notice says so: the projections are those of the boxes
// unticked. With the weather of 0 degrees applied, animal 1 ate 4.153 for maintenance over 161
// days against 3.651 over 171.
TEST(RunOptions, AnEnvironmentNotInUseAppliesNoWeather) {
  std::vector<std::vector<std::string>> projections;
  for (bool adjustBoxes : {false, true}) {
    SCOPED_TRACE(adjustBoxes ? "adjustments ticked" : "adjustments unticked");
    SampleCopy s;
    s.in.Check9 = s.in.Check10 = s.in.Check25 = adjustBoxes ? 1 : 0;
    s.in.Check12 = s.in.Check13 = 0;
    s.in.Check28 = 1;
    ASSERT_TRUE(s.run());
    ASSERT_GE(s.prompts.messages().size(), 1u);
    EXPECT_EQ(s.prompts.messages()[0], kEnvironmentNotUsedNotice);
    std::vector<std::string> rows;
    for (db::RecordSet rs = s.open().openRecordSet("SELECT * FROM Projection ORDER BY ProjectionRecord"); !rs.eof();
         rs.moveNext()) {
      std::string row;
      for (int i = 0; i < rs.fieldCount(); ++i) row += (rs.field(i).isEmpty() ? "NULL" : rs.field(i).toText()) + "|";
      rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 32u);
    projections.push_back(rows);
  }
  EXPECT_EQ(projections[0], projections[1]);
}


}  // namespace
}  // namespace ruvx
