// Every figure a database run and its feed allocation leave in the database, bit for bit, as
// testdata/StoredFigures.txt recorded them: the sample feedlot run with the program's growth
// model in each mode and with the options that change what is stored. Each table is kept as a
// count and a digest of its rows in storage order (numbers written exactly, as hexadecimal
// floating point); the run's log, the allocation's log, the questions asked and the daily
// economics tables shown are one more digest. A run that stores one bit differently fails here.
//
// RUVX_STORED_FIGURES_DUMP=<folder> writes each case's rows as text into that folder, for a
// comparison with the rows of an earlier build; RUVX_STORED_FIGURES_WRITE=1 records the present
// figures as the expected ones.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/allocation/FeedAllocation.h"
#include "app/growing/EnvironmentFile.h"
#include "app/shell/Helpers.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

constexpr char kSample[] = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";
constexpr char kExpected[] = RUVX_SOURCE_DIR "/app/simulation/database/testdata/StoredFigures.txt";

std::string Exact(const rt::Variant& v) {
  if (v.isEmpty()) return "NULL";
  if (v.isNumber()) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v.toDouble());
    return text;
  }
  return "'" + v.toText() + "'";
}

std::string Exact(double x) { return Exact(rt::Variant(x)); }

uint64_t Digest(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t x) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(x));
  return text;
}

struct Case {
  const char* name;
  std::function<void(DatabaseRunInputs&)> options;
  std::function<void(db::Database&)> data = {};
};

// What one case left: the lines of the expectation file, and the rows written out in full.
struct Outcome {
  std::vector<std::string> lines;
  std::string dump;
};

Outcome RunCase(const Case& c) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
  std::filesystem::copy_file(kSample, path);
  if (c.data) {
    db::Database d = db::Database::Open(path);
    c.data(d);
  }
  ui::QtTestApp();
  ui::PromptScript prompts;
  DatabaseRunInputs in = DesignInputs(path);
  in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits;
  c.options(in);

  std::string shown;  // the log window, the allocation's log, the economics tables
  DatabaseRunWindow window;
  window.ShowRunLog = [&](const std::string& text) { shown += "log " + text + "\n"; };
  window.ShowEconomics = [&](const std::string& id, int32_t days, const EconomicsArguments& a,
                             const EconomicsResults& out) {
    shown += "table " + id + " " + std::to_string(days) + " " + Exact(a.PurchasePrice) + " " + Exact(a.SalePrice) +
             " " + Exact(out.PurchaseCost) + " " + std::to_string(out.BreakEvenDay) + "\n";
    for (const rt::DoubleArray* series :
         {&out.CumulativeDMI, &out.CumulativeFeedCost, &out.Gain, &out.FeedEfficiency, &out.CarcassFeedEfficiency,
          &out.ADG, &out.CarcassADG, &out.DeadFeedCost, &out.Yardage, &out.CattleInterest, &out.FeedInterest,
          &out.DeathLossCost, &out.CarcassWeightDiscount, &out.YGDiscount, &out.TotalCost, &out.GrossSaleValue,
          &out.NetReturn}) {
      for (double x : series->elements()) shown += Exact(x) + " ";
      shown += "\n";
    }
  };
  window.UpdateDataResult = [&](std::vector<std::string>& told) {
    AllocationOptions options;
    options.gainProjection = in.Option1 == 0;
    options.feedInterestRate = ToDouble(in.Cell(26));
    AllocationHooks hooks;
    hooks.appendLog = [&](const std::string& text) { shown += "allocation " + text; };
    hooks.tell = [&](const std::string& line) { told.push_back(line); };
    AllocateFeed(path, options, hooks);
  };
  DatabaseSimulation run(in, window, SimulationContext);
  shown += run.Run() ? "completed\n" : "ended\n";
  for (const QString& message : prompts.messages()) shown += "asked " + message.toStdString() + "\n";
  shown += "runs " + std::to_string(run.ModelRuns) + " periods " + std::to_string(run.PeriodsCalculated) + "\n";

  Outcome outcome;
  outcome.dump = shown;
  db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
  for (const std::string& table : d.tableNames()) {
    std::string rows;
    long count = 0;
    for (db::RecordSet rs = d.openRecordSet("SELECT * FROM [" + table + "] ORDER BY rowid"); !rs.eof(); rs.moveNext()) {
      for (int i = 0; i < rs.fieldCount(); ++i) rows += (i ? "|" : "") + Exact(rs.field(i));
      rows += "\n";
      ++count;
    }
    outcome.lines.push_back(std::string(c.name) + " " + table + " " + std::to_string(count) + " " + Hex(Digest(rows)));
    outcome.dump += "== " + table + "\n" + rows;
  }
  outcome.lines.push_back(std::string(c.name) + " shown " + Hex(Digest(shown)));
  return outcome;
}

const Case kCases[] = {
    {"WholeFeeding", [](DatabaseRunInputs&) {}},
    // A pen number held by two pen records: refused in words before anything is written.
    {"PeriodByPeriodTwinPen", [](DatabaseRunInputs& in) { in.Check8 = 0; },
     [](db::Database& d) { d.execute("INSERT INTO Pen (PenID, PenName, OwnerRecord) VALUES (102, 'Twin', 1)"); }},
    {"FeedRequirementTwinPen",
     [](DatabaseRunInputs& in) {
       in.Option1 = 1;
       in.Option2 = 0;
     },
     [](db::Database& d) { d.execute("INSERT INTO Pen (PenID, PenName, OwnerRecord) VALUES (201, 'Twin', 1)"); }},
    // The maturity degrees, the yield grade's confidence, efficiency as gain per feed, the
    // dressing of Select, the record on the yield grade's day, flagged animals' tables.
    {"WholeFeedingMaturity",
     [](DatabaseRunInputs& in) {
       in.Check18 = 1;
       in.Check6[1] = 1;
       in.Check11 = 1;
       in.Check20 = 1;
       in.Option8 = 0;
       in.Option11 = 2;
       in.Check3 = 0;
     },
     [](db::Database& d) { d.execute("UPDATE Animal SET Flag1 = 1 WHERE AnimalRecord IN (1, 23)"); }},
    {"PeriodByPeriod",
     [](DatabaseRunInputs& in) {
       in.Check8 = 0;
       in.Check22 = 1;
       in.Check24 = 1;
       in.Check18 = 1;
       in.Option11 = 3;
     }},
    // The monthly environment of the sample document, and the English units of the window.
    {"PeriodByPeriodEnvironment",
     [](DatabaseRunInputs& in) {
       in.Check8 = 0;
       in.Check9 = in.Check10 = in.Check13 = 1;
       in.Cells[21] = RUVX_SOURCE_DIR "/data/samples/Sample.Dat";
       std::string error;
       bool metric = true;
       ReadEnvironmentFile(in.Cells[21], metric, error, in.Environment);
       in.EnvironmentMetric = metric;
       in.MetricUnits = false;
     }},
    {"FeedRequirementMeanWeight",
     [](DatabaseRunInputs& in) {
       in.Option1 = 1;
       in.Option2 = 0;
       in.Check19 = 1;
     }},
    {"FeedRequirementConverging",
     [](DatabaseRunInputs& in) {
       in.Option1 = 1;
       in.Option2 = 1;
       in.Option3 = 0;
       in.Check18 = 1;
     },
     [](db::Database& d) { d.execute("UPDATE Animal SET Flag1 = 1 WHERE AnimalRecord = 24"); }},
    {"FeedRequirementSecant",
     [](DatabaseRunInputs& in) {
       in.Option1 = 1;
       in.Option2 = 1;
       in.Option3 = 4;
       in.Text1 = "0.001";
       in.Check33 = 1;
     }},
    // Searches that give up (the log's lines; each such period is computed by mean body weight,
    // and the notice at the end names it), and weighings the run passes over (which the
    // allocation passes over too, having no results).
    {"FeedRequirementFewSteps",
     [](DatabaseRunInputs& in) {
       in.Option1 = 1;
       in.Option2 = 1;
       in.Option3 = 4;
       in.Text1 = "0.00001";
       in.Text2 = "1";
     },
     [](db::Database& d) {
       d.execute("UPDATE Animal SET iDate = 45372 WHERE AnimalRecord = 5");
       d.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (5, 45370, 350, 0, 1)");
       d.execute("UPDATE Animal SET iDate = 45360 WHERE AnimalRecord = 6");
       d.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (6, 45360, 260, 0, 1)");
     }},
};

TEST(StoredFigures, EveryModeStoresTheRecordedFigures) {
  std::vector<std::string> lines;
  const char* dumpFolder = std::getenv("RUVX_STORED_FIGURES_DUMP");
  for (const Case& c : kCases) {
    Outcome outcome = RunCase(c);
    lines.insert(lines.end(), outcome.lines.begin(), outcome.lines.end());
    if (dumpFolder) std::ofstream(std::string(dumpFolder) + "/" + c.name + ".txt") << outcome.dump;
  }
  if (std::getenv("RUVX_STORED_FIGURES_WRITE")) {
    std::ofstream file(kExpected);
    for (const std::string& line : lines) file << line << "\n";
    GTEST_SKIP() << "recorded " << kExpected;
  }
  std::vector<std::string> expected;
  std::ifstream file(kExpected);
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) expected.push_back(line);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
}

}  // namespace
}  // namespace ruvx
