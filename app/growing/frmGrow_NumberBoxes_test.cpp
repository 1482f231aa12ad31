// The boxes and cells each command of the window reads, read by one rule on the shipped sample: a
// text that is no number, a number outside what the box takes, or an empty box a command needs
// is refused in words naming the box and its tab, by every command that reads it, before anything
// is computed or written. And an empty box stays empty through the unit switches.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestSamples.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

class NumberBoxes : public ruvx::SampleWindowTest {
 protected:
  frmGrow* OpenSample() {
    ui::PromptScript quiet;
    return new frmGrow(main_, samples_.document());
  }
  // What the commands leave in the sample feedlot: its adjusted final weights and results.
  std::string Feedlot() const {
    db::Database d = db::Database::Open(samples_.filePath("SampleFeedlot.mdb").toStdString());
    std::string all;
    for (const char* sql : {"SELECT AnimalRecord, cAFSBW FROM Animal ORDER BY AnimalRecord",
                            "SELECT Count(*), Sum(pDMI) FROM Projection", "SELECT PeriodRecord, pDMI FROM Period"})
      for (db::RecordSet rs = d.openRecordSet(sql); !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) all += rs.field(i).toText() + "|";
    return all;
  }
  static QByteArray Contents(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  }
};

const QString kOptions = " on the Individual Management > Simulation Settings > Options tab ";
const QString kType = " on the Individual Management > Simulation Settings > Type tab ";

TEST_F(NumberBoxes, EachCommandRefusesWhatItCannotReadNamingTheBox) {
  enum Command { Compute, DatabaseCalculate, GroupCalculate, Results };
  const QString notANumber = "\", which is not a number.";
  const QString needed = "is empty, and the calculation needs its value.";
  const struct {
    const char* what;
    Command command;
    std::function<void(frmGrow&)> type;
    QString message;
  } cases[] = {
      // The AFSBW factor, read by Compute and by the database's Calculate alike.
      {"factor with a comma", Compute, [](frmGrow& w) { w.Text8->setText("1,05"); },
       "\"Factor\"" + kOptions + "holds \"1,05" + notANumber},
      {"factor with a comma", DatabaseCalculate, [](frmGrow& w) { w.Text8->setText("1,05"); },
       "\"Factor\"" + kOptions + "holds \"1,05" + notANumber},
      {"factor and a letter", Compute, [](frmGrow& w) { w.Text8->setText("1.05x"); },
       "\"Factor\"" + kOptions + "holds \"1.05x" + notANumber},
      {"factor of letters", DatabaseCalculate, [](frmGrow& w) { w.Text8->setText("abc"); },
       "\"Factor\"" + kOptions + "holds \"abc" + notANumber},
      {"factor of 0", Compute, [](frmGrow& w) { w.Text8->setText("0"); },
       "\"Factor\"" + kOptions + "holds \"0\"; it takes a number above 0."},
      // The value of the end point the projection is made to.
      {"live weight end point empty", DatabaseCalculate,
       [](frmGrow& w) {
         w.Option11[4]->setChecked(true);
         w.InputCell(8)->setText("");
       },
       "\"Live BW\"" + kType + needed},
      {"yield grade end point empty", DatabaseCalculate,
       [](frmGrow& w) {
         w.Option11[2]->setChecked(true);
         w.InputCell(6)->setText("");
       },
       "\"YG\"" + kType + needed},
      {"backgrounding end point of letters", DatabaseCalculate,
       [](frmGrow& w) {
         w.Option11[3]->setChecked(true);
         w.InputCell(7)->setText("abc");
       },
       "\"Bkgnd d\"" + kType + "holds \"abc" + notANumber},
      {"relative intake empty", DatabaseCalculate, [](frmGrow& w) { w.Text4->setText(""); },
       "\"Relative DMI, %\"" + kType + needed},
      // The search's limits, read when it converges.
      {"no limit", DatabaseCalculate,
       [](frmGrow& w) {
         w.Option1[1]->setChecked(true);
         w.Option2[1]->setChecked(true);
         w.Text2->setText("");
       },
       "\"Max iterations\"" + kType + needed},
      {"a limit beyond the bound", DatabaseCalculate,
       [](frmGrow& w) {
         w.Option1[1]->setChecked(true);
         w.Option2[1]->setChecked(true);
         w.Text2->setText("3000");
       },
       "\"Max iterations\"" + kType + "holds \"3000\"; it takes a whole number from 0 to 1000."},
      {"a negative tolerance", DatabaseCalculate,
       [](frmGrow& w) {
         w.Option1[1]->setChecked(true);
         w.Option2[1]->setChecked(true);
         w.Text1->setText("-0.5");
       },
       "\"Error, kg/d\"" + kType + "holds \"-0.5\"; it takes a number of at least 0."},
      // The environment grid, read by both runs when they use the monthly environment.
      {"a temperature with a comma", DatabaseCalculate,
       [](frmGrow& w) {
         w.Check9->setChecked(true);
         w.Check13->setChecked(true);
         w.FG2->SetTextMatrix(3, 1, "1,000");
       },
       "\"Tc, oC\" of Mar on the Environment tab holds \"1,000" + notANumber},
      {"a temperature with a comma", GroupCalculate,
       [](frmGrow& w) {
         w.Check9->setChecked(true);
         w.Check13->setChecked(true);
         w.FG2->SetTextMatrix(3, 1, "1,000");
       },
       "\"Tc, oC\" of Mar on the Environment tab holds \"1,000" + notANumber},
      {"a humidity above 100 %", DatabaseCalculate,
       [](frmGrow& w) {
         w.Check9->setChecked(true);
         w.Check13->setChecked(true);
         w.FG2->SetTextMatrix(7, 3, "130");
       },
       "\"RH, %\" of Jul on the Environment tab holds \"130\", which lies outside 0 to 100."},
      // The feed interest rate, when the economics are adjusted after the allocation.
      {"feed interest of letters", Results,
       [](frmGrow& w) {
         w.Check17->setChecked(true);
         w.InputCell(26)->setText("nine");
       },
       "\"Interest rate on feed, %/year\" on the Economics tab holds \"nine" + notANumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", command " + std::to_string(c.command));
    frmGrow* w = OpenSample();
    const std::string before = Feedlot();
    c.type(*w);
    w->NeedsCalculation = false;
    ui::PromptScript script;
    switch (c.command) {
      case Compute: w->Command21->click(); break;
      case DatabaseCalculate: w->CalculateDatabase(); break;
      case GroupCalculate: w->Calculate->click(); break;
      case Results: w->Command10->click(); break;
    }
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], c.message);
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
    EXPECT_EQ(Feedlot(), before) << "nothing computed or written";
    EXPECT_TRUE(w->ReportText().isEmpty()) << "no group run";
    EXPECT_FALSE(ruvx::frmStatus::IsLoaded());
    w->close();
  }
}

// A factor that is a number scales every weight Compute gives, and an empty box is no factor.
TEST_F(NumberBoxes, TheAFSBWFactorScalesWhatComputeGives) {
  frmGrow* w = OpenSample();
  auto weights = [&](const char* factor) {
    w->Text8->setText(factor);
    ui::PromptScript script;
    w->Command21->click();
    EXPECT_TRUE(script.messages().empty()) << factor;
    std::vector<double> all;
    db::Database d = db::Database::Open(samples_.filePath("SampleFeedlot.mdb").toStdString());
    for (db::RecordSet rs = d.openRecordSet("SELECT cAFSBW FROM Animal ORDER BY AnimalRecord"); !rs.eof();
         rs.moveNext())
      all.push_back(rs.field(0).toDouble());
    return all;
  };
  const std::vector<double> plain = weights("1"), none = weights(""), scaled = weights("1.05");
  ASSERT_EQ(plain.size(), 32u);
  EXPECT_GT(plain[0], 0);
  EXPECT_EQ(none, plain);
  ASSERT_EQ(scaled.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(scaled[i], 1.05 * plain[i], 1e-9 * plain[i]) << i;
}

// An empty box is a value not given: a switch of units converts the numbers and leaves it empty,
// and the document saved after metric, English and metric again is the one saved before, byte
// for byte. A box the run cannot read keeps its text too.
TEST_F(NumberBoxes, AnEmptyBoxStaysEmptyThroughTheUnitSwitches) {
  frmGrow* w = OpenSample();
  ASSERT_TRUE(w->Unit[0]->isChecked());
  ASSERT_EQ(w->InputCell(8)->text(), "");  // the live weight end point of the sample
  const QString before = samples_.filePath("Before.RVX"), after = samples_.filePath("After.RVX");
  auto saveAs = [&](const QString& path) {
    ui::PromptScript script;
    script.choose(path);
    w->SaveAs->click();
  };
  w->FG1->SetTextMatrix(2, 3, "");  // a period's BCS not given
  saveAs(before);
  w->Unit[1]->setChecked(true);
  EXPECT_EQ(w->InputCell(8)->text(), "");
  EXPECT_EQ(w->InputCell(2)->text(), "1168.43");  // 530 kg in pounds
  w->Unit[0]->setChecked(true);
  EXPECT_EQ(w->InputCell(8)->text(), "");
  saveAs(after);
  EXPECT_EQ(Contents(after), Contents(before));

  w->InputCell(58)->setText("heavy");
  w->Unit[1]->setChecked(true);
  w->Unit[0]->setChecked(true);
  EXPECT_EQ(w->InputCell(58)->text(), "heavy");
}

}  // namespace
