// The database run from the Calculate click to the allocation, on the small feedlot with the
// stand-in growth model: options, environment, preparation, the walk, the error question, the
// end of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include <QTemporaryDir>

#include "app/shell/OperationLimits.h"
#include "app/simulation/database/TestFeedlot.h"
#include "platform/db/TestEngineScript.h"
#include "growth/TivaronModel.h"

namespace ruvx {
namespace {

using ui::Answer;

TEST(DatabaseRun, WholeFeedingGivesOneProjectionPerAnimalThatReachesItsEndPoint) {
  DatabaseRunHarness h;
  ASSERT_TRUE(h.Run());
  // N-2's adjusted final weight of 1080 kg lies beyond its 500 days at 1.2 kg/d: it never reaches
  // low Choice. N-3 has no adjusted final weight and is passed over with one notice.
  auto db = h.open();
  std::vector<std::pair<long, long>> records;
  for (auto rs = db.openRecordSet("SELECT AnimalRecord, DOF FROM Projection ORDER BY ProjectionRecord"); !rs.eof();
       rs.moveNext())
    records.emplace_back(static_cast<long>(rs.field(0).toDouble()), static_cast<long>(rs.field(1).toDouble()));
  // Days to low Choice at 1.2 kg/d from 0.96 of the initial weight (English animals in kg).
  const std::vector<std::pair<long, long>> expected = {{1, 219}, {4, 219}, {5, 200}, {6, 180}};
  EXPECT_EQ(records, expected);
  EXPECT_EQ(h.model.Calls.size(), 5u);
  ASSERT_EQ(h.prompts.messages().size(), 1u);
  EXPECT_EQ(h.prompts.messages()[0],
            "A null cAFSBW was found. All animals having null cAFSBW will be ignored.\r\n\r\n"
            "You may change the method of calculating AFSBW in the Simulation Setting/Options.");
  EXPECT_EQ(h.allocations, 1);
  EXPECT_EQ(h.needsCleared, 1);
  // The log at the end names the animal without a record.
  EXPECT_EQ(h.shownLogs, std::vector<std::string>{"1 animal reached the end point \"low Choice\" on no day of its "
                                                  "feeding and has no record: N-2.\r\n"});
  EXPECT_EQ(h.progressTexts, (std::vector<std::string>{"Pen: 10", "Pen: 20"}));
}

TEST(DatabaseRun, MaturityRangeIsCheckedBeforeAnythingIsTouched) {
  const struct {
    int check18;
    const char *begin, *end;
    bool refused;
  } cases[] = {{1, "0.9", "0.9", true}, {1, "0.9", "0.7", true}, {1, "-0.1", "0.5", true}, {1, "0.2", "1.5", true},
               {1, "0", "1", false},    {1, "abc", "0.5", false}, {0, "5", "0.5", false}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.in.Check18 = c.check18;
    h.in.Text5 = c.begin;
    h.in.Text6 = c.end;
    h.in.Check16[0] = 0;  // every sort box clear: the first is ticked, refused or not
    h.in.Check33 = 1;
    ObservedADGIsShrunk = false;
    EXPECT_EQ(h.Run(), !c.refused) << c.begin << " " << c.end;
    EXPECT_EQ(h.sortBoxTicked, 1);
    EXPECT_TRUE(ObservedADGIsShrunk);
    if (c.refused) {
      EXPECT_EQ(h.prompts.messages(),
                (std::vector<QString>{"Maturity degree range has to be from 0 up to 1. Request aborted."}));
      EXPECT_EQ(h.prompts.last().message.icon, ui::Icon::Critical);
      // Not even the adjusted final weights were computed.
      EXPECT_EQ(h.count("SELECT Count(*) FROM Animal WHERE cAFSBW IS NULL"), 6);
      EXPECT_EQ(h.allocations, 0);
    }
  }
}

TEST(DatabaseRun, EnvironmentChoices) {
  QTemporaryDir folder;
  const std::string file = folder.filePath("Monthly.Dat").toStdString();
  std::ofstream(file) << "#TRUE#\n";
  const QString missing = folder.filePath("Missing.Dat");
  const QByteArray missingSaid =
      ("Environment information is not correct. The monthly environment file '" + missing + "' was not found.").toUtf8();
  const struct {
    int check9, check10, check12, check13, check28;
    std::string path;
    const char* message;  // nullptr: none
    bool runs;
  } cases[] = {
      {0, 0, 1, 1, 1, file, kEnvironmentNotUsedNotice, true},
      {0, 0, 1, 1, 0, file, nullptr, true},
      {0, 1, 1, 0, 0, file,
       "The Environment option you selected is under construction. Please select 'Use monthly average across year "
       "for environment information'",
       false},
      {1, 0, 0, 1, 0, missing.toStdString(), missingSaid.constData(), false},
      {1, 1, 0, 1, 0, file, nullptr, true},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.in.Check9 = c.check9;
    h.in.Check10 = c.check10;
    h.in.Check12 = c.check12;
    h.in.Check13 = c.check13;
    h.in.Check28 = c.check28;
    h.in.Cells[21] = c.path;
    // Every value of a month given (one not given stops a run that needs it).
    for (int m = 0; m < 12; ++m) h.in.Environment[static_cast<size_t>(m)] = {std::to_string(m + 1), "0", "60", "10", "10", "0", "1", "1"};
    h.open().execute("UPDATE Animal SET cAFSBW = 1, FinalBW = NULL WHERE AnimalRecord = 3");
    EXPECT_EQ(h.Run(), c.runs) << (c.message ? c.message : "");
    const std::vector<QString> messages = h.prompts.messages();
    if (c.message) {
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.front(), c.message);
    }
    if (!c.runs) {
      // Refused before the database was touched.
      EXPECT_EQ(h.count("SELECT Count(*) FROM Animal WHERE cAFSBW IS NULL"), 5);
      EXPECT_TRUE(h.model.Calls.empty());
    } else {
      ASSERT_FALSE(h.model.Calls.empty());
      const auto& tc = h.model.Calls[0].Tc;
      const bool used = c.check9 || c.check10;
      // Day 0 is 1 January, day 31 is 1 February: each day takes its month's values.
      EXPECT_EQ(tc[0], used ? 1 : 0);
      EXPECT_EQ(tc[30], used ? 1 : 0);
      EXPECT_EQ(tc[31], used ? 2 : 0);
    }
  }
}

TEST(DatabaseRun, MissingDatabaseStopsTheRunWithTheEngineErrorAloneAndCreatesNoFile) {
  DatabaseRunHarness h;
  QTemporaryDir folder;
  const std::string missing = folder.filePath("Gone.mdb").toStdString();
  h.in.Cells[40] = missing;
  h.in.AdjustedFinalWeight.databasePath = missing;
  EXPECT_FALSE(h.Run());
  // The open says why, and nothing after it names another cause.
  EXPECT_EQ(h.prompts.messages(), std::vector<QString>{QString::fromStdString("Error number: 3024\rCould not find file '" +
                                                                               missing + "'.")});
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(h.allocations, 0);
  EXPECT_EQ(h.needsCleared, 0);
}

TEST(DatabaseRun, DietCostsFromTheFeeds) {
  for (int check2 : {0, 1}) {
    DatabaseRunHarness h;
    h.in.Check2 = check2;
    ASSERT_TRUE(h.Run());
    // Diet 1 has a cost of its own: only "Always compute diet cost from feed costs?" replaces it.
    EXPECT_DOUBLE_EQ(h.value("SELECT DietCost FROM Diet WHERE DietRecord = 1").toDouble(), check2 ? 0.2 : 0.25);
    EXPECT_DOUBLE_EQ(h.value("SELECT FeedFed FROM Diet WHERE DietRecord = 1").toDouble(), 800);
    EXPECT_FALSE(h.open().tableExists("TEMP"));
    EXPECT_TRUE(h.prompts.messages().size() == 1);  // the null cAFSBW notice alone
  }
}

// A table TEMP left in the database, as a program killed while it used TEMP left it, holds the
// feeds' dry matter of before: the run drops it and works out the shares of the feeds as they
// are, with nothing to tell.
TEST(DatabaseRun, ALeftoverTempNeverReachesTheFigures) {
  DatabaseRunHarness clean, h;
  for (DatabaseRunHarness* r : {&clean, &h}) {
    db::Database d = r->open();
    FeedTripledHay(d);
    d.execute("UPDATE Animal SET FinalBW = 540 WHERE FinalBW IS NULL");  // no notice of a null cAFSBW
  }
  h.execute("UPDATE Feed SET AsFed = AsFed / 3 WHERE FeedRecord = 1");
  h.execute("CREATE TABLE TEMP AS SELECT DietRecord, Sum(AsFed * DM / 100) AS DMFed FROM Feed GROUP BY DietRecord");
  h.execute("UPDATE Feed SET AsFed = AsFed * 3 WHERE FeedRecord = 1");
  ASSERT_TRUE(clean.Run());
  ASSERT_TRUE(h.Run());
  EXPECT_TRUE(h.prompts.messages().empty());  // the later script answers both runs
  for (DatabaseRunHarness* r : {&clean, &h}) {
    std::vector<double> shares;
    for (auto rs = r->open().openRecordSet("SELECT DMPercent FROM Feed ORDER BY FeedRecord"); !rs.eof(); rs.moveNext())
      shares.push_back(rs.field(0).toDouble());
    EXPECT_EQ(shares, kTripledHayShares);
    EXPECT_FALSE(r->open().tableExists("TEMP"));
  }
  EXPECT_EQ(h.value("SELECT FeedFed FROM Diet WHERE DietRecord = 1").toDouble(),
            clean.value("SELECT FeedFed FROM Diet WHERE DietRecord = 1").toDouble());
}

TEST(DatabaseRun, MissingDietCostQueryIsPassedOverAndTheFailedDropReported) {
  DatabaseRunHarness h;
  h.open().deleteQuery("ComputeDietCost1");
  h.prompts.answer(Answer::OK);
  ASSERT_TRUE(h.Run());
  const std::vector<QString> messages = h.prompts.messages();
  ASSERT_GE(messages.size(), 1u);
  // No TEMP for the next query after the missing one: the engine's error with the step it
  // stopped, and the run goes on.
  EXPECT_EQ(messages[0], "Error number: 3000\rThe stored query ComputeDietCost2 failed: no such table: TEMP");
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 4);
}

TEST(DatabaseRun, ProjectionsAccumulateUnlessDeleted) {
  for (int deleteFirst : {0, 1}) {
    DatabaseRunHarness h;
    h.in.Check15[2] = deleteFirst;
    ASSERT_TRUE(h.Run());
    ASSERT_TRUE(h.Run());
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), deleteFirst ? 4 : 8);
  }
}

TEST(DatabaseRun, AbortInTheMiddleOfAPenKeepsTheRecordsBefore) {
  DatabaseRunHarness h;
  // The third run is N-4's, after N-1 (recorded) and N-2 (no end point) of the same pen.
  h.model.BeforeRun = [](long call) {
    if (call == 3) rt::Raise(rt::kOverflow);
  };
  h.prompts.answer(Answer::OK).answer(Answer::Abort);
  EXPECT_FALSE(h.Run());
  EXPECT_EQ(h.prompts.messages().back(),
            "There was an error in the calculation\r\n   Code:  6\r\n   Description: Overflow\r\n   Source: RUVX");
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 1);
  EXPECT_EQ(h.count("SELECT AnimalRecord FROM Projection"), 1);
  EXPECT_EQ(h.allocations, 0);
  EXPECT_EQ(h.needsCleared, 0);
  EXPECT_EQ(h.model.Calls.size(), 2u);
  // Nothing of the run is left open.
  EXPECT_FALSE(db::IsOpenInThisProgram(h.feedlot.path()));
}

// The user's Cancel, asked between pens and between animals, ends the run with a message: the
// animals stored before keep their records, as after a cancelled statement; nothing is allocated.
TEST(DatabaseRun, CancelBetweenAnimalsKeepsTheAnimalsCalculatedBefore) {
  constexpr char kCancelled[] = "The calculation was cancelled. The animals calculated before keep their records.";
  const struct {
    size_t pressedAfterRuns;  // the model runs made when Cancel is pressed
    std::vector<long> kept;   // the animals whose projection stays
    std::string said;
  } cases[] = {
      // before N-6, the second animal of pen 20: N-5's record, of the pen in hand, stays
      {4, {1, 4, 5}, kCancelled},
      {5, {1, 4, 5, 6}, kCancelled},  // before the empty pen 30
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    int asked = 0;
    h.window.CancelPressed = [&] {
      ++asked;
      return h.model.Calls.size() >= c.pressedAfterRuns;
    };
    EXPECT_FALSE(h.Run()) << c.pressedAfterRuns;
    EXPECT_EQ(h.prompts.messages().back(), QString::fromStdString(c.said));
    std::vector<long> kept;
    for (auto rs = h.open().openRecordSet("SELECT AnimalRecord FROM Projection ORDER BY AnimalRecord"); !rs.eof();
         rs.moveNext())
      kept.push_back(static_cast<long>(rs.field(0).toDouble()));
    EXPECT_EQ(kept, c.kept) << c.pressedAfterRuns;
    EXPECT_EQ(h.model.Calls.size(), c.pressedAfterRuns);
    EXPECT_GT(asked, static_cast<int>(c.pressedAfterRuns)) << "asked between pens and animals";
    EXPECT_EQ(h.allocations, 0);
    EXPECT_FALSE(db::IsOpenInThisProgram(h.feedlot.path()));
  }
  // Cancel in the allocation at the end: told as what it was, not as a cancelled statement.
  DatabaseRunHarness h;
  h.window.UpdateDataResult = [](std::vector<std::string>&) { StopIfCancelled([] { return true; }); };
  EXPECT_FALSE(h.Run());
  EXPECT_EQ(h.prompts.messages().back(), "The operation was cancelled. The calculation ends here.");
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 4);
}

// Within one animal, Cancel is asked between the runs of its periods and between the runs of a
// search for its intake: a long animal ends at the next run, its finished periods kept.
TEST(DatabaseRun, CancelWithinAnAnimalIsAskedBetweenItsRuns) {
  const struct {
    const char* name;
    int option1, check8;
    size_t pressedAfterRuns;
    long periodsWritten;  // N-1's records written before the Cancel
  } cases[] = {
      {"period by period", 0, 0, 1, 1},
      // A model whose gain drifts from run to run searches 2 x 100 + 3 runs for each period.
      {"feed requirement searching", 1, 1, 3, 0},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.in.Option1 = c.option1;
    h.in.Check8 = c.check8;
    h.in.Option2 = 1;
    h.in.Text1 = "0";
    h.in.Text2 = "100";
    h.in.Option3 = 4;
    h.model.BeforeRun = [&h](long call) { h.model.GainAtFullIntake = 1.25 + 1e-4 * call; };
    h.window.CancelPressed = [&] { return h.model.Calls.size() >= c.pressedAfterRuns; };
    EXPECT_FALSE(h.Run()) << c.name;
    EXPECT_EQ(h.prompts.messages().back(), "The calculation was cancelled. The animals calculated before keep their records.")
        << c.name;
    EXPECT_EQ(h.model.Calls.size(), c.pressedAfterRuns) << c.name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection") + h.count("SELECT Count(*) FROM Period WHERE DOF IS NOT NULL"),
              c.periodsWritten)
        << c.name;
  }
}

// A commit that fails is asked about, also when the run ends by Abort: the pen's records are
// not lost without a word. Another program reads the file from pen 10's first model run on, so
// that every commit fails until it lets the file go.
TEST(DatabaseRun, AFailedCommitIsAskedAbout) {
  struct ShortWait {
    int kept = db::SetLockWaitMilliseconds(50);
    ~ShortWait() { db::SetLockWaitMilliseconds(kept); }
  } shortWait;
  // The reader comes at model run 1 and goes at model run `lets` (pen 20's first is run 4).
  std::optional<db::ReadingProgram> reader;
  auto readFromPen10 = [&reader](DatabaseRunHarness& h, long lets = 0, long fails = 0) {
    h.model.BeforeRun = [&reader, &h, lets, fails](long call) {
      if (call == 1) reader.emplace(h.feedlot.path());
      if (call == lets) reader->stop();
      if (call == fails) rt::Raise(rt::kOverflow);
    };
  };
  auto failedCommits = [](const DatabaseRunHarness& h) {
    long n = 0;
    for (const QString& m : h.prompts.messages()) n += m.contains("database is locked");
    return n;
  };
  {
    // Ignore: pen 10's records wait for the next commit, which stores them with pen 20's.
    DatabaseRunHarness h;
    readFromPen10(h, 4);
    h.prompts.answer(Answer::OK).answer(Answer::Ignore);
    ASSERT_TRUE(h.Run());
    EXPECT_EQ(failedCommits(h), 1);
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 4);
  }
  {
    // Abort of a failed model run in pen 10: the commit of what the pen stored fails and is
    // asked about; given up, the pen's record is gone, as the user was told.
    DatabaseRunHarness h;
    readFromPen10(h, 0, 3);
    h.prompts.answer(Answer::OK).answer(Answer::Abort).answer(Answer::Abort);
    EXPECT_FALSE(h.Run());
    EXPECT_EQ(failedCommits(h), 1);
    EXPECT_TRUE(h.prompts.messages().back().contains("database is locked"));
    reader.reset();
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 0);
    EXPECT_FALSE(db::IsOpenInThisProgram(h.feedlot.path()));
  }
  {
    // Ignore at the last pen: tried once more as the run closes, then given up.
    DatabaseRunHarness h;
    readFromPen10(h);
    h.prompts.answer(Answer::OK);
    for (int i = 0; i < 3; ++i) h.prompts.answer(Answer::Ignore);
    ASSERT_TRUE(h.Run());
    EXPECT_EQ(failedCommits(h), 3);
    reader.reset();
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 0);
    EXPECT_EQ(h.allocations, 1);
  }
}

// Another program reads the file while the run prepares it: the adjusted final weights and the
// diet costs wait for it as every write does, then the user is told, each time, what was not
// stored; the run goes on with the weights the database held (here none: every animal is passed
// over, as the notice says).
TEST(DatabaseRun, WritesAnotherProgramHoldsAreToldAsNotStored) {
  struct ShortWait {
    int kept = db::SetLockWaitMilliseconds(50);
    ~ShortWait() { db::SetLockWaitMilliseconds(kept); }
  } shortWait;
  DatabaseRunHarness h;
  std::optional<db::ReadingProgram> reader(std::in_place, h.feedlot.path());
  h.window.UpdateDataResult = [&reader](std::vector<std::string>&) { reader.reset(); };
  ASSERT_TRUE(h.Run());
  const std::string held =
      " could not be stored: another program held the database for longer than the 50 milliseconds every write "
      "waits for it (database is locked). Nothing of it is stored.";
  const std::vector<QString> told = {
      QString::fromStdString("Error number: 3046\rThe adjusted final weights (cAFSBW) of this computation" + held),
      QString::fromStdString("Error number: 3046\rThe diet costs" + held),
      QString::fromStdString("Error number: 3046\rThe diet costs" + held)};
  const std::vector<QString> asked = h.prompts.messages();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(std::vector<QString>(asked.begin(), asked.begin() + 3), told);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Animal WHERE cAFSBW IS NOT NULL"), 0);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Feed WHERE DMFed IS NOT NULL"), 0);
}

// A record the run adds that its table passes over (a rule of the file's own) is a failed step
// in words, not a silent success.
TEST(DatabaseRun, ARecordTheTablePassesOverIsAFailedStep) {
  DatabaseRunHarness h;
  ASSERT_EQ(db::RunWithTheEngine(h.feedlot.path(), "ALTER TABLE Projection ADD COLUMN PassedOver INTEGER AS "
                                                   "(iif(AnimalRecord = 1, NULL, 1)) NOT NULL ON CONFLICT IGNORE;"),
            "");
  h.prompts.answer(Answer::Ignore).answer(Answer::OK);
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.prompts.messages().size(), 2u);  // and the null weight's notice
  EXPECT_EQ(h.prompts.messages()[0],
            "There was an error in the calculation\r\n   Code:  3000\r\n   Description: The record was not added to "
            "Projection: the table passed it over\r\n   Source: Database");
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 3);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), 0);
}

// Cancel while the run writes a record of pen 20: the engine takes the pen's transaction back
// with the statement. The user hears of it once, and truly: pen 10's records stay, pen 20's are
// gone, and nothing is committed after the engine ended the transaction.
TEST(DatabaseRun, ACancelOfAWriteInsideThePensTransactionIsToldOnce) {
  struct CancelOnceArmed : db::StatementWatch {
    CancelOnceArmed() { previous = db::SetStatementWatch(this); }
    ~CancelOnceArmed() override { db::SetStatementWatch(previous); }
    bool Cancel(double) override { return std::exchange(armed, false); }
    bool armed = false;
    db::StatementWatch* previous = nullptr;
  } watch;
  DatabaseRunHarness h;
  h.in.Option1 = 1;  // feed requirement: each period's record is written back by its key
  // Period without a key, among many other rows: writing a record by its key reads them all,
  // long enough for the watch to hear of it.
  h.execute("CREATE TABLE PeriodCopy AS SELECT * FROM Period");
  h.execute("DROP TABLE Period");
  h.execute("ALTER TABLE PeriodCopy RENAME TO Period");
  h.execute("INSERT INTO Period (PeriodRecord, AnimalRecord) WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM k WHERE i < 20000) SELECT 1000 + i, -1 FROM k");
  // Armed at pen 20's first model run: the run's next statement writes its period.
  h.model.BeforeRun = [&](long) {
    if (!h.progressTexts.empty() && h.progressTexts.back() == "Pen: 20") watch.armed = true;
  };
  h.prompts.answer(Answer::OK);
  EXPECT_FALSE(h.Run());
  ASSERT_EQ(h.prompts.messages().size(), 2u) << h.prompts.messages().back().toStdString();
  EXPECT_EQ(h.prompts.messages()[1],
            "The database statement was cancelled. The calculation ends here. The records the run had not stored yet "
            "(those of the pen in hand) were taken back with it; the pens stored before keep theirs.");
  EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE AnimalRecord = 1 AND DOF IS NOT NULL"), 3);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE AnimalRecord = 5 AND DOF IS NOT NULL"), 0);
  EXPECT_FALSE(db::IsOpenInThisProgram(h.feedlot.path()));
}

TEST(DatabaseRun, RetryAndIgnoreOfAFailedModelRun) {
  for (Answer answer : {Answer::Retry, Answer::Ignore}) {
    DatabaseRunHarness h;
    bool failed = false;
    h.model.BeforeRun = [&failed](long call) {
      if (call == 1 && !failed) {
        failed = true;
        rt::Raise(rt::kDivisionByZero);
      }
    };
    h.prompts.answer(answer);
    ASSERT_TRUE(h.Run());
    // Retry runs N-1 again; Ignore leaves it without outputs, so without an end point.
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), answer == Answer::Retry ? 1 : 0);
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), answer == Answer::Retry ? 4 : 3);
    EXPECT_EQ(h.allocations, 1);
  }
}

// A model run that failed and was ignored has no outputs of its own: its run writes nothing (a
// period keeps no figure of an earlier run either), the log names the animal and the run, and the
// animal's other runs are written.
TEST(DatabaseRun, AnIgnoredModelRunWritesNoFiguresInAnyMode) {
  const struct {
    const char* name;
    int option1, check8;
    const char* log;
    const char* records;  // what the run wrote, one figure a record; -1 for an empty one
    std::vector<double> figures;
  } modes[] = {
      // The animal's only run: the run wrote nothing and says so.
      {"whole feeding", 0, 1,
       "Animal:  1\r\n. Feeding not calculated: the growth model did not run\r\nThe calculation wrote no records.\r\n",
       "SELECT DOF FROM Projection", {}},
      {"period by period", 0, 0,
       "Animal:  1\r\n. Period of Apr/30/2024 not calculated: the growth model did not run\r\n",
       "SELECT DOF FROM Projection ORDER BY ProjectionRecord", {60, 180}},
      {"feed requirement", 1, 1,
       "Animal:  1\r\n. Period of Apr/30/2024 not calculated: the growth model did not run\r\n",
       "SELECT DOF FROM Period WHERE AnimalRecord = 1 ORDER BY PeriodRecord", {60, -1, 180}},
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.execute("UPDATE Period SET DOF = 7, pADG = 7, pDMI = 7");  // an earlier run's figures
    h.in.Option1 = mode.option1;
    h.in.Check8 = mode.check8;
    h.in.Check22 = 1;
    const long failing = mode.check8 == 1 && mode.option1 == 0 ? 1 : 2;
    bool failed = false;
    h.model.BeforeRun = [failing, &failed](long call) {
      if (call != failing || failed) return;
      failed = true;
      rt::Raise(rt::kDivisionByZero);
    };
    h.prompts.answer(Answer::Ignore);
    ASSERT_TRUE(h.Run());
    ASSERT_EQ(h.prompts.messages().size(), mode.figures.empty() ? 2u : 1u);
    EXPECT_TRUE(h.prompts.messages()[0].contains("Division by zero"));
    if (mode.figures.empty()) EXPECT_EQ(h.prompts.messages()[1], "The calculation wrote no records.");
    EXPECT_EQ(h.runLog, mode.log);
    std::vector<double> figures;
    for (auto rs = h.open().openRecordSet(mode.records); !rs.eof(); rs.moveNext())
      figures.push_back(rs.field(0).isEmpty() ? -1 : rs.field(0).toDouble());
    EXPECT_EQ(figures, mode.figures);
    if (mode.option1 == 1) {
      EXPECT_TRUE(h.value("SELECT pADG FROM Period WHERE PeriodRecord = 2").isEmpty());
      EXPECT_TRUE(h.value("SELECT pDMI FROM Period WHERE PeriodRecord = 2").isEmpty());
    }
  }
}

// A user's own SelectPenAnimalPeriod with only the weighing's key, date, weights and units and
// the animal's owner, sex and units: the run takes the observed gain, intake and carcass from
// each weighing's own record and the start from the animal's, and runs and writes as with the
// template's text.
TEST(DatabaseRun, AUsersOwnPeriodQueryFindsTheRestInTheRecords) {
  const struct {
    const char* name;
    int option1, check8;
    const char* results;
  } modes[] = {
      {"period by period with the observed intake", 0, 0, "SELECT * FROM Projection ORDER BY ProjectionRecord"},
      {"feed requirement", 1, 1, "SELECT * FROM Period WHERE AnimalRecord = 1 ORDER BY PeriodRecord"},
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    DatabaseRunHarness template_, own;
    own.open().storeQuery(
        "SelectPenAnimalPeriod",
        "PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Period.PeriodRecord, Period.PerDate, "
        "Period.PerBW, Period.IspBWShrunk, Period.Metric, Animal.OwnerRecord, Animal.Sex, Animal.Metric FROM Animal "
        "INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = [PenRecordID] AND "
        "Animal.AnimalRecord = [AnimalRecordID] ORDER BY Period.PerDate");
    for (DatabaseRunHarness* h : {&template_, &own}) {
      h->KeepOnly(1);
      // A weight with a carcass, a gain without a weight, and a weight with an intake.
      h->execute("UPDATE Period SET HCW = 250 WHERE PeriodRecord = 1");
      h->execute("UPDATE Period SET PerBW = 0, oADG = 1.1 WHERE PeriodRecord = 2");
      h->in.Option1 = mode.option1;
      h->in.Option2 = 1;
      h->in.Check8 = mode.check8;
      h->in.Check22 = 1;
      h->in.Check24 = 1;
      ASSERT_TRUE(h->Run());
    }
    EXPECT_TRUE(own.prompts.messages().empty());  // the later script answers both runs
    ASSERT_EQ(own.model.Calls.size(), template_.model.Calls.size());
    ASSERT_GE(own.model.Calls.size(), 3u);
    for (size_t i = 0; i < own.model.Calls.size(); ++i) {
      EXPECT_EQ(own.model.Calls[i].InVar.elements(), template_.model.Calls[i].InVar.elements()) << i;
      EXPECT_EQ(own.model.Calls[i].RDMI, template_.model.Calls[i].RDMI) << i;
    }
    EXPECT_DOUBLE_EQ(own.model.Calls.back().InVar(growth::InVarIndex::FixedDMI), mode.option1 == 0 ? 9.5 : 0);
    std::vector<std::vector<rt::Variant>> written[2];
    for (int k = 0; k < 2; ++k)
      for (auto rs = (k ? own : template_).open().openRecordSet(mode.results); !rs.eof(); rs.moveNext()) {
        written[k].emplace_back();
        for (int i = 0; i < rs.fieldCount(); ++i) written[k].back().push_back(rs.field(i));
      }
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[0].size(), 3u);
  }
}

TEST(DatabaseRun, ModelWarningsGoToTheRunLogUnderTheAnimalRecord) {
  DatabaseRunHarness h;
  h.model.Warning = ". RE cannot be computed with negative ADG: RE set to zero";
  ASSERT_TRUE(h.Run());
  const std::string entry = "\r\n. RE cannot be computed with negative ADG: RE set to zero\r\n";
  EXPECT_EQ(h.runLog, "Animal:  1" + entry + "Animal:  2" + entry + "Animal:  4" + entry + "Animal:  5" + entry +
                          "Animal:  6" + entry +
                          "1 animal reached the end point \"low Choice\" on no day of its feeding and has no record: "
                          "N-2.\r\n");
  EXPECT_EQ(h.shownLogs, std::vector<std::string>{h.runLog});
}

TEST(DatabaseRun, NullAdjustedFinalWeightsGiveOneNoticeAndSkipOnlyThoseAnimals) {
  DatabaseRunHarness h;
  h.open().execute("UPDATE Animal SET FinalBW = NULL WHERE AnimalRecord IN (1, 3)");
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.prompts.messages().size(), 1u);
  // N-4 follows the two skipped animals in its pen and is still calculated.
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 4"), 1);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord IN (1, 3)"), 0);
}

TEST(DatabaseRun, DatabaseWithoutAnimalsStillEndsWithTheAllocation) {
  DatabaseRunHarness h;
  h.open().execute("DELETE FROM Animal");
  ASSERT_TRUE(h.Run());
  EXPECT_TRUE(h.model.Calls.empty());
  EXPECT_EQ(h.allocations, 1);
  EXPECT_EQ(h.needsCleared, 1);
}

TEST(DatabaseRun, ElapsedTimeWhenAsked) {
  DatabaseRunHarness h;
  h.in.Check15[4] = 1;
  ASSERT_TRUE(h.Run());
  const QString last = h.prompts.messages().back();
  EXPECT_TRUE(last.startsWith("Time elapsed: ")) << last.toStdString();
  EXPECT_EQ(h.prompts.last().message.icon, ui::Icon::None);
}

TEST(DatabaseRun, EachDiscountBoxSwitchesItsOwnDiscount) {
  const struct {
    int check3, check4;
  } cases[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.in.Check3 = c.check3;
    h.in.Check4 = c.check4;
    // Every carcass is below the minimum weight and every yield grade above the maximum.
    h.in.Cells[3] = "1000";
    h.in.Cells[4] = "2000";
    h.in.Cells[55] = "-10";
    h.in.Cells[56] = "-20";
    h.in.Cells[34] = "10";
    ASSERT_TRUE(h.Run());
    const double carcass = h.value("SELECT CarcassDisc FROM Projection WHERE AnimalRecord = 1").toDouble();
    const double yieldGrade = h.value("SELECT YGDisc FROM Projection WHERE AnimalRecord = 1").toDouble();
    EXPECT_EQ(carcass != 0, c.check3 == 1) << c.check3 << c.check4;
    EXPECT_EQ(yieldGrade != 0, c.check4 == 1) << c.check3 << c.check4;
  }
}

TEST(DatabaseRun, FlaggedAnimalGetsItsEconomicsTable) {
  DatabaseRunHarness h;
  h.open().execute("UPDATE Animal SET Flag1 = 1 WHERE AnimalRecord = 1");
  h.in.Check3 = 0;
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.economicsTables.size(), 1u);
  EXPECT_EQ(h.economicsTables[0].animalID, "N-1");
  EXPECT_EQ(h.economicsTables[0].days, 500);
  // The table shows both discounts whatever the boxes say.
  EXPECT_TRUE(h.economicsTables[0].carcassFlag);
  EXPECT_TRUE(h.economicsTables[0].ygFlag);
}

}  // namespace
}  // namespace ruvx
