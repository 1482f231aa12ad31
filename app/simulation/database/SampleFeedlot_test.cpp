// The shipped sample feedlot with the program's own growth model: figures in the ranges a
// feedlot sees, and Calculate pressed through the growing/finishing window.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include "app/allocation/ResultViews.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/TestHome.h"
#include "app/shell/TableRecords.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

constexpr char kSample[] = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";

// A copy of the shipped sample, so that a run does not change it.
std::string CopyOfSample(const QTemporaryDir& folder) {
  const std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
  std::filesystem::copy_file(kSample, path);
  return path;
}

TEST(SampleFeedlot, ShippedFileHoldsTheSampleRows) {
  db::Database sample = db::Database::Open(kSample, db::Database::Mode::ReadOnly);
  const std::pair<const char*, double> counts[] = {{"Owner", 2}, {"Pen", 3}, {"Animal", 32}, {"Diet", 9},
                                                   {"Feed", 27}, {"Period", 96}, {"Projection", 0}};
  for (const auto& [table, count] : counts)
    EXPECT_EQ(sample.openRecordSet(std::string("SELECT Count(*) FROM ") + table).field(0).toDouble(), count) << table;
  EXPECT_EQ(sample.openRecordSet("SELECT Count(*) FROM Animal WHERE Metric = 0").field(0).toDouble(), 10);
  EXPECT_EQ(sample.openRecordSet("SELECT Count(DISTINCT Sex) FROM Animal").field(0).toDouble(), 3);
  EXPECT_TRUE(sample.queryExists("SelectPenAnimalPeriodDiet"));
}

TEST(SampleFeedlot, WholeFeedingWithTheGrowthModelGivesFeedlotFigures) {
  QTemporaryDir folder;
  ui::QtTestApp();
  ui::PromptScript prompts;
  DatabaseRunInputs in = DesignInputs(CopyOfSample(folder));
  in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits;
  DatabaseRunWindow window;
  DatabaseSimulation run(in, window, SimulationContext);
  ASSERT_TRUE(run.Run());
  EXPECT_TRUE(prompts.messages().empty());
  EXPECT_EQ(run.ModelRuns, 32);
  db::Database d = db::Database::Open(in.Cell(40));
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Projection").field(0).toDouble(), 32);
  for (auto rs = d.openRecordSet("SELECT p.pADG, p.pDMI, p.DOF, p.StartBW, p.EndBW, p.Metric, a.AnimalID, "
                                 "p.TotalCost, p.grosssale FROM Projection p JOIN Animal a ON a.AnimalRecord = "
                                 "p.AnimalRecord");
       !rs.eof(); rs.moveNext()) {
    const double kg = rs.field(5).toDouble() != 0 ? 1 : 0.4536;
    const std::string id = rs.field(6).toText();
    EXPECT_GT(rs.field(0).toDouble() * kg, 0.8) << id;
    EXPECT_LT(rs.field(0).toDouble() * kg, 2.2) << id;
    EXPECT_GT(rs.field(1).toDouble() * kg, 5) << id;
    EXPECT_LT(rs.field(1).toDouble() * kg, 14) << id;
    EXPECT_GT(rs.field(2).toDouble(), 60) << id;
    EXPECT_LT(rs.field(2).toDouble(), 400) << id;
    EXPECT_GT(rs.field(4).toDouble() * kg, 420) << id;
    EXPECT_LT(rs.field(4).toDouble() * kg, 650) << id;
    EXPECT_GT(rs.field(7).toDouble(), 0) << id;
    EXPECT_GT(rs.field(8).toDouble(), 0) << id;
  }
  // The last animal's carcass on its low Choice day: about 60 % of its shrunk weight.
  const int32_t day = SimulationContext.EndPointDay(2);
  ASSERT_GT(day, 0);
  EXPECT_GT(SimulationContext.DailyCW(day), 250);
  EXPECT_LT(SimulationContext.DailyCW(day), 420);
  EXPECT_NEAR(SimulationContext.DailyCWP(day), 63, 1e-9);
}

class SampleThroughTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    SetSettingsFolder(settings_.path().toStdString());
    std::filesystem::copy_file(RUVX_SOURCE_DIR "/data/Settings.DAT", settings_.filePath("Settings.DAT").toStdString());
    ui::PromptScript quiet;
    window_ = new frmGrow(main_);
    std::filesystem::create_directories(DataFolder());
  }
  void TearDown() override { SetSettingsFolder(""); }

  TestHome home_;
  QTemporaryDir settings_, folder_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  frmRUVX main_;
  frmGrow* window_ = nullptr;
};

TEST_F(SampleThroughTheWindow, CalculateProjectsEveryAnimalAndRefreshesTheResults) {
  const std::string path = CopyOfSample(folder_);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    window_->OpenDatabaseFile();
  }
  ASSERT_TRUE(window_->Command5->isEnabled());
  window_->Option1[0]->setChecked(true);  // gain projection
  window_->NeedsCalculation = true;
  for (int round = 0; round < 2; ++round) {
    ui::PromptScript script;
    window_->Command5->click();
    // The window's design uses no environment and says so.
    EXPECT_EQ(script.messages(), std::vector<QString>{"Environmental model is not being used"});
    // Earlier projections are deleted first (the window's design): one record per animal.
    EXPECT_EQ(db::Database::Open(path).openRecordSet("SELECT Count(*) FROM Projection").field(0).toDouble(), 32);
    EXPECT_FALSE(window_->NeedsCalculation);
    EXPECT_EQ(window_->Adodc1->RecordSource, "ResultProjection_Individual");
    EXPECT_EQ(window_->Adodc1->RecordCount(), 32);
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
}

TEST_F(SampleThroughTheWindow, FeedRequirementWritesEveryWeighedPeriodInOneRun) {
  const std::string path = CopyOfSample(folder_);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    window_->OpenDatabaseFile();
  }
  ASSERT_TRUE(window_->Option1[1]->isChecked());  // the window's design
  window_->Option2[1]->setChecked(true);           // by converging the gain
  {
    ui::PromptScript script;
    window_->Command5->click();
    EXPECT_EQ(script.messages(), std::vector<QString>{"Environmental model is not being used"});
  }
  db::Database d = db::Database::Open(path);
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Period WHERE PerBW > 0 AND (pDMI IS NULL OR pADG IS NULL OR "
                            "DOF IS NULL)")
                .field(0)
                .toDouble(),
            0);
  for (auto rs = d.openRecordSet("SELECT pDMI, pADG, DOF, Metric, PerBW, PeriodRecord FROM Period"); !rs.eof();
       rs.moveNext()) {
    const double kg = rs.field(3).toDouble() != 0 ? 1 : 0.4536;
    const std::string id = rs.field(5).toText();
    EXPECT_GT(rs.field(0).toDouble() * kg, 4) << id;
    EXPECT_LT(rs.field(0).toDouble() * kg, 14) << id;
    EXPECT_GT(rs.field(1).toDouble() * kg, 0.8) << id;
    EXPECT_LT(rs.field(1).toDouble() * kg, 2.2) << id;
    EXPECT_TRUE(rs.field(2).toDouble() == 21 || rs.field(2).toDouble() == 70 || rs.field(2).toDouble() == 140) << id;
  }
  EXPECT_FALSE(window_->NeedsCalculation);
  EXPECT_EQ(window_->Adodc1->RecordSource, "ResultPerformance_Individual");
  EXPECT_EQ(window_->Adodc1->RecordCount(), 32);

  // Every weighed period converged on its own observed gain, within the window's tolerance, and
  // its gross sale is priced on its own carcass: the predicted carcass of its date (the sample's
  // weighings have none of their own), about 60 % of its end weight.
  const double tolerance = window_->Text1->text().toDouble();
  const double full = window_->ModelSettings(13), lb = window_->ModelSettings(15);
  long periods = 0;
  for (auto rs = d.openRecordSet(
           "SELECT Period.PeriodRecord, Period.Metric, Period.PerBW, Period.IspBWShrunk, Period.DOF, Period.pADG, "
           "Animal.iBW, Animal.IsiBWShrunk, Animal.Metric, Period.EndBW, Period.grosssale + Period.CarcassDisc + "
           "Period.YGDisc, Animal.SalePrice FROM Period JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord "
           "WHERE Period.PerBW > 0");
       !rs.eof(); rs.moveNext(), ++periods) {
    const std::string id = rs.field(0).toText();
    const double periodKg = rs.field(1).toDouble() != 0 ? 1 : lb, animalKg = rs.field(8).toDouble() != 0 ? 1 : lb;
    const double end = rs.field(2).toDouble() * periodKg * (rs.field(3).toDouble() != 0 ? 1 : full);
    const double start = rs.field(6).toDouble() * animalKg * (rs.field(7).toDouble() != 0 ? 1 : full);
    const double observed = (end - start) / rs.field(4).toDouble();
    EXPECT_LE(std::fabs(rs.field(5).toDouble() * periodKg - observed), tolerance) << id;
    const double dressing =
        rs.field(10).toDouble() / (rs.field(9).toDouble() * periodKg) / (rs.field(11).toDouble() / animalKg);
    EXPECT_GT(dressing, 0.55) << id;
    EXPECT_LT(dressing, 0.68) << id;
  }
  EXPECT_EQ(periods, 96);
}

// An animal added through the table window with a weighing, without an adjusted final weight:
// the run passes it over with its notice, and the allocation passes over its weighing, which
// holds no results.
TEST_F(SampleThroughTheWindow, AnAnimalAddedThroughTheTableWindowIsPassedOver) {
  const std::string path = CopyOfSample(folder_);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    window_->OpenDatabaseFile();
  }
  // The animal and a weighing of it, as a user types them.
  auto add = [&path](const char* table, const std::vector<std::pair<const char*, const char*>>& typed) {
    frmDatabase viewer;
    viewer.SetConnection(path);
    viewer.SetRecordSource(table);
    viewer.Refresh();
    TableRecords& records = *viewer.Records();
    viewer.cmdAdd->click();
    const int row = records.NewRecordRow();
    for (const auto& [field, text] : typed)
      for (int col = 0; col < records.columnCount(); ++col)
        if (records.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() == field)
          records.setData(records.index(row, col), text, Qt::EditRole);
    viewer.cmdUpdate->click();
  };
  add("Animal", {{"AnimalID", "10113"}, {"PenID", "101"}, {"Sex", "S"}, {"iBW", "300"}});
  add("Period", {{"AnimalRecord", "33"}, {"PerDate", "45373"}, {"PerBW", "330"}});
  ASSERT_TRUE(window_->Option1[1]->isChecked());  // feed requirement
  ui::PromptScript script;
  window_->Command5->click();
  EXPECT_EQ(script.messages(),
            (std::vector<QString>{"Environmental model is not being used",
                                  "A null cAFSBW was found. All animals having null cAFSBW will be ignored.\r\n\r\n"
                                  "You may change the method of calculating AFSBW in the Simulation Setting/Options."}));
  EXPECT_FALSE(window_->NeedsCalculation);
  EXPECT_EQ(window_->Adodc1->RecordCount(), 32);
}

}  // namespace
}  // namespace ruvx
