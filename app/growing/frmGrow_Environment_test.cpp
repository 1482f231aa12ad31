// The environment tab of the growing/finishing window: the monthly file commands with scripted
// dialogs, the grid's values for a simulation, and the two source boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

// Drives the environment tab of a real window by clicking its buttons and reading its widgets
// back, while a prompt script takes the place of file dialogs and message boxes. A test queues its
// answers in the order the prompts will come, clicks, then checks what was asked, what the grid
// and the name box hold, and what is on disk. The fixture gives every test a fresh window and an
// empty temporary folder, which is also the settings folder. The settings folder and the program
// starter are shared by the whole process, so they are put back after use.
class EnvironmentTab : public ::testing::Test {
 protected:
  // The static members and the settings folder outlive a window, so they are set before the window
  // is made and can take effect while it loads.
  void SetUp() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    frmGrow::ProgramCommandLine = nullptr;
    ruvx::SetSettingsFolder(dir_.path().toStdString());
    ui::PromptScript script;  // the settings file is missing: its notice is answered here
    w_ = new frmGrow(main_);
    // Two conversion settings are given by hand because no settings file supplies them. The
    // simulation test relies on the second: a wind of 1 in the English grid must come back as
    // 1.609344.
    w_->ModelSettings(16) = 2.54;
    w_->ModelSettings(17) = 1.609344;
  }
  // Runs before the members are destroyed, so the settings folder is let go before the temporary
  // folder is removed.
  void TearDown() override { ruvx::SetSettingsFolder(""); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  ruvx::TestHome home_;
  QTemporaryDir dir_;
  // Members are built in the order they are declared, and Qt needs its application object before
  // any widget exists, so this must stay above main_.
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
  frmGrow* w_ = nullptr;
};

TEST_F(EnvironmentTab, SaveThenOpenRestoresTextsAndUnits) {
  const QString path = dir_.filePath("env.Dat");
  // Column 8 takes codes from 1 to 4. An 8 there would be refused and nothing saved, so that cell
  // gets 3.
  for (int v = 1; v <= 8; ++v) w_->FG2->SetTextMatrix(1, v, QString::number(v == 8 ? 3 : v));
  {
    ui::PromptScript script;
    // Two prompts are expected, the file dialog and the closing message. No overwrite question
    // comes between them because the file does not exist yet.
    script.choose(path).answer(ui::Answer::OK);
    w_->EnvSaveAs->click();
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].file.title, "Save Environment Data File");
    EXPECT_EQ(script.asked()[0].file.filter, "All Files (*.*)|*.*|Dat Files(*.Dat)|*.Dat");
    EXPECT_EQ(script.asked()[0].file.filterIndex, 2);
    EXPECT_EQ(script.messages().back(), "File '" + path + "' has been saved successfully");
    EXPECT_EQ(script.asked()[1].message.icon, ui::Icon::Information);
  }
  EXPECT_EQ(w_->InputCell(21)->text(), path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The units flag stands on a line of its own, then one line of eight quoted texts follows for
  // each month. February was left empty and is still written, as empty texts.
  EXPECT_TRUE(f.readAll().startsWith("#TRUE#\r\n\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"3\"\r\n\"\",\"\""));

  // Into a window showing English: the file's flag selects Metric, the texts stay as read.
  w_->Option5[1]->setChecked(true);
  // January is emptied so that the texts found after opening can have come from nowhere but the
  // file.
  for (int v = 1; v <= 8; ++v) w_->FG2->SetTextMatrix(1, v, "");
  ui::PromptScript script;
  script.choose(path);
  w_->EnvOpen->click();
  EXPECT_TRUE(script.messages().empty());
  EXPECT_TRUE(w_->Option5[0]->isChecked());
  EXPECT_EQ(w_->FG2->TextMatrix(0, 1), "Tc, oC");
  EXPECT_EQ(w_->FG2->TextMatrix(1, 1), "1");
  EXPECT_EQ(w_->FG2->TextMatrix(1, 8), "3");
  EXPECT_FALSE(w_->IsLoading);
}

// A file the tab writes is one it opens: a cell the file could not hold is named and nothing is
// written, nor asked.
TEST_F(EnvironmentTab, SaveNamesACellTheFileCouldNotHold) {
  struct Case {
    int month, column;
    const char* text;
    const char* said;
  };
  // One cell is no number at all, the other is a number outside its column's range; both must be
  // caught before the file dialog.
  const Case cases[] = {
      {2, 4, "a\"b,c", "Feb, HRS, h: \"a\"b,c\" is not a number"},
      {7, 8, "5", "Jul, Hair Coat code: \"5\" lies outside 1 to 4"},
  };
  for (const Case& c : cases) {
    w_->FG2->SetTextMatrix(c.month, c.column, c.text);
    ui::PromptScript script;
    w_->EnvSaveAs->click();
    // The single prompt is the refusal. No file choice is queued, because the check of the grid
    // comes before the dialog.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.messages()[0], QString("The monthly environment file was not saved: ") + c.said + ".");
    // Emptied again so that the next case has one faulty cell and the message can name no other.
    w_->FG2->SetTextMatrix(c.month, c.column, "");
  }
}

// A file that does not hold what it should, or that is not there, is named and leaves the box,
// the grid and its units as they were: no value of another file stays under its name.
TEST_F(EnvironmentTab, OpeningAFileThatCannotBeUsedLeavesTheGridAsItWas) {
  const QString before = dir_.filePath("before.Dat");
  w_->InputCell(21)->setText(before);
  // The name, this cell and the metric units are the state that both failed openings must leave
  // alone.
  w_->FG2->SetTextMatrix(3, 1, "9");
  const std::string shortFile = std::string(RUVX_SOURCE_DIR) + "/app/growing/testdata/Short.Dat";
  const QString typed = dir_.filePath("typed.Dat");
  const struct {
    QString path;
    QString said;
  } cases[] = {
      {QString::fromStdString(shortFile), "The monthly environment file '" + QString::fromStdString(shortFile) +
                                              "' cannot be used: the file ends before item 97 (Dec, Hair Coat code); it "
                                              "should hold 97 items, the units flag and twelve months of eight values. "
                                              "Nothing of it was used."},
      {typed, "The monthly environment file '" + typed + "' was not found."},
  };
  for (const auto& c : cases) {
    ui::PromptScript script;
    script.choose(c.path);
    w_->EnvOpen->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], c.said);
    EXPECT_EQ(w_->InputCell(21)->text(), before);
    EXPECT_TRUE(w_->Option5[0]->isChecked());
    EXPECT_EQ(w_->FG2->TextMatrix(3, 1), "9");
    // The short file lacks item 97 and so still holds item 96, which is December's seventh value:
    // 1 + 11 * 8 + 7 = 96. An empty cell here shows that values read before the failure did not
    // reach the grid.
    EXPECT_EQ(w_->FG2->TextMatrix(12, 7), "");
  }
}

TEST_F(EnvironmentTab, NewOnAnExistingFileAskedYesEmptiesTheGridOnly) {
  const QString path = dir_.filePath("old.Dat");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("kept");
  f.close();
  w_->FG2->SetTextMatrix(2, 3, "55");
  {
    ui::PromptScript script;
    script.choose(path).answer(ui::Answer::No);
    w_->EnvNew->click();
    EXPECT_EQ(script.messages()[0], "The file '" + path + "' already exists!\nDo you want to overwrite it?");
    // The second button is No, so pressing Enter at once does not agree to an overwrite.
    EXPECT_EQ(script.asked()[1].message.defaultButton, 2);
    EXPECT_EQ(w_->FG2->TextMatrix(2, 3), "55");
  }
  ui::PromptScript script;
  script.choose(path).answer(ui::Answer::Yes);
  w_->EnvNew->click();
  EXPECT_EQ(script.asked()[0].file.title, "Create Environment Data File");
  EXPECT_EQ(w_->InputCell(21)->text(), path);
  EXPECT_EQ(w_->FG2->TextMatrix(2, 3), "");
  // Emptying covers rows 1 to 12 and columns 1 to 8, so the month names in column 0 survive.
  EXPECT_EQ(w_->FG2->TextMatrix(2, 0), "Feb");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // New takes the name and clears the grid without touching the disk; the old contents stay until
  // a save.
  EXPECT_EQ(f.readAll(), "kept");
}

TEST_F(EnvironmentTab, SaveIntoAFolderThatCannotBeWrittenReportsAndKeepsTheGridAndTheName) {
  const QString before = dir_.filePath("before.Dat");
  w_->InputCell(21)->setText(before);
  w_->FG2->SetTextMatrix(1, 1, "3");
  ui::PromptScript script;
  // The folder does not exist, so the write itself fails. The missing file also means that no
  // overwrite question is asked, and the one message is the failure.
  script.choose(dir_.filePath("no/such/x.Dat")).answer(ui::Answer::OK);
  w_->EnvSaveAs->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.asked()[1].message.icon, ui::Icon::Critical);
  EXPECT_EQ(w_->FG2->TextMatrix(1, 1), "3");
  // The box names the file it named: the one refused was not written.
  EXPECT_EQ(w_->InputCell(21)->text(), before);
}

TEST_F(EnvironmentTab, ViewStartsTheEditorOnlyForAnExistingFile) {
  std::vector<QStringList> started;
  // Records the arguments and reports success, so no editor is really started.
  ruvx::SetProgramStarter([&](const QString&, const QStringList& args) {
    started.push_back(args);
    return true;
  });
  w_->Command14->click();
  w_->InputCell(21)->setText(dir_.filePath("gone.Dat"));
  w_->Command14->click();
  EXPECT_TRUE(started.empty());
  const QString path = dir_.filePath("here.Dat");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  w_->InputCell(21)->setText(path);
  w_->Command14->click();
  // Put back before the assertions, which may leave the test early: the starter refers to the
  // local list and must not outlive it.
  ruvx::SetProgramStarter(nullptr);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started[0].contains(path));
}

TEST_F(EnvironmentTab, SimulationValuesAreMetricWhateverTheGridShows) {
  for (int m = 1; m <= 12; ++m)
    for (int v = 1; v <= 8; ++v) w_->FG2->SetTextMatrix(m, v, "1");
  w_->IsLoading = true;  // English relabels without converting
  w_->Option5[1]->setChecked(true);
  w_->IsLoading = false;
  // 50 in an English temperature column is (50 - 32) * 5 / 9 = 10 in metric, the value expected
  // from both calls below.
  w_->FG2->SetTextMatrix(3, 1, "50");
  rt::DoubleArray table(0, 12, 0, 8);
  w_->ReadAllEnvironmentInfo(table);
  EXPECT_NEAR(table(3, 1), 10, 1e-9);
  double v[8];
  std::string err;
  // The date lies in March, so the values come from grid row 3, where the 50 was put. The fifth
  // output is the wind.
  ASSERT_TRUE(w_->GetEnvironmentInfo(rt::DateTime::FromParts(2025, 3, 2).serial(), v[0], v[1], v[2], v[3], v[4],
                                     v[5], v[6], v[7], false, err));
  EXPECT_NEAR(v[0], 10, 1e-9);
  EXPECT_NEAR(v[4], 1.609344, 1e-9);
}

TEST_F(EnvironmentTab, TheTwoSourcesExcludeEachOther) {
  EXPECT_TRUE(w_->Check13->isChecked());
  EXPECT_FALSE(w_->FrameDailyWeather->isEnabled());
  w_->Check12->setChecked(true);  // as a document's load sets it
  EXPECT_FALSE(w_->Check13->isChecked());
  EXPECT_FALSE(w_->FG2->isEnabled());
  EXPECT_FALSE(w_->EnvOpen->isEnabled());
  EXPECT_TRUE(w_->WeatherFileOpen->isEnabledTo(w_->FrameDailyWeather));  // itself, inside the frame that stays disabled

  w_->Check13->setChecked(true);
  EXPECT_FALSE(w_->Check12->isChecked());
  EXPECT_TRUE(w_->FG2->isEnabled());
  EXPECT_TRUE(w_->InputCell(21)->isEnabled());
  EXPECT_FALSE(w_->WeatherFileOpen->isEnabledTo(w_->FrameDailyWeather));

  // Unticking a source does not tick the other, so both can be off, and then the monthly controls
  // are disabled too.
  w_->Check13->setChecked(false);
  EXPECT_FALSE(w_->Check12->isChecked());
  EXPECT_FALSE(w_->FG2->isEnabled());
  EXPECT_FALSE(w_->Command14->isEnabled());
}

TEST_F(EnvironmentTab, ChoosingAWeatherFileTakesOnlyAnExistingOne) {
  ui::PromptScript script;
  script.choose(dir_.filePath("none.Txt"));
  // Called directly, because the button starts disabled and click() does nothing on a disabled
  // button.
  w_->ChooseWeatherFile();
  EXPECT_EQ(w_->InputCell(13)->text(), "");
  EXPECT_EQ(script.asked()[0].file.title, "Open Weather Data File");
  EXPECT_EQ(script.asked()[0].file.filter, "All Files (*.*)|*.*|Txt Files(*.Txt)|*.Txt");
  const QString path = dir_.filePath("w.Txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  script.choose(path);
  w_->ChooseWeatherFile();
  EXPECT_EQ(w_->InputCell(13)->text(), path);
}

}  // namespace
