// Indexes and generated columns another program made on a copy of the sample with the engine's
// own functions: the table window's edit of a weight is stored, and the file stays whole for every
// program that reads it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <sqlite3.h>

#include <string>

#include "app/growing/TestSamples.h"
#include "app/shell/TableRecords.h"
#include "app/shell/frmDatabase.h"
#include "platform/db/TestEngineScript.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

// The first row's answer to `sql`, read with the engine alone, as another program reads the file.
std::string Answer(const std::string& path, const std::string& sql) {
  sqlite3* raw = nullptr;
  std::string answer = "<none>";
  sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    answer = text ? text : "<Null>";
  } else {
    answer = sqlite3_errmsg(raw);
  }
  sqlite3_finalize(statement);
  sqlite3_close(raw);
  return answer;
}

TEST(OtherProgramsSchema, ATableWindowsEditIsStoredAndTheFileStaysWhole) {
  ui::QtTestApp();
  const struct {
    const char* what;
    const char* made;   // by the other program
    const char* typed;  // into the first animal's iBW
  } cases[] = {
      {"round of a weight ending in .5, to a whole one", "CREATE INDEX AnimalRoundBW ON Animal (round(iBW));", "251"},
      {"round of a weight ending in .5, to another", "CREATE INDEX AnimalRoundBW ON Animal (round(iBW));", "300.5"},
      {"max of two weights", "CREATE INDEX AnimalMax ON Animal (max(iBW, ifnull(cAFSBW, 0)));", "252.5"},
      {"a column of min", "ALTER TABLE Animal ADD COLUMN Least AS (min(iBW, FinalBW));", "253.5"},
      {"a column of round and min", "ALTER TABLE Animal ADD COLUMN Rounded REAL AS (round(min(iBW, FinalBW)));", "254.5"},
      {"trim of the ear tag", "CREATE INDEX AnimalTrimmed ON Animal (trim(AnimalID, ' '), iBW);", "255.5"},
      {"a LIKE of the ear tag", "CREATE INDEX AnimalLike ON Animal (AnimalID LIKE '%1%', iBW);", "256.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ruvx::TestSamples samples;
    const std::string path = samples.filePath("SampleFeedlot.mdb").toStdString();
    ASSERT_EQ(db::RunWithTheEngine(path, "UPDATE Animal SET iBW = 250.5 WHERE AnimalRecord = 1;" + std::string(c.made)),
              "");
    ui::PromptScript script;
    ruvx::frmDatabase viewer;
    viewer.SetConnection(path);
    viewer.SetRecordSource("SELECT * FROM Animal ORDER BY AnimalRecord");
    viewer.Refresh();
    ruvx::TableRecords& records = *viewer.Records();
    int column = -1;
    for (int i = 0; i < records.columnCount(); ++i)
      if (records.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == "iBW") column = i;
    ASSERT_GE(column, 0) << (script.messages().empty() ? std::string() : script.messages()[0].toStdString());
    records.setData(records.index(0, column), c.typed, Qt::EditRole);
    viewer.cmdUpdate->click();
    EXPECT_EQ(script.messages(), std::vector<QString>{});
    EXPECT_EQ(Answer(path, "SELECT iBW = " + std::string(c.typed) + " FROM Animal WHERE AnimalRecord = 1"), "1");
    EXPECT_EQ(Answer(path, "PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
