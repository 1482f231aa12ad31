// A run killed while it works: the test starts this test program again as a child that runs the
// database simulation slowly, kills it in the middle of a pen, and looks at what is left.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

constexpr char kDatabaseVariable[] = "RUVX_KILLED_RUN_DATABASE";
constexpr int kPens = 8, kAnimalsPerPen = 6;

// Eight pens of six animals each, all like N-1 of the small feedlot.
void AddPens(db::Database& d) {
  d.execute("DELETE FROM Animal WHERE AnimalRecord <> 1");
  for (int p = 1; p <= kPens; ++p) {
    const int penID = 100 + p;
    d.execute("INSERT INTO Pen (PenID, PenName) VALUES (?, 'Killed run')", {penID});
    d.execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, Me, Ionophore, Metric, DietCost) "
              "SELECT PenRecord, 45292, 200, 6, 2.9, 0, 1, 0.25 FROM Pen WHERE PenID = ?",
              {penID});
    for (int a = 0; a < kAnimalsPerPen; ++a)
      d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Beef, Metric, Age, iDate, iBW, IsiBWShrunk, "
                "FinalBW, IsFinalBWShrunk, Purchase, SalePrice) VALUES (?, ?, 1, 'S', 1, 1, 10, 45292, 300, 0, 550, 1, "
                "2.2, 2.0)",
                {std::to_string(penID * 100 + a), penID});
  }
  d.execute("DELETE FROM Animal WHERE AnimalRecord = 1");
}

// The child: runs the whole calculation slowly until it is killed.
TEST(DatabaseRunKilled, Child) {
  const char* path = std::getenv(kDatabaseVariable);
  if (!path) GTEST_SKIP() << "run by DatabaseRunKilled.LeavesWholePensOnly";
  ui::QtTestApp();
  ui::PromptScript prompts;
  DatabaseRunInputs in = DesignInputs(path);
  TestGrowthModel model;
  model.BeforeRun = [](long) { std::this_thread::sleep_for(std::chrono::milliseconds(15)); };
  DatabaseRunWindow window;
  DatabaseSimulation(in, window, SimulationContext, model.Bind()).Run();
}

TEST(DatabaseRunKilled, LeavesWholePensOnly) {
  ui::QtTestApp();
  TestFeedlot feedlot;
  {
    db::Database d = feedlot.open();
    AddPens(d);
  }
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kDatabaseVariable, QString::fromStdString(feedlot.path()));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DatabaseRunKilled.Child"});
  ASSERT_TRUE(child.waitForStarted());

  // Wait for two finished pens, then a little more, so that the third is in hand.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  double stored = 0;
  while (stored < 2 * kAnimalsPerPen && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    try {
      stored = feedlot.value("SELECT Count(*) FROM Projection").toDouble();
    } catch (const rt::Error&) {
    }
  }
  ASSERT_GE(stored, 2 * kAnimalsPerPen) << "the child stored nothing";
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  child.kill();
  child.waitForFinished();

  db::Database d = feedlot.open();
  EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
  const double total = d.openRecordSet("SELECT Count(*) FROM Projection").field(0).toDouble();
  EXPECT_LT(total, kPens * kAnimalsPerPen) << "killed after the last pen";
  for (auto rs = d.openRecordSet("SELECT PenID, Count(*) FROM Projection GROUP BY PenID"); !rs.eof(); rs.moveNext())
    EXPECT_EQ(rs.field(1).toDouble(), kAnimalsPerPen) << "pen " << rs.field(0).toText();
  EXPECT_FALSE(d.tableExists("TEMP"));
}

}  // namespace
}  // namespace ruvx
