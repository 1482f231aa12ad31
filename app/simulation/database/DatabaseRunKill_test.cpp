// A run killed while it works: the test starts this test program again as a child that runs the
// database simulation, kills it in the middle of a pen or of the preparation of the database,
// and looks at what is left.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/TestChild.h"
#include "app/shell/TestKillLoop.h"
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

// The statements the engine starts on a database file named `fileName` while a run prepares it:
// from the busy pointer, which the run shows as it opens the database, to the first pen. The
// engine's own trace tells of each, on every connection made after Install; the parent keeps
// their texts. In a child of the kill loop each is a kill point, so the children cut the
// preparation short before the statements chosen, whatever the machine's speed.
struct PreparationStatements {
  static inline std::string fileName;
  static inline bool preparing = false;
  static inline long passed = 0;
  static inline std::vector<std::string> texts;  // of the statements passed

  static void Install(const std::string& path) {
    fileName = std::filesystem::path(path).filename().string();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Trace));
  }
  static void Remove() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Trace)); }
  // The window of a run: what marks the preparation.
  static DatabaseRunWindow Window() {
    DatabaseRunWindow window;
    window.SetBusyPointer = [](bool on) { preparing = on; };
    window.ShowProgressText = [](const std::string&) { preparing = false; };
    return window;
  }

 private:
  static int Trace(sqlite3* connection, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &Started, nullptr);
    return SQLITE_OK;
  }
  static int Started(unsigned, void*, void* statement, void* text) {
    if (!preparing || std::strncmp(static_cast<const char*>(text), "--", 2) == 0) return 0;  // a trigger's
    const char* file = sqlite3_db_filename(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)), "main");
    if (!file || std::filesystem::path(file).filename().string() != fileName) return 0;
    ++passed;
    if (!test::InKillLoopChild()) texts.emplace_back(static_cast<const char*>(text));
    test::KillPoint();
    return 0;
  }
};

// One run of the design on the database `path`, its questions answered by the script in force.
bool RunOnce(const std::string& path) {
  DatabaseRunInputs in = DesignInputs(path);
  TestGrowthModel model;
  DatabaseRunWindow window = PreparationStatements::Window();
  return DatabaseSimulation(in, window, SimulationContext, model.Bind()).Run();
}

// The points at which the preparation is cut short, by the statements' texts (1 the first): a
// bounded sample, the same on every machine, of those where a kill could leave something half
// done: each transaction's begin and commit, the making and the dropping of TEMP and the
// statement after each (TEMP made or dropped, not yet stored), and the first and last statement.
std::vector<long> KillPoints(const std::vector<std::string>& texts) {
  constexpr size_t kMostPoints = 24;
  auto starts = [](const std::string& text, const char* with) { return text.rfind(with, 0) == 0; };
  std::vector<long> points;
  for (size_t i = 0; i < texts.size(); ++i) {
    const bool after = i > 0 && (starts(texts[i - 1], "CREATE TABLE TEMP") || starts(texts[i - 1], "Drop Table TEMP"));
    if (i == 0 || i + 1 == texts.size() || after || starts(texts[i], "BEGIN") || starts(texts[i], "COMMIT") ||
        starts(texts[i], "CREATE TABLE TEMP") || starts(texts[i], "Drop Table TEMP"))
      points.push_back(static_cast<long>(i) + 1);
  }
  if (points.size() <= kMostPoints) return points;
  std::vector<long> sample;
  for (size_t k = 0; k < kMostPoints; ++k) sample.push_back(points[k * (points.size() - 1) / (kMostPoints - 1)]);
  return sample;
}

// A run killed before a statement of its preparation of the database leaves no table TEMP, and
// the next run tells nothing and gives the feeds' shares of a run never killed.
TEST(DatabaseRunKilled, InItsPreparationLeavesNoTemp) {
  ui::QtTestApp();
  if (test::InKillLoopChild()) {
    ui::PromptScript prompts;
    PreparationStatements::Install(test::KillLoopFile());
    test::SaveForever([](long) { RunOnce(test::KillLoopFile()); });
  }
  TestFeedlot feedlot;
  {
    db::Database d = feedlot.open();
    d.execute("DELETE FROM Animal WHERE AnimalRecord <> 1");
    FeedTripledHay(d);
  }
  // The statements of one preparation, counted as a child passes them: in its second run.
  PreparationStatements::Install(feedlot.path());
  ui::PromptScript prompts;
  ASSERT_TRUE(RunOnce(feedlot.path()));
  PreparationStatements::passed = 0;
  PreparationStatements::texts.clear();
  ASSERT_TRUE(RunOnce(feedlot.path()));
  const long statements = PreparationStatements::passed;
  PreparationStatements::Remove();
  EXPECT_TRUE(prompts.messages().empty());
  // Each of the seven steps, the stored queries read, and the transactions.
  EXPECT_GE(statements, 10);
  ASSERT_EQ(PreparationStatements::texts.size(), static_cast<size_t>(statements));
  const std::vector<long> points = KillPoints(PreparationStatements::texts);
  // Both groups that make TEMP are cut short with TEMP made and not yet stored.
  long withTemp = 0;
  for (const long point : points)
    if (point >= 2 && PreparationStatements::texts[static_cast<size_t>(point) - 2].rfind("CREATE TABLE TEMP", 0) == 0)
      ++withTemp;
  EXPECT_EQ(withTemp, 2);

  test::RunKillLoopAtPoints(feedlot.path(), points, [&](int run) {
    {
      db::Database d = feedlot.open();
      EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok") << "run " << run;
      EXPECT_FALSE(d.tableExists("TEMP")) << "run " << run;
    }
    ui::PromptScript next;
    ASSERT_TRUE(RunOnce(feedlot.path())) << "run " << run;
    EXPECT_TRUE(next.messages().empty()) << "run " << run;
    std::vector<double> shares;
    for (auto rs = feedlot.open().openRecordSet("SELECT DMPercent FROM Feed ORDER BY FeedRecord"); !rs.eof();
         rs.moveNext())
      shares.push_back(rs.field(0).toDouble());
    EXPECT_EQ(shares, kTripledHayShares) << "run " << run;
  });
}

}  // namespace
}  // namespace ruvx
