// A run killed while it works: the test starts this test program again as a child that runs the
// database simulation, kills it in the middle of a pen, and looks at what is left.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/TestChild.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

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

constexpr char kChildReady[] = "ruvx-killed-run-in-a-pen";
// The model run after which the child stops: the fourth animal of the third pen, with the first
// two pens stored and three animals of the third worked in its open transaction.
constexpr long kStopAtRun = 2 * kAnimalsPerPen + 4;

// The child: runs the whole calculation on the database its argument names and holds still in
// the middle of the third pen, where the parent kills it.
int KilledRunChild(const QStringList& arguments) {
  ui::QtTestApp();
  ui::PromptScript prompts;
  DatabaseRunInputs in = DesignInputs(arguments.value(0).toStdString());
  TestGrowthModel model;
  model.BeforeRun = [](long run) {
    if (run < kStopAtRun) return;
    std::printf("\n%s\n", kChildReady);
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  };
  DatabaseRunWindow window;
  DatabaseSimulation(in, window, SimulationContext, model.Bind()).Run();
  return 1;  // the run ended by itself: the parent reports it
}
const bool kChild = test::RegisterChild("KilledRun", KilledRunChild);

TEST(DatabaseRunKilled, LeavesWholePensOnly) {
  ui::QtTestApp();
  TestFeedlot feedlot;
  {
    db::Database d = feedlot.open();
    AddPens(d);
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  test::TestChild started(environment);
  QProcess& child = started.process;
  child.setProcessChannelMode(QProcess::MergedChannels);
  started.startChild("KilledRun", {QString::fromStdString(feedlot.path())});
  ASSERT_TRUE(child.waitForStarted(test::kHangGuardMs));
  QByteArray said;
  while (!said.contains(kChildReady)) {
    ASSERT_TRUE(child.waitForReadyRead(test::kHangGuardMs))
        << "the child never reached the third pen: " << said.toStdString();
    said += child.readAll();
  }
  child.kill();
  ASSERT_TRUE(child.waitForFinished(test::kHangGuardMs));

  db::Database d = feedlot.open();
  EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Projection").field(0).toDouble(), 2 * kAnimalsPerPen)
      << "the two pens done before the kill, and nothing of the third";
  for (auto rs = d.openRecordSet("SELECT PenID, Count(*) FROM Projection GROUP BY PenID"); !rs.eof(); rs.moveNext())
    EXPECT_EQ(rs.field(1).toDouble(), kAnimalsPerPen) << "pen " << rs.field(0).toText();
  EXPECT_FALSE(d.tableExists("TEMP"));
}

}  // namespace
}  // namespace ruvx
