// The allocation through the window: the Results command's question after a failure, and the
// result views of a database opened from an earlier template.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <filesystem>
#include <algorithm>
#include <functional>

#include "app/allocation/EarlierTemplate.h"
#include "app/allocation/FeedAllocation.h"
#include "app/allocation/ResultViews.h"
#include "app/allocation/TwoPenFeedlot.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestDatabase.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/Database.h"
#include "platform/db/TestEngineScript.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

// A rule of Projection that refuses animal 5's allocated cost, added to the file's schema as
// another program may add it, without checking the rows the table holds.
constexpr char kRefuseSecondPen[] = "CONSTRAINT [The record is locked] CHECK (AnimalRecord <> 5 OR cFeedCost IS NULL)";

// Scripted answers that can also do what a user does before answering (mend the fault).
class AnsweringScript : public ui::PromptScript {
 public:
  std::function<void()> beforeAnswer;
  ui::Answer message(const ui::MessageRequest& request) override {
    if (beforeAnswer) beforeAnswer();
    return ui::PromptScript::message(request);
  }
};

class AllocationWindow : public GrowWindowTest {
 protected:
  // A working database made through the window's own command, holding the two-pen feedlot.
  std::string CreateFeedlot(bool projection) {
    ui::PromptScript script;
    const QString path = home_.file("Lot.mdb");
    // A database the window has open is never made anew: the window lets go of the last one.
    window_->InputCell(40)->clear();
    script.choose(path);
    window_->CreateAllocationDatabase();
    db::Database d = db::Database::Open(path.toStdString());
    FillFeedlot(d, projection);
    return path.toStdString();
  }
  static std::vector<rt::Variant> Figures(const std::string& path) {
    db::Database d = db::Database::Open(path);
    return AllocatedFigures(d, true);
  }
};

// A failure in the second pen, on a database allocated before: Abort and Ignore keep the first
// pen as this run allocated it and the second as the earlier run left it; Retry, once the fault
// is mended, stores the figures of one clean run.
TEST_F(AllocationWindow, TheResultsQuestionKeepsThePensThatAllocatedCleanly) {
  // What one clean run on the pens as they now stand stores.
  TestDatabase twin;
  {
    db::Database d = twin.open();
    FillFeedlot(d, true);
    d.execute("UPDATE Diet SET FeedFed = FeedFed * 1.1, FeedFedCost = FeedFedCost * 0.9");
  }
  AllocationOptions options;
  options.gainProjection = true;
  options.feedInterestRate = 9;
  AllocateFeed(twin.path(), options, {[](const std::string&) {}, {}, {}});
  const std::vector<rt::Variant> oneCleanRun = Figures(twin.path());

  struct Case {
    ui::Answer answer;
    bool compactAfter;  // "Compact DB" after the command, enabled before it
  } cases[] = {{ui::Answer::Abort, true}, {ui::Answer::Ignore, false}, {ui::Answer::Retry, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    const std::string path = CreateFeedlot(true);
    window_->Option1[0]->setChecked(true);
    window_->InputCell(26)->setText("9");
    window_->NeedsCalculation = false;
    window_->Command10->click();
    {
      db::Database d = db::Database::Open(path);
      d.execute("UPDATE Diet SET FeedFed = FeedFed * 1.1, FeedFedCost = FeedFedCost * 0.9");
    }
    ASSERT_EQ(db::ChangeTableConstraint(path, "Projection", kRefuseSecondPen), "");
    const std::vector<rt::Variant> before = Figures(path);
    AnsweringScript script;
    script.answer(c.answer);
    if (c.answer == ui::Answer::Retry)
      script.beforeAnswer = [&] {
        script.beforeAnswer = nullptr;
        db::ChangeTableConstraint(path, "Projection", kRefuseSecondPen, false);
      };
    window_->Compact->setEnabled(true);
    window_->Command10->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0],
              "There was an error in the calculation\r\n   Code:  3000\r\n   Description: CHECK constraint failed: The "
              "record is locked\r\n   Source: Database");
    EXPECT_EQ(script.last().message.buttons, ui::Buttons::AbortRetryIgnore);
    std::vector<rt::Variant> expected = oneCleanRun;
    if (c.answer != ui::Answer::Retry)  // pen 14's animals, 5 and 6, as they were
      std::copy(before.begin() + 4 * std::size(kAllocatedFields), before.end(),
                expected.begin() + 4 * std::size(kAllocatedFields));
    EXPECT_EQ(Figures(path), expected);
    EXPECT_EQ(window_->Compact->isEnabled(), c.compactAfter);
    QFile::remove(QString::fromStdString(path));
  }
}

// "Compute" on the Options tab fills the database's AFSBW with the window's method, factor and
// full-to-shrunk factor; computing again changes nothing, and a user's own query text stays.
TEST_F(AllocationWindow, ComputeFillsTheAFSBWWithTheWindowsOptions) {
  const std::string path = CreateFeedlot(true);
  db::Database::Open(path).execute("UPDATE Animal SET FinalBW = 600, IsFinalBWShrunk = False WHERE AnimalRecord = 1");
  window_->InputCell(40)->setText(QString::fromStdString(path));
  window_->Option10[2]->setChecked(true);  // user input
  window_->Text8->setText("1.05");
  window_->ModelSettings(13) = 0.95;
  auto weight = [&path](int animal) {
    return db::Database::Open(path).openRecordSet("SELECT cAFSBW FROM Animal WHERE AnimalRecord = ?", {animal}).field(0);
  };
  ui::PromptScript script;
  for (int click = 0; click < 2; ++click) {
    window_->Command21->click();
    EXPECT_DOUBLE_EQ(weight(1).toDouble(), 570 * 1.05);
    EXPECT_TRUE(weight(2).isEmpty());
  }
  EXPECT_TRUE(script.messages().empty());

  const std::string own = "UPDATE Animal SET cAFSBW = FinalBW WHERE FinalBW > 0 AND IsFinalBWShrunk = False";
  db::Database::Open(path).storeQuery("UpdateAFSBWUserNotShrunk", own);
  window_->Command21->click();
  EXPECT_DOUBLE_EQ(weight(1).toDouble(), 600 * 1.05);
  EXPECT_EQ(db::Database::Open(path).queryText("UpdateAFSBWUserNotShrunk"), own);
  EXPECT_NE(window_->CalculationLog().Text().indexOf("UpdateAFSBWUserNotShrunk"), -1);

  // No method: the message, and the options tab shows the method frame.
  window_->SSTab4->setCurrentIndex(0);
  window_->Option10[0]->group()->setExclusive(false);
  for (QRadioButton* option : window_->Option10) option->setChecked(false);
  window_->Option10[0]->group()->setExclusive(true);
  window_->Command21->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "You have to select a method to compute AFSBW");
  EXPECT_EQ(window_->SSTab4->currentIndex(), 2);
  QFile::remove(QString::fromStdString(path));
}

// Opening a database made from an earlier template: the grid shows the records' own figures,
// not the copies its old ResultTemp took before the allocation wrote; a view the user rewrote
// keeps his text.
constexpr char kOwnPenSum[] = "SELECT PenID, Count(*) AS Head FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID";
TEST_F(AllocationWindow, OpeningADatabaseFromAnEarlierTemplateShowsTheRecordsFigures) {
  const std::string path = CreateFeedlot(false);
  {
    db::Database d = db::Database::Open(path);
    LayEarlierTemplateQueries(d);
    d.storeQuery("ResultPerformance_PenSum", kOwnPenSum);
    d.executeQuery("CreatePerformanceResultTemp");
    d.execute("UPDATE Period SET cTotalDMI = 111 * AnimalRecord");
  }
  window_->InputCell(40)->clear();
  ui::PromptScript script;
  script.choose(QString::fromStdString(path));
  window_->OpenDatabaseFile();
  ASSERT_EQ(window_->Adodc1->RecordSource, "ResultPerformance_Individual");
  ASSERT_EQ(window_->Adodc1->RecordCount(), 6);
  const auto& fields = window_->Adodc1->FieldNames();
  const int column = static_cast<int>(std::find(fields.begin(), fields.end(), "cTotalDMI") - fields.begin());
  const int key = static_cast<int>(std::find(fields.begin(), fields.end(), "AnimalRecord") - fields.begin());
  ASSERT_LT(column, static_cast<int>(fields.size()));
  for (int row = 0; row < 6; ++row)
    EXPECT_EQ(window_->Adodc1->Value(row, column).toDouble(), 111 * window_->Adodc1->Value(row, key).toDouble());
  db::Database d = db::Database::Open(path);
  db::Database templ = db::Database::Open(TemplateDatabasePath(), db::Database::Mode::ReadOnly);
  EXPECT_EQ(d.queryText("ResultPerformance_Individual"), templ.queryText("ResultPerformance_Individual"));
  // The view the user rewrote is his: it stays, and the log says so.
  EXPECT_EQ(d.queryText("ResultPerformance_PenSum"), kOwnPenSum);
  EXPECT_NE(window_->CalculationLog().Text().indexOf(
                "Stored queries left as the database holds them (they differ from the template's): "
                "ResultPerformance_PenSum"),
            -1);
}

}  // namespace
}  // namespace ruvx
