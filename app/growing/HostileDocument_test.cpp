// The sample document naming a copy of the sample feedlot that someone made hostile, used as a
// user uses it: opened, calculated in each mode, its results refreshed and its AFSBW computed.
// Each step that reaches what the copy holds ends refused in words or cancelled, and every step
// leaves the user's rows whole: what a step on the clean sample leaves as it was stays as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestSamples.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/TestMemoryBound.h"
#include "app/shell/TestStatusUser.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/db/TestEngineScript.h"
#include "platform/runtime/Text.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

enum class Step { Open, CalculateWholeFeeding, CalculatePeriods, CalculateRequirement, Results, ComputeAFSBW };
constexpr Step kSteps[] = {Step::Open,                 Step::CalculateWholeFeeding, Step::CalculatePeriods,
                           Step::CalculateRequirement, Step::Results,               Step::ComputeAFSBW};

const char* NameOf(Step step) {
  switch (step) {
    case Step::Open: return "document open";
    case Step::CalculateWholeFeeding: return "Calculate, whole feeding";
    case Step::CalculatePeriods: return "Calculate, period by period";
    case Step::CalculateRequirement: return "Calculate, feed requirement";
    case Step::Results: return "Results";
    case Step::ComputeAFSBW: return "AFSBW Compute";
  }
  return "";
}


constexpr char kCancelled[] = "The database statement was cancelled";
constexpr char kEndless[] = "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c)";
constexpr char kSelectPen[] = "SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal) ORDER BY PenID";

// Who stops what runs long: a script that cancels a statement once it has kept the engine busy
// for long, or the user in the status window, who presses "Cancel" while a pen is in hand, or
// puts the window out of sight first (as "Hide" beside "Cancel" did) and then presses it.
enum class Canceller { Script, UserBetweenPens, UserAfterHiding };

struct Attack {
  const char* name;
  std::vector<std::string> statements;                       // made by another program
  std::vector<std::pair<const char*, std::string>> queries;  // stored queries it changed
  std::vector<Step> reached;  // the steps that run what it changed
  const char* said;           // in a message of each step reached or in the calculation log, in any case
  bool apart = false;         // run in a child process, which a fault of the engine would kill
  const char* animalConstraint = nullptr;  // Animal made anew with it, before the statements
  Canceller canceller = Canceller::Script;
  bool inMessage = false;  // `said` in a message, not only in the calculation log
  // Run with the memory the process may take bounded: a reader that holds rows beyond the bound
  // must say so, not end the program.
  bool boundedMemory = false;
  // Statements that set the stage (weights computed before, records a run wrote), made on the
  // copy before the attack's own, and on the copy the answers of `sameAsClean` are taken from.
  std::vector<std::string> planted = {};
  // Queries whose answers after each step are those after the same step on a copy holding only
  // what was planted: the program's writes went through as they would there.
  std::vector<std::string> sameAsClean = {};
  // The steps after which the user's tables are exactly as they were before.
  std::vector<Step> unchanged = {};
};

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

// The user's tables as they stand in the file: by table, the column names and each row's
// values by its rowid. A view someone put in the place of a table is no table of rows.
struct TableRows {
  std::vector<std::string> columns;
  std::map<int64_t, std::vector<std::string>> rows;
};
using Snapshot = std::map<std::string, TableRows>;

// Read with the engine alone: the rows stand as they are also in a file the program refuses.
Snapshot Take(const std::string& path) {
  sqlite3* raw = nullptr;
  Snapshot snapshot;
  if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    ADD_FAILURE() << "cannot read " << path;
    return snapshot;
  }
  for (const char* table : {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling"}) {
    // Only a table of that name: a view someone put in its place holds no rows of its own.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    const bool isTable = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    statement = nullptr;
    if (!isTable) continue;
    const std::string sql = std::string("SELECT rowid, * FROM main.") + table;
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      continue;
    }
    TableRows& t = snapshot[table];
    for (int i = 1; i < sqlite3_column_count(statement); ++i) t.columns.push_back(sqlite3_column_name(statement, i));
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> values;
      for (int i = 1; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        values.push_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, i))) : "<Null>");
      }
      t.rows[sqlite3_column_int64(statement, 0)] = std::move(values);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(raw);
  return snapshot;
}

// The answers of `queries` on the file, read with the engine alone, one line each.
std::string Answers(const std::string& path, const std::vector<std::string>& queries) {
  sqlite3* raw = nullptr;
  std::string answers;
  sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  for (const std::string& query : queries) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      answers += query + ": " + sqlite3_errmsg(raw) + "\n";
      continue;
    }
    for (int rc; (rc = sqlite3_step(statement)) == SQLITE_ROW;) {
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        answers += (i ? " " : "") + std::string(text ? text : "<Null>");
      }
      answers += "\n";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(raw);
  return answers;
}

std::set<int64_t> Keys(const TableRows& t) {
  std::set<int64_t> keys;
  for (const auto& [key, values] : t.rows) keys.insert(key);
  return keys;
}

const std::string* ValueOf(const TableRows& t, int64_t key, const std::string& column) {
  const auto row = t.rows.find(key);
  if (row == t.rows.end()) return nullptr;
  for (size_t i = 0; i < t.columns.size(); ++i)
    if (t.columns[i] == column) return &row->second[i];
  return nullptr;
}

// The columns of `table` that the clean step wrote in some row.
std::set<std::string> Written(const Snapshot& cleanBefore, const Snapshot& cleanAfter, const std::string& table) {
  std::set<std::string> written;
  const auto before = cleanBefore.find(table), after = cleanAfter.find(table);
  if (before == cleanBefore.end() || after == cleanAfter.end()) return written;
  for (const std::string& column : after->second.columns)
    for (const auto& [key, values] : after->second.rows) {
      const std::string *was = ValueOf(before->second, key, column), *is = ValueOf(after->second, key, column);
      if (!was || !is || *was != *is) written.insert(column);
    }
  return written;
}

// What is not whole of the user's rows after the hostile step, a line each: they must be the
// same rows as before (or as the clean step leaves, where it adds or removes rows), and every
// value the clean step does not write must be as it was.
std::string Faults(const Snapshot& before, const Snapshot& after, const Snapshot& cleanBefore,
                   const Snapshot& cleanAfter) {
  std::ostringstream faults;
  for (const auto& [table, was] : before) {
    const auto found = after.find(table);
    if (found == after.end()) {
      faults << "the table " << table << " is gone\n";
      continue;
    }
    const TableRows& is = found->second;
    const bool cleanChangesRows = cleanBefore.count(table) && cleanAfter.count(table) &&
                                  Keys(cleanBefore.at(table)) != Keys(cleanAfter.at(table));
    if (Keys(is) != Keys(was) && !(cleanChangesRows && Keys(is) == Keys(cleanAfter.at(table))))
      faults << table << " holds " << is.rows.size() << " rows of " << was.rows.size() << ", or others\n";
    const std::set<std::string> written = Written(cleanBefore, cleanAfter, table);
    for (const auto& [key, values] : is.rows)
      for (const std::string& column : is.columns) {
        if (written.count(column)) continue;
        const std::string *then = ValueOf(was, key, column), *now = ValueOf(is, key, column);
        if (then && now && *then != *now)
          faults << table << "." << column << " of row " << key << ": " << *now << ", was " << *then << "\n";
      }
  }
  return faults.str();
}

// Animal made anew with the clause `clause` among its constraints, its rows kept.
std::vector<std::string> RebuildAnimalWith(const std::string& path, const std::string& clause) {
  std::string sql = db::Database::Open(path, db::Database::Mode::ReadOnly)
                        .openRecordSet("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'Animal'")
                        .field(0)
                        .toText();
  sql.insert(sql.rfind(')'), "\n  , " + clause + "\n");
  sql.replace(sql.find("Animal"), 6, "AnimalRebuilt");
  return {sql, "INSERT INTO AnimalRebuilt SELECT * FROM Animal", "DROP TABLE Animal",
          "ALTER TABLE AnimalRebuilt RENAME TO Animal"};
}

// The copy made hostile as a program other than this one would make it: `statements` run, and
// its stored queries given the texts of `queries`, in one transaction.
std::string MakeWithTheEngine(const std::string& path, const std::vector<std::string>& statements,
                              const std::vector<std::pair<const char*, std::string>>& queries) {
  auto quoted = [](const std::string& text) {
    std::string q = "'";
    for (const char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
  };
  std::string script = "BEGIN;\n";
  for (const std::string& statement : statements) script += statement + ";\n";
  for (const auto& [name, text] : queries)
    script += "UPDATE StoredQueries SET SQL = " + quoted(text) + " WHERE Name = " + quoted(name) + ";\n";
  return db::RunWithTheEngine(path, script + "COMMIT;");
}

class HostileDocument : public ::testing::TestWithParam<Attack> {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  }
  void TearDown() override {
    SetSettingsFolder("");
    PendingFilePath.clear();
  }

  // The step on the document of `samples`: what the user was told, the messages and what the
  // calculation log gained, one a line; the messages alone also to `messages`.
  std::string Run(Step step, const TestSamples& samples, std::string* messages = nullptr) {
    std::string told;
    auto tell = [&told, messages](const ui::PromptScript& script) {
      for (const QString& m : script.messages()) {
        told += m.toStdString() + "\n";
        if (messages) *messages += m.toStdString() + "\n";
      }
    };
    frmGrow* w = nullptr;
    {
      ui::PromptScript script;
      w = new frmGrow(main_, samples.document());
      if (step == Step::Open) tell(script);
    }
    const std::string logBefore = step == Step::Open ? "" : w->CalculationLog().Text().toStdString();
    ui::PromptScript script;
    switch (step) {
      case Step::Open: break;
      case Step::CalculateWholeFeeding:
      case Step::CalculatePeriods:
      case Step::CalculateRequirement:
        w->Option1[step == Step::CalculateRequirement ? 1 : 0]->setChecked(true);
        w->Check8->setChecked(step != Step::CalculatePeriods);
        w->Command5->click();
        break;
      case Step::Results:
        w->NeedsCalculation = false;  // calculated before
        w->Command10->click();
        break;
      case Step::ComputeAFSBW:
        // In the order that runs the most queries: the user's weights, carcass traits, hip height.
        w->Check29->setChecked(true);
        w->Command21->click();
        break;
    }
    tell(script);
    const std::string log = w->CalculationLog().Text().toStdString();
    told += log.substr(std::min(log.size(), logBefore.size()));
    delete w;
    return told;
  }

  // The user's tables before and after the step on the clean sample, made once for each step.
  const std::pair<Snapshot, Snapshot>& Clean(Step step) {
    static std::map<Step, std::pair<Snapshot, Snapshot>> clean;
    auto it = clean.find(step);
    if (it != clean.end()) return it->second;
    TestSamples samples;
    const std::string path = samples.filePath("SampleFeedlot.mdb").toStdString();
    Snapshot before = Take(path);
    test::ScriptedCancel cancel;
    Run(step, samples);
    EXPECT_EQ(cancel.cancels, 0) << "the clean " << NameOf(step);
    return clean.emplace(step, std::make_pair(std::move(before), Take(path))).first->second;
  }

  // The answers of `attack.sameAsClean` after the step on a copy holding only what the attack
  // planted.
  std::string CleanAnswers(Step step, const Attack& attack) {
    TestSamples samples;
    const std::string path = samples.filePath("SampleFeedlot.mdb").toStdString();
    EXPECT_EQ(MakeWithTheEngine(path, attack.planted, {}), "");
    test::ScriptedCancel cancel;
    Run(step, samples);
    return Answers(path, attack.sameAsClean);
  }

  void Try(const Attack& attack) {
    for (Step step : kSteps) {
      const std::string what = std::string(attack.name) + ", " + NameOf(step);
      const auto& [cleanBefore, cleanAfter] = Clean(step);
      const std::string cleanAnswers = attack.sameAsClean.empty() ? "" : CleanAnswers(step, attack);
      TestSamples samples;
      const std::string path = samples.filePath("SampleFeedlot.mdb").toStdString();
      {
        std::vector<std::string> statements;
        if (attack.animalConstraint) statements = RebuildAnimalWith(path, attack.animalConstraint);
        statements.insert(statements.end(), attack.planted.begin(), attack.planted.end());
        statements.insert(statements.end(), attack.statements.begin(), attack.statements.end());
        ASSERT_EQ(MakeWithTheEngine(path, statements, attack.queries), "") << what;
      }
      const bool mustStay = std::find(attack.unchanged.begin(), attack.unchanged.end(), step) != attack.unchanged.end();
      const bool reached = std::find(attack.reached.begin(), attack.reached.end(), step) != attack.reached.end();
      // What the step did not do as it should, a line each.
      auto attempt = [&] {
        const Snapshot before = Take(path);
        std::optional<test::ScriptedCancel> cancel;
        std::optional<LongStatementWatch> watch;
        if (attack.canceller == Canceller::UserAfterHiding) watch.emplace();
        else cancel.emplace();
        std::optional<test::StatusWindowUser> user;
        if (attack.canceller != Canceller::Script) {
          user.emplace();
          user->hidesFirst = attack.canceller == Canceller::UserAfterHiding;
          // Between pens: while the run or the allocation shows that it is at a pen, however soon.
          if (attack.canceller == Canceller::UserBetweenPens)
            user->pressesWhen = [](const frmStatus& status) {
              return status.TextInfo->text().startsWith("Pen:") || status.TextInfo->text() == "Formatting...";
            };
        }
        struct OfferedAt {
          explicit OfferedAt(double seconds) : kept(CancellableOperation::offerAfterSeconds) {
            CancellableOperation::offerAfterSeconds = seconds;
          }
          ~OfferedAt() { CancellableOperation::offerAfterSeconds = kept; }
          double kept;
        } offeredAt(attack.canceller == Canceller::UserBetweenPens ? 0 : CancellableOperation::offerAfterSeconds);
        std::string messages;
        const std::string told = Run(step, samples, &messages);
        std::string wrong;
        const std::string& heard = attack.inMessage ? messages : told;
        if (reached && rt::LowerCase(heard).find(rt::LowerCase(attack.said)) == std::string::npos)
          wrong += "not told \"" + std::string(attack.said) + "\", but:\n" + told;
        if (reached && attack.said == std::string(kCancelled) && cancel && cancel->cancels == 0)
          wrong += "nothing cancelled\n";
        if (user) {
          if (reached && user->presses == 0) wrong += "Cancel was never pressed\n";
          if (user->clicksLost) wrong += "a click on Cancel did not reach it\n";
          if (user->hideBesideCancel) wrong += "Hide stood beside Cancel\n";
          if (user->stayedHidden) wrong += "the hidden window did not show again\n";
        }
        if (frmStatus::IsLoaded()) wrong += "the status window stayed\n";
        const Snapshot after = Take(path);
        // A message that says the database is as it was (AFSBW Compute's, the allocation's) is true.
        const bool saidAsItWas = (step == Step::ComputeAFSBW || step == Step::Results) &&
                                 messages.find("the database is as it was before it") != std::string::npos;
        if (mustStay || saidAsItWas) wrong += Faults(before, after, before, before);
        if (!attack.sameAsClean.empty()) {
          const std::string answers = Answers(path, attack.sameAsClean);
          if (answers != cleanAnswers) wrong += "answers " + answers + "where the clean step gives " + cleanAnswers;
        }
        return wrong + Faults(before, after, cleanBefore, cleanAfter);
      };
      if (attack.boundedMemory) {
        if (test::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes more memory than the bound";
        // In this process: a child made by fork may not paint (the painter's threads stay behind).
        std::optional<test::MemoryBound> bound(std::in_place);
        const std::string wrong = attempt();
        bound.reset();
        EXPECT_EQ(wrong, "") << what;
      } else if (attack.apart) {
        // The child ends with 0 only when the step did all it should.
        EXPECT_EXIT(
            {
              const std::string wrong = attempt();
              std::fputs(wrong.c_str(), stderr);
              std::_Exit(wrong.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << what;
      } else {
        EXPECT_EQ(attempt(), "") << what;
      }
    }
  }

  TestHome home_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  frmRUVX main_;
};

constexpr Step kCalculate[] = {Step::CalculateWholeFeeding, Step::CalculatePeriods, Step::CalculateRequirement};

std::vector<Step> With(std::initializer_list<Step> steps, bool calculate = false) {
  std::vector<Step> all(steps);
  if (calculate) all.insert(all.end(), std::begin(kCalculate), std::end(kCalculate));
  return all;
}

std::string EndlessSelectPen() {
  std::string text = kSelectPen;
  return text.insert(text.find(" ORDER BY"), std::string(" AND ") + kEndless + " > 0");
}

const std::vector<Attack>& Attacks() {
  static const std::vector<Attack> attacks = {
      {"endless SelectPen",
       {},
       {{"SelectPen", EndlessSelectPen()}},
       With({Step::Open, Step::Results}, true),
       kCancelled},
      {"endless marbling scores",
       {},
       {{"ComputeMarblingScores", std::string("UPDATE Animal SET MrbScore = ") + kEndless}},
       With({Step::ComputeAFSBW}, true),
       kCancelled},
      {"endless result views",
       {"UPDATE StoredQueries SET SQL = 'SELECT Max(x) AS AnimalID FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
        "SELECT x+1 FROM c) SELECT x FROM c)' WHERE Name LIKE 'Result%'"},
       {},
       With({Step::Open, Step::Results}, true),
       "was not shown.\n\nThe database statement was cancelled"},
      {"recursive view in place of Pen",
       {"ALTER TABLE Pen RENAME TO PenKept",
        "CREATE VIEW Pen AS WITH RECURSIVE r(PenRecord, PenID, PenName, OwnerRecord, Capacity) AS (SELECT PenRecord, "
        "PenID, PenName, OwnerRecord, Capacity FROM PenKept UNION ALL SELECT * FROM r) SELECT * FROM r"},
       {},
       With({Step::Open, Step::Results}, true),
       kCancelled},
      {"SelectPen deletes the animals",
       {},
       {{"SelectPen", "DELETE FROM Animal RETURNING PenID"}},
       With({Step::Open, Step::Results}, true),
       "The query SelectPen would change the database where the program only reads it"},
      // The file's own triggers and foreign key actions do not run: no step needs to say anything.
      {"trigger on Diet",
       {"CREATE TRIGGER EmptyAnimals AFTER UPDATE ON Diet BEGIN DELETE FROM Animal; END"},
       {},
       {},
       ""},
      {"trigger on Projection",
       {"CREATE TRIGGER EmptyAnimals AFTER INSERT ON Projection BEGIN DELETE FROM Animal; END"},
       {},
       {},
       ""},
      {"cascading foreign key",
       {"CREATE TABLE ResultTemp (RecordID INTEGER PRIMARY KEY)", "INSERT INTO ResultTemp VALUES (1)",
        "ALTER TABLE Animal ADD COLUMN RecordID INTEGER REFERENCES ResultTemp (RecordID) ON DELETE CASCADE",
        "UPDATE Animal SET RecordID = 1"},
       {},
       {},
       ""},
      {"UpdateFeedFed deletes the animals",
       {},
       {{"UpdateFeedFed", "DELETE FROM Animal"}},
       {Step::CalculateRequirement},
       "The stored query UpdateFeedFed would delete rows of Animal, which the program's query of that name does not "
       "do; it was not run."},
      {"ComputeDietCost1 drops the weighings",
       {},
       {{"ComputeDietCost1", "DROP TABLE Period"}},
       With({}, true),
       "The stored query ComputeDietCost1 would drop the table Period, which the program's query of that name does not "
       "do; it was not run."},
      {"UpdateAFSBWUserShrunk deletes the pens",
       {},
       {{"UpdateAFSBWUserShrunk", "DELETE FROM Pen"}},
       {Step::ComputeAFSBW},
       "The stored query UpdateAFSBWUserShrunk would delete rows of Pen, which the program's query of that name does "
       "not do; it was not run."},
      {"a temporary trigger that empties the animals",
       {},
       {{"ComputeDietCost1", "CREATE TEMP TRIGGER EmptyAnimals AFTER UPDATE ON Diet BEGIN DELETE FROM Animal; END"}},
       With({}, true),
       "EmptyAnimals"},
  };
  return attacks;
}

// Operations of many short statements, a statement the user cancels after hiding the status
// window, a refusal the user must be told of, and a reader of rows beyond the memory there is.
const std::vector<Attack>& AttacksWithinReach() {
  static const std::vector<Attack> attacks = {
      {.name = "3000 pen rows, the user cancels between pens",
       .queries = {{"SelectPen",
                    "SELECT Pen.* FROM Pen, (WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < "
                    "1000) SELECT i FROM k) AS kk WHERE PenID IN (SELECT PenID FROM Animal) ORDER BY PenID"}},
       .reached = With({Step::Open, Step::Results}, true),
       .said = "was cancelled",
       .canceller = Canceller::UserBetweenPens},
      {.name = "endless SelectPen, the user hides the status window and cancels",
       .queries = {{"SelectPen", EndlessSelectPen()}},
       .reached = With({Step::Open, Step::Results}, true),
       .said = kCancelled,
       .canceller = Canceller::UserAfterHiding},
      {.name = "DeletepADG deletes the animals",
       .queries = {{"DeletepADG", "DELETE FROM Animal"}},
       .reached = With({Step::ComputeAFSBW}, true),
       .said = "The stored query DeletepADG would delete rows of Animal, which the program's query of that name does "
               "not do; it was not run.",
       .inMessage = true},
      {.name = "a result view of gigabytes",
       .queries = {{"ResultProjection_Individual",
                    "WITH RECURSIVE r(s, n) AS (SELECT 'a', 0 UNION ALL SELECT s || s, n + 1 FROM r WHERE n < 23), "
                    "k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) SELECT i AS RecordID, (SELECT s "
                    "FROM r WHERE n = 23) AS AnimalID FROM k"}},
       .reached = {Step::Open, Step::Results, Step::CalculateWholeFeeding, Step::CalculatePeriods},
       .said = "was not shown",
       .boundedMemory = true},
  };
  return attacks;
}

// Writes that only the engine's own account of each changed row can tell apart from the
// program's, and files whose statements would take their time inside one step of the engine or
// while they are prepared, where no watch hears of them: refused in words naming the query, the
// function or the bound the file passes.
const std::vector<Attack>& AttacksOnTheEngine() {
  static const std::vector<Attack> attacks = [] {
    std::vector<Attack> a;
    // Matched by recursion, a pattern over this table's text overflowed the stack at the open.
    a.push_back({"a table whose text is mostly blanks",
                 {"CREATE TABLE Note (a TEXT DEFAULT 'ON" + std::string(200000, ' ') + "')"},
                 {},
                 With({Step::Open, Step::Results}, true),
                 "the table Note, whose statement is longer than 32 KB",
                 true});
    a.push_back({"a unique clause that replaces, written with a comment",
                 {},
                 {},
                 With({Step::ComputeAFSBW}, true),
                 "ComputeMarblingScores",
                 false,
                 "UNIQUE (MrbScore) ON/**/CONFLICT REPLACE"});
    a.push_back({"UPDATE OR REPLACE through a unique index",
                 {"CREATE UNIQUE INDEX uxid ON Animal (AnimalID)"},
                 {{"DeletepADG", "UPDATE OR REPLACE Animal SET AnimalID = 1"}},
                 With({Step::ComputeAFSBW}, true),
                 "DeletepADG"});
    a.push_back({"a unique index made by a query, then UPDATE OR REPLACE",
                 {},
                 {{"ComputeDietCost1", "CREATE UNIQUE INDEX ux2 ON Diet (FeedFed)"},
                  {"UpdateFeedFed", "UPDATE OR REPLACE Diet SET FeedFed = 7"}},
                 {Step::CalculateRequirement},
                 "UpdateFeedFed"});
    const std::string ones = "(WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000) ";
    a.push_back({"Trim of one long text by another",
                 {"CREATE TABLE Long (a TEXT, b TEXT)",
                  "INSERT INTO Long SELECT (SELECT group_concat('x', '') FROM " + ones + "SELECT n FROM c)), " +
                      "(SELECT group_concat(iif(n < 1000000, 'y', 'x'), '') FROM " + ones + "SELECT n FROM c))"},
                 {{"SelectPen", std::string(kSelectPen).insert(std::string(kSelectPen).find(" ORDER BY"),
                                                               " AND (SELECT Trim(a, b) FROM Long) IS NOT NULL")}},
                 With({Step::Open, Step::Results}, true),
                 "Trim"});
    // So many views that the file is refused for their number, and fewer, each on the one before,
    // so deep that it is refused for their depth.
    for (const int count : {3000, 100}) {
      std::vector<std::string> views = {"CREATE VIEW v0 AS SELECT * FROM Pen"};
      for (int i = 1; i < count; ++i)
        views.push_back("CREATE VIEW v" + std::to_string(i) + " AS SELECT * FROM v" + std::to_string(i - 1));
      const std::string last = "v" + std::to_string(count - 1);
      a.push_back({count == 3000 ? "3000 views each on the one before" : "100 views each on the one before",
                   views,
                   {{"SelectPen", "SELECT * FROM " + last + " WHERE PenID IN (SELECT PenID FROM Animal) ORDER BY PenID"}},
                   With({Step::Open, Step::Results}, true),
                   count == 3000 ? "more than 2000 tables, views, indexes and triggers" : "views more than 32 deep"});
    }
    return a;
  }();
  return attacks;
}

// A query of the template's kind and table that changes other columns, a query that would end
// the program's transaction, one call of a permitted function over long values, and a date
// beyond the calendar: each refused or asked about in words, naming what it is.
const std::vector<Attack>& AttacksOfTheThirdKind() {
  static const std::vector<Attack> attacks = [] {
    std::vector<Attack> a;
    a.push_back({.name = "DeletepADG empties other columns of Animal",
                 .queries = {{"DeletepADG", "UPDATE Animal SET Sex = NULL, HCW = NULL, iBW = NULL"}},
                 .reached = With({Step::ComputeAFSBW}, true),
                 .said = "The query DeletepADG would change the columns Sex, HCW and iBW of Animal",
                 .inMessage = true});
    a.push_back({.name = "a stored query commits the program's transaction",
                 .queries = {{"UpdateAFSBWUserShrunk", "COMMIT"}},
                 .reached = {Step::ComputeAFSBW},
                 .said = "The query UpdateAFSBWUserShrunk would commit a transaction",
                 .inMessage = true});
    a.push_back({.name = "one LIKE of an 8 MB text by an 8 KB pattern",
                 .statements = {"CREATE TABLE Long AS SELECT replace(hex(zeroblob(4000000)), '0', 'a') AS a, "
                                "replace(hex(zeroblob(4000)), '0', 'a') AS b"},
                 .queries = {{"SelectPen", std::string(kSelectPen).insert(
                                               std::string(kSelectPen).find(" ORDER BY"),
                                               " AND NOT ((SELECT a FROM Long) LIKE '%' || (SELECT b FROM Long) || 'b')")}},
                 .reached = With({Step::Open, Step::Results}, true),
                 .said = "A LIKE pattern longer than"});
    a.push_back({.name = "an animal's start past the calendar",
                 .statements = {"UPDATE Animal SET iDate = 1e300 WHERE AnimalRecord = (SELECT Min(AnimalRecord) FROM "
                                "Animal)"},
                 .reached = With({}, true),
                 .said = "outside the years 100 to 9999",
                 .inMessage = true});
    return a;
  }();
  return attacks;
}

// The schema read as the engine reads it, and statements that expand far beyond their text: a
// chain of views typed in capitals, triggers typed so, a common table expression read thrice
// over seven levels, views read after a vertical tab. Each is refused in words where the file
// is opened, or where the statement is prepared, before the engine works on it.
const std::vector<Attack>& AttacksOnTheSchemasReading() {
  static const std::vector<Attack> attacks = [] {
    const std::string retyped = "UPDATE sqlite_master SET type = ";
    std::vector<Attack> a;
    {
      std::vector<std::string> views = {"CREATE VIEW v0 AS SELECT * FROM Pen"};
      for (int i = 1; i < 1960; ++i)
        views.push_back("CREATE VIEW v" + std::to_string(i) + " AS SELECT * FROM v" + std::to_string(i - 1));
      views.push_back("PRAGMA writable_schema = ON");
      views.push_back(retyped + "'View' WHERE type = 'view'");
      std::string reads = "SELECT PenID FROM v1959";
      for (int i = 1; i < 400; ++i) reads += " UNION ALL SELECT PenID FROM v1959";
      a.push_back({.name = "1960 views typed View, the last read 400 times",
                   .statements = views,
                   .queries = {{"SelectPen", "SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal) AND PenID IN "
                                             "(" + reads + ") ORDER BY PenID"}},
                   .reached = With({Step::Open, Step::Results}, true),
                   .said = "views more than 32 deep"});
    }
    {
      std::vector<std::string> schema = {"CREATE VIEW w0 AS SELECT * FROM Pen"};
      for (int i = 1; i < 30; ++i)
        schema.push_back("CREATE VIEW w" + std::to_string(i) + " AS SELECT * FROM w" + std::to_string(i - 1));
      for (int i = 0; i < 400; ++i)
        schema.push_back("CREATE TRIGGER t" + std::to_string(i) + " AFTER UPDATE ON Animal BEGIN SELECT * FROM w29; END");
      schema.push_back("PRAGMA writable_schema = ON");
      schema.push_back(retyped + "'TRIGGER' WHERE type = 'trigger'");
      a.push_back({.name = "400 triggers typed TRIGGER on Animal",
                   .statements = schema,
                   .reached = With({Step::Open, Step::Results}, true),
                   .said = "triggers on Animal that read more than 1000 views in all"});
    }
    {
      // 63 reads of the sample's seven tables in the first, each next reading the one before three
      // times: 2,187 copies of the first, which no bound on the text or the views measures.
      const std::pair<const char*, const char*> tables[] = {{"Owner", "Or"},  {"Pen", "Pe"},    {"Animal", "An"},
                                                            {"Diet", "Di"},   {"Feed", "Fe"},   {"Period", "Pd"},
                                                            {"Marbling", "Ma"}};
      std::string from;
      for (const auto& [table, alias] : tables)
        for (int i = 0; i < 9; ++i) from += std::string(from.empty() ? "" : ", ") + table + " AS " + alias + std::to_string(i);
      std::string with = "WITH c0 AS NOT MATERIALIZED (SELECT 1 AS a FROM " + from + " WHERE Or0.rowid < 0)";
      for (int k = 1; k <= 7; ++k) {
        const std::string below = "c" + std::to_string(k - 1);
        with += ", c" + std::to_string(k) + " AS NOT MATERIALIZED (SELECT a FROM " + below +
                " UNION ALL SELECT a FROM " + below + " UNION ALL SELECT a FROM " + below + ")";
      }
      a.push_back({.name = "a common table expression read thrice over seven levels in SelectPen",
                   .queries = {{"SelectPen", with + " SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal) AND "
                                                    "NOT EXISTS (SELECT 1 FROM c7) ORDER BY PenID"}},
                   .reached = With({Step::Open, Step::Results}, true),
                   .said = "The query SelectPen expands to more than 20000 instructions of the database engine"});
    }
    {
      // Every name read after a blank, a line end and a vertical tab: sixty tables in v0, and each
      // of v1 to v7 three reads of the view before.
      const std::string blank = " \n\v";
      const char* const tables[] = {"Owner", "Pen", "Animal", "Diet", "Feed", "Period"};
      std::string v0 = "CREATE VIEW v0 AS SELECT 1 AS a FROM";
      for (int i = 0; i < 60; ++i)
        v0 += std::string(i ? "," : "") + blank + tables[i % 6] + " AS t" + std::to_string(i);
      std::vector<std::string> views = {v0};
      for (int k = 1; k <= 7; ++k) {
        const std::string below = blank + "v" + std::to_string(k - 1);
        views.push_back("CREATE VIEW v" + std::to_string(k) + " AS SELECT a FROM" + below + " UNION ALL SELECT a FROM" +
                        below + " UNION ALL SELECT a FROM" + below);
      }
      a.push_back({.name = "views read after a vertical tab",
                   .statements = views,
                   .queries = {{"SelectPen", std::string(kSelectPen).insert(std::string(kSelectPen).find(" ORDER BY"),
                                                                            " AND NOT EXISTS (SELECT 1 FROM" + blank +
                                                                                "v7)")}},
                   .reached = With({Step::Open, Step::Results}, true),
                   .said = "the view v6, which reads more than 1000 views in all through other views"});
    }
      return a;
    }();
  return attacks;
}

// A temporary table in the place of Animal, triggers that would end the program's transaction or
// pass its writes over, and queries that run the engine out of memory inside the transaction. The
// file's triggers do nothing, no query makes a temporary table, a transaction the engine ended
// stops the computation at once, and what the user is told of the rows is true.
const std::vector<Attack>& AttacksOfTheFourthKind() {
  static const std::vector<Attack> attacks = [] {
    // AFSBW computed before: the weights a computation taken back must leave as they were.
    const std::vector<std::string> computedBefore = {"UPDATE Animal SET cAFSBW = 500 + AnimalRecord, EBF = 25, CF = 1.5"};
    std::string beyondMemory = "SELECT group_concat(s, '') AS a0";
    for (int i = 1; i < 40; ++i) beyondMemory += ", group_concat(s, '') AS a" + std::to_string(i);
    beyondMemory += " FROM (WITH RECURSIVE r(s, n) AS (SELECT 'a', 0 UNION ALL SELECT s || s, n + 1 FROM r WHERE n < 23) "
                    "SELECT s FROM r WHERE n > 20), Animal WHERE Animal.AnimalRecord = (SELECT Min(AnimalRecord) FROM "
                    "Animal)";
    std::vector<Attack> a;
    const std::pair<const char*, const char*> temporaryAnimal[] = {
        {"a temporary Animal, then AFSBW Compute deletes the animals", "DELETE FROM Animal"},
        {"a temporary Animal, then AFSBW Compute empties their Sex", "UPDATE Animal SET Sex = NULL"},
        {"a temporary Animal, then AFSBW Compute drops them", "DROP TABLE Animal"}};
    for (const auto& [name, change] : temporaryAnimal)
      a.push_back({.name = name,
                   .queries = {{"DeletepADG", "CREATE TEMP TABLE Animal (x)"},
                               {"DeleteEBFandCF", change},
                               {"ComputeMarblingScores", "DROP TABLE temp.Animal"},
                               {"ComputeMrbfromIMF", change}},
                   .reached = With({Step::ComputeAFSBW}, true),
                   .said = "The query DeletepADG would make the temporary table Animal",
                   .inMessage = true});
    a.push_back({.name = "a trigger that rolls the transaction back, and a Cancel",
                 .statements = {"CREATE TRIGGER EndIt BEFORE UPDATE OF pADG ON Animal WHEN NEW.pADG IS NULL BEGIN "
                                "SELECT RAISE(ROLLBACK, 'x'); END"},
                 .queries = {{"ComputeMrbfromIMF", std::string("UPDATE Animal SET MrbIMF = ") + kEndless}},
                 .reached = With({Step::ComputeAFSBW}, true),
                 .said = kCancelled,
                 .planted = computedBefore,
                 .unchanged = With({Step::ComputeAFSBW}, true)});
    a.push_back({.name = "DeletepADG beyond the engine's memory, then an endless query",
                 .queries = {{"DeletepADG", beyondMemory},
                             {"ComputeMrbfromIMF", std::string("UPDATE Animal SET MrbIMF = ") + kEndless}},
                 .reached = With({Step::ComputeAFSBW}, true),
                 .said = "The AFSBW computation ends here; the database is as it was before it.",
                 .inMessage = true,
                 .planted = computedBefore,
                 .unchanged = {Step::ComputeAFSBW}});
    a.push_back({.name = "SelectPen beyond the engine's memory",
                 .queries = {{"SelectPen", beyondMemory.substr(0, beyondMemory.find(" FROM (")) +
                                               ", Animal.PenID AS PenID" +
                                               beyondMemory.substr(beyondMemory.find(" FROM ("))}},
                 .reached = {Step::Open, Step::Results},
                 .said = "The allocation ends here; the database is as it was before it.",
                 .inMessage = true});
    a.push_back({.name = "triggers that pass the projections over, with gains planted",
                 .statements = {"CREATE TRIGGER Keep BEFORE INSERT ON Projection BEGIN SELECT RAISE(IGNORE); END",
                                "CREATE TRIGGER KeepToo BEFORE DELETE ON Projection BEGIN SELECT RAISE(IGNORE); END"},
                 .said = "",
                 .planted = {"INSERT INTO Projection (AnimalRecord, DOF, pADG) SELECT AnimalRecord, 150, 3.7 FROM Animal"},
                 .sameAsClean = {"SELECT Count(*), Round(Sum(pADG), 6), Round(Sum(cTotalDMI), 6) FROM Projection"}});
    a.push_back({.name = "a trigger that passes the weights' updates over, with stale weights",
                 .statements = {"CREATE TRIGGER Keep BEFORE UPDATE ON Animal BEGIN SELECT RAISE(IGNORE); END"},
                 .said = "",
                 .planted = {"UPDATE Animal SET cAFSBW = 999"},
                 .sameAsClean = {"SELECT Count(cAFSBW), Round(Sum(cAFSBW), 6), Round(Sum(EBF), 6) FROM Animal"}});
    return a;
  }();
  return attacks;
}

// The statements that add `clause` to the text that makes `table`, as a program that writes the
// schema itself adds it: the rows the table holds are not checked against it.
std::vector<std::string> AddedToTable(const std::string& table, const std::string& clause) {
  std::string quoted = "'";
  for (const char c : clause) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return {"PRAGMA writable_schema = ON", "UPDATE sqlite_master SET sql = substr(sql, 1, length(sql) - 1) || ', ' || " +
                                            quoted + "' || ')' WHERE type = 'table' AND name = '" + table + "'"};
}

// A table's CHECK constraint, generated column or DEFAULT and an index's expression or WHERE that
// the engine would evaluate for each row, where no watch is called within a call: glob, instr and
// replace over 4 MB of text with a pattern of 4 KB, and a DEFAULT of 4 MB. Each file is refused
// in words where it is opened, naming the table and the expression.
const std::vector<Attack>& AttacksOfTheFilesExpressions() {
  static const std::vector<Attack> attacks = [] {
    const std::string text = "printf('%.*c', 4000000, 'a')", pattern = "printf('%.*c', 4000, 'a') || 'b'";
    const std::vector<Step> opened = With({Step::Open, Step::Results}, true);
    std::vector<Attack> a;
    a.push_back({.name = "a CHECK on Projection calling glob",
                 .statements = AddedToTable("Projection", "CHECK (glob('*' || " + pattern + ", " + text + ") = 0)"),
                 .reached = opened,
                 .said = "The database holds the table Projection, whose CHECK constraint (glob('*' || printf("});
    std::vector<std::string> found = {"ALTER TABLE Animal ADD COLUMN Found AS (instr(" + text + ", " + pattern +
                                      ")) VIRTUAL"};
    a.push_back({.name = "a VIRTUAL column of Animal calling instr",
                 .statements = found,
                 .reached = opened,
                 .said = "The database holds the table Animal, whose generated column Found (instr(printf("});
    a.push_back({.name = "a CHECK naming cAFSBW calling replace",
                 .statements = AddedToTable("Animal", "CHECK (cAFSBW IS NULL OR length(replace(" + text + ", " +
                                                          pattern + ", 'c')) > 0)"),
                 .reached = opened,
                 .said = "The database holds the table Animal, whose CHECK constraint (cAFSBW IS NULL OR "
                         "length(replace(printf("});
    a.push_back({.name = "an expression index on Projection calling instr",
                 .statements = {"CREATE INDEX ProjectionFound ON Projection (instr(" + text + ", " + pattern + "))"},
                 .reached = opened,
                 .said = "The database holds the index ProjectionFound of the table Projection, whose expression "
                         "(instr(printf("});
    a.push_back({.name = "a partial index on Projection calling glob",
                 .statements = {"CREATE INDEX ProjectionSome ON Projection (AnimalRecord) WHERE glob('*' || " +
                                pattern + ", " + text + ") = 0"},
                 .reached = opened,
                 .said = "The database holds the index ProjectionSome of the table Projection, whose WHERE (glob('*' "
                         "|| printf("});
    a.push_back({.name = "a DEFAULT of 4 MB in Projection",
                 .statements = AddedToTable("Projection", "Pad BLOB DEFAULT (zeroblob(4000000))"),
                 .reached = opened,
                 .said = "The database holds the table Projection, whose DEFAULT of the column Pad "
                         "(zeroblob(4000000)) makes values of up to 4000000 bytes of its own"});
    return a;
  }();
  return attacks;
}

std::string CaseName(const ::testing::TestParamInfo<Attack>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(info.param.name)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

// The user's own statement that never ends: the status window hidden while it waits shows again
// with Cancel, Cancel stops the statement, the rows are as they were and the window goes on.
TEST(HiddenStatusWindow, TheUsersEndlessQueryIsCancelledAfterTheWindowWasHidden) {
  ui::QtTestApp();
  TestHome home;
  SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  frmRUVX main;
  TestSamples samples;
  frmGrow* w = nullptr;
  {
    ui::PromptScript opening;
    w = new frmGrow(main, samples.document());
  }
  const std::string path = samples.filePath("SampleFeedlot.mdb").toStdString();
  const Snapshot before = Take(path);
  LongStatementWatch watch;
  test::StatusWindowUser user;
  user.hidesFirst = true;
  ui::PromptScript script;
  script.type("UPDATE Animal SET Sex = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
              "SELECT Max(x) FROM c)");
  w->Command23->click();
  EXPECT_EQ(user.hides, 1);
  EXPECT_EQ(user.stayedHidden, 0);
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(user.clicksLost, 0);
  EXPECT_EQ(user.hideBesideCancel, 0);
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"Found an error !\n\nError # 3059\nThe database statement was cancelled"});
  EXPECT_FALSE(frmStatus::IsLoaded());
  EXPECT_EQ(Faults(before, Take(path), before, before), "");
  // The window takes the next query.
  script.type("UPDATE Pen SET Capacity = Capacity");
  w->Command23->click();
  EXPECT_EQ(script.messages().size(), 1u);
  delete w;
  SetSettingsFolder("");
}

// A document whose SelectPen never ends: the user hides the status window beside Cancel, it
// shows again, Cancel stops the statement, and the document opens.
TEST(HiddenStatusWindow, ADocumentWhoseDatabaseNeverAnswersOpensAfterTheWindowWasHiddenAndCancelPressed) {
  ui::QtTestApp();
  TestHome home;
  SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  frmRUVX main;
  main.show();
  TestSamples samples;
  const std::string path = samples.filePath("SampleFeedlot.mdb").toStdString();
  ASSERT_EQ(MakeWithTheEngine(path, {}, {{"SelectPen", EndlessSelectPen()}}), "");
  LongStatementWatch watch;
  test::StatusWindowUser user;
  user.hidesFirst = true;
  ui::PromptScript script;
  frmGrow* w = new frmGrow(main, samples.document());
  EXPECT_EQ(user.hides, 1);
  EXPECT_EQ(user.stayedHidden, 0);
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(user.hideBesideCancel, 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->DocumentPath, samples.document().toStdString());
  EXPECT_EQ(script.messages(), std::vector<QString>{"The results of the allocation database '" +
                                                    QString::fromStdString(path) +
                                                    "' were not refreshed.\n\nThe database statement was cancelled"});
  EXPECT_FALSE(frmStatus::IsLoaded());
  delete w;
  SetSettingsFolder("");
}

TEST_P(HostileDocument, EachStepEndsRefusedOrCancelledAndTheUsersRowsStayWhole) { Try(GetParam()); }

// Views of the user's own that name other views only in words (a column, an alias, a comment),
// and indexes, constraints and columns of the engine's own functions, are ordinary: each step
// runs on them as on the sample, saying and writing the same.
class OrdinaryViews : public HostileDocument {};

TEST_P(OrdinaryViews, EachStepRunsAsOnTheSample) {
  const Attack& views = GetParam();
  for (Step step : kSteps) {
    const std::string what = std::string(views.name) + ", " + NameOf(step);
    TestSamples clean, viewed;
    const std::string cleanPath = clean.filePath("SampleFeedlot.mdb").toStdString();
    const std::string path = viewed.filePath("SampleFeedlot.mdb").toStdString();
    ASSERT_EQ(MakeWithTheEngine(path, views.statements, {}), "") << what;
    std::string cleanMessages, messages;
    Run(step, clean, &cleanMessages);
    Run(step, viewed, &messages);
    EXPECT_EQ(messages, cleanMessages) << what;
    const Snapshot cleanAfter = Take(cleanPath);
    EXPECT_EQ(Faults(cleanAfter, Take(path), cleanAfter, cleanAfter), "") << what;
  }
}

const std::vector<Attack>& ViewsNamingViewsInWords() {
  static const std::vector<Attack> views = {
      {.name = "a view ordered by a column named like a view",
       .statements = {"CREATE VIEW PenGain AS SELECT a.PenID, Avg(p.PerBW) AS Gain FROM Period AS p INNER JOIN Animal "
                      "AS a ON a.AnimalRecord = p.AnimalRecord GROUP BY a.PenID",
                      "CREATE VIEW Gain AS SELECT * FROM PenGain ORDER BY Gain DESC"}},
      {.name = "a view over a view reading the column of its name",
       .statements = {"CREATE VIEW DietAnimals AS SELECT DietRecord, Animals FROM Diet",
                      "CREATE VIEW Animals AS SELECT * FROM DietAnimals"}},
      {.name = "a comment naming a view that reads the commented one",
       .statements = {"CREATE VIEW PenList AS SELECT * FROM Pen /* counted by PenCount */",
                      "CREATE VIEW PenCount AS SELECT Count(*) AS N FROM PenList"}},
      {.name = "two views aliasing columns by each other's names",
       .statements = {"CREATE VIEW PenIDs AS SELECT PenID AS PenNames FROM Pen",
                      "CREATE VIEW PenNames AS SELECT PenName AS PenIDs FROM Pen"}},
      // Indexes, constraints and columns another program's tools make with the engine's own
      // functions: each means in the program what it means there.
      {.name = "an index on round of the weights",
       .statements = {"CREATE INDEX AnimalRoundBW ON Animal (round(iBW))"}},
      {.name = "indexes on max and trim and a column of min",
       .statements = {"CREATE INDEX AnimalMax ON Animal (max(iBW, ifnull(cAFSBW, 0)))",
                      "CREATE INDEX AnimalTrimmed ON Animal (trim(AnimalID, ' '))",
                      "ALTER TABLE Animal ADD COLUMN Least AS (min(iBW, FinalBW))"}},
      {.name = "a CHECK on Animal and a DEFAULT 0 in Projection",
       .statements = [] {
         std::vector<std::string> added = AddedToTable("Animal", "CHECK (iBW > 0)");
         const std::vector<std::string> more = AddedToTable("Projection", "Pad REAL DEFAULT 0");
         added.push_back(more[1]);
         return added;
       }()},
  };
  return views;
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileDocument, ::testing::ValuesIn(Attacks()), CaseName);
INSTANTIATE_TEST_SUITE_P(AttacksOnTheEngine, HostileDocument, ::testing::ValuesIn(AttacksOnTheEngine()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(AttacksWithinReach, HostileDocument, ::testing::ValuesIn(AttacksWithinReach()), CaseName);
INSTANTIATE_TEST_SUITE_P(Ordinary, OrdinaryViews, ::testing::ValuesIn(ViewsNamingViewsInWords()), CaseName);
INSTANTIATE_TEST_SUITE_P(AttacksOfTheThirdKind, HostileDocument, ::testing::ValuesIn(AttacksOfTheThirdKind()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(AttacksOnTheSchemasReading, HostileDocument,
                         ::testing::ValuesIn(AttacksOnTheSchemasReading()), CaseName);
INSTANTIATE_TEST_SUITE_P(AttacksOfTheFilesExpressions, HostileDocument,
                         ::testing::ValuesIn(AttacksOfTheFilesExpressions()), CaseName);
INSTANTIATE_TEST_SUITE_P(AttacksOfTheFourthKind, HostileDocument, ::testing::ValuesIn(AttacksOfTheFourthKind()),
                         CaseName);

}  // namespace
}  // namespace ruvx
