// Ration groups in the growing/finishing window: the command-line option at the window's start,
// opening a file, copying a group into a period and the group report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/growing/RationFile.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

QString Fixture(const char* name) {
  return QString(RUVX_SOURCE_DIR) + "/app/growing/testdata/" + name;
}

class RationGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ruvx::SetSettingsFolder(dir_.path().toStdString());
  }
  void TearDown() override {
    frmGrow::ProgramCommandLine = nullptr;
    ruvx::SetSettingsFolder("");
  }
  // A window started with `commandLine`; the questions it asked land in `asked`.
  frmGrow* Open(const std::string& commandLine, std::vector<QString>* asked = nullptr) {
    frmGrow::ProgramCommandLine = [commandLine] { return commandLine; };
    ui::PromptScript script;
    auto* w = new frmGrow(main_);
    if (asked) {
      for (const QString& m : script.messages())
        if (m.startsWith("Could not")) asked->push_back(m);
    }
    return w;
  }

  ruvx::TestHome home_;
  QTemporaryDir dir_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
};

TEST_F(RationGroups, TheCommandLineOptionFillsTheList) {
  std::vector<QString> asked;
  frmGrow* w = Open("/data/a.RVX /F'" + Fixture("TwoGroups.Lst").toStdString() + "'", &asked);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(w->QORDAList->isEnabled());
  ASSERT_EQ(w->QORDAList->count(), 2);
  EXPECT_EQ(w->QORDAList->item(1)->text(), "Finisher");
  EXPECT_EQ(w->QORDAFileName, Fixture("TwoGroups.Lst").toStdString());
  EXPECT_TRUE(w->QORDAMetric);
}

TEST_F(RationGroups, AnUnreadableFileOnTheCommandLineIsReportedAndNamed) {
  std::vector<QString> asked;
  const std::string path = dir_.filePath("pen 1.Lst").toStdString();
  frmGrow* w = Open("/F'" + path + "'", &asked);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Could not load QORDA information from file '" + QString::fromStdString(path) +
                         "'\n\nFile not found. Nothing of it was used.");
  EXPECT_EQ(w->QORDAList->item(0)->text(), "Not available");
  EXPECT_FALSE(w->QORDAList->isEnabled());
  EXPECT_EQ(w->QORDAFileName, path);

  std::vector<QString> none;
  frmGrow* plain = Open("/data/a.RVX", &none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(plain->QORDAList->item(0)->text(), "Not available");
}

// A relative name in the option means the file beside the copy that was started: it is made
// whole there, so that a document saved in another folder names it whole and reopens it from
// wherever the program runs.
TEST_F(RationGroups, ARelativeOptionIsMadeWholeAndADocumentSavedElsewhereReopensIt) {
  const QString started = dir_.filePath("started"), elsewhere = dir_.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(started) && QDir().mkpath(elsewhere));
  ASSERT_TRUE(QFile::copy(Fixture("TwoGroups.Lst"), started + "/Rations.Lst"));
  ASSERT_TRUE(QFile::copy(RUVX_SOURCE_DIR "/data/Settings.DAT", dir_.filePath("Settings.DAT")));
  const QString kept = QDir::currentPath();
  struct Back {
    QString folder;
    ~Back() { QDir::setCurrent(folder); }
  } back{kept};
  ASSERT_TRUE(QDir::setCurrent(started));
  std::vector<QString> asked;
  frmGrow* w = Open("/F'Rations.Lst'", &asked);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(w->QORDAFileName, (started + "/Rations.Lst").toStdString());
  const QString document = elsewhere + "/Pens.RVX";
  {
    ui::PromptScript script;
    script.choose(document);
    w->Save->click();
  }
  ASSERT_TRUE(QDir::setCurrent(elsewhere));
  frmGrow::ProgramCommandLine = [] { return std::string(); };
  ui::PromptScript script;
  auto* reopened = new frmGrow(main_, document);
  EXPECT_TRUE(script.messages().empty()) << script.messages().front().toStdString();
  EXPECT_EQ(reopened->QORDAFileName, (started + "/Rations.Lst").toStdString());
  ASSERT_EQ(reopened->QORDAList->count(), 2);
  EXPECT_EQ(reopened->QORDAList->item(1)->text(), "Finisher");
}

TEST_F(RationGroups, CommandsBeforeAnyFileAndAfterAnEmptyOne) {
  frmGrow* w = Open("");
  {
    ui::PromptScript script;
    w->Command12->click();
    w->Command13->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], "You have to select a QORDA information");
  }
  QTemporaryDir dir;
  const QString empty = dir.filePath("empty.Lst");
  QFile f(empty);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("0,1,#TRUE#\r\n\"Corn\"\r\n");
  f.close();
  ui::PromptScript script;
  script.choose(empty);
  w->Command11->click();
  EXPECT_EQ(w->QORDAList->count(), 0);
  EXPECT_TRUE(w->QORDAList->isEnabled());
  w->Command12->click();
  EXPECT_EQ(script.messages().back(), "You have to open a QORDA information file");
  // The emptied list is a set shown: a further file asks before it replaces it.
  script.choose(Fixture("TwoGroups.Lst")).answer(ui::Answer::Yes);
  w->Command11->click();
  EXPECT_EQ(script.messages().back(), "Do you want to replace the current QORDA group information?");
  EXPECT_EQ(w->QORDAList->count(), 2);
}

TEST_F(RationGroups, OpeningASecondFileAnsweredNoKeepsTheFirst) {
  frmGrow* w = Open("");
  ui::PromptScript script;
  script.choose(Fixture("TwoGroups.Lst"));
  w->Command11->click();
  EXPECT_EQ(script.asked()[0].file.title, "Open QORDA Information File");
  EXPECT_EQ(script.asked()[0].file.filter, "All Files (*.*)|*.*|QORDA Info(*.Lst)|*.Lst");
  EXPECT_TRUE(script.messages().empty());
  script.choose(Fixture("OneGroupEnglish.Lst")).answer(ui::Answer::No);
  w->Command11->click();
  EXPECT_EQ(script.messages().back(), "Do you want to replace the current QORDA group information?");
  EXPECT_EQ(w->QORDAList->count(), 2);
  EXPECT_EQ(w->QORDAGroupNames(1), "Starter");
  EXPECT_EQ(w->QORDAFileName, Fixture("TwoGroups.Lst").toStdString());

  script.choose(Fixture("Short.Lst"));
  w->Command11->click();
  // The item the file lacks is named; nothing of the file is used.
  EXPECT_EQ(script.messages().back(), "Could not load QORDA information from file '" + Fixture("Short.Lst") +
                                          "'\n\nthe file ends before item 18 (group 1's % as DM of feed 2); it should "
                                          "hold 19 items for its 1 group and 2 feeds. Nothing of it was used.");
  EXPECT_EQ(w->QORDAList->count(), 2);

  script.choose(Fixture("OneGroupEnglish.Lst")).answer(ui::Answer::Yes);
  w->Command11->click();
  EXPECT_EQ(w->QORDAList->count(), 1);
  EXPECT_FALSE(w->QORDAMetric);
  EXPECT_EQ(w->QORDAFileName, Fixture("OneGroupEnglish.Lst").toStdString());
}

TEST_F(RationGroups, CopyingTheSecondGroupIntoPeriodThree) {
  frmGrow* w = Open("/F'" + Fixture("TwoGroups.Lst").toStdString() + "'");
  w->ModelSettings(0) = w->ModelSettings(1) = 1;  // no settings file here: NEm multipliers of 1
  w->QORDAList->setCurrentRow(1);
  w->FG1->SetCurrentCell(3, 1);
  ui::PromptScript script;
  script.answer(ui::Answer::No);
  w->Command12->click();
  EXPECT_EQ(script.messages()[0], "Do you want to copy the QORDA information of 'Finisher' to Period ' 3' ?");
  EXPECT_EQ(w->FG1->TextMatrix(3, 1), "");
  script.answer(ui::Answer::Yes);
  w->Command12->click();
  const char* expected[] = {"90", "118", "5.5", "1", "2", "98", "3.1", "0.18"};
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(w->FG1->TextMatrix(3, c), expected[c - 1]) << c;
  EXPECT_EQ(w->PeriodDays(3), 90);
  EXPECT_DOUBLE_EQ(w->PeriodME(3), 3.1);
  EXPECT_GT(w->PeriodNEm(3), 0);
  EXPECT_EQ(w->PeriodFeeds[3](1, 1), "Corn");
  EXPECT_EQ(w->PeriodFeeds[3](2, 2), "15");
  EXPECT_EQ(w->PeriodFeeds[3](3, 2), "0.08");
  // The period's two slots grow to the group's three feeds, as the diet dialog grows them.
  EXPECT_EQ(w->PeriodFeeds[3].ubound(2), 3);
  EXPECT_EQ(w->PeriodFeeds[3](1, 3), "Supplement");
  EXPECT_EQ(w->PeriodFeeds[3](2, 3), "5");

  // The title row takes nothing.
  w->FG1->SetCurrentCell(0, 1);
  script.answer(ui::Answer::Yes);
  const QString title = w->FG1->TextMatrix(0, 1);
  w->Command12->click();
  EXPECT_EQ(w->FG1->TextMatrix(0, 1), title);
}

// A ration file of one group of `feeds` feeds, named "Feed 1" and on, whose shares make 100 %.
QString OneGroupOf(const QTemporaryDir& dir, int feeds) {
  const QString path = dir.filePath(QString("Group%1.Lst").arg(feeds));
  QByteArray text = "1," + QByteArray::number(feeds) + ",#TRUE#\r\n\"Ration\",\"R\",28,120,0.21,100,2.9,5,1.1,2\r\n";
  for (int k = 1; k <= feeds; ++k) text += (k > 1 ? "," : "") + QByteArray("\"Feed ") + QByteArray::number(k) + "\"";
  text += "\r\n";
  for (int k = 1; k <= feeds; ++k)
    text += (k > 1 ? ",\"" : "\"") + QByteArray::number(100.0 / feeds, 'g', 15) + "\",\"0." + QByteArray::number(k) + "\"";
  text += "\r\n";
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

// A group reaches the period whole, whatever slots the period had: the slots grow to the group's
// feeds, those beyond them are emptied, and the saved document brings every feed back.
TEST_F(RationGroups, AGroupReachesThePeriodWholeAndTheDocumentKeepsIt) {
  for (int feeds : {2, 4, 8})
    for (int periodSlots : {2, 4, 8}) {
      SCOPED_TRACE(std::to_string(feeds) + " feeds into " + std::to_string(periodSlots) + " periodSlots");
      frmGrow* w = Open("/F'" + OneGroupOf(dir_, feeds).toStdString() + "'");
      for (auto& period : w->PeriodFeeds) period.redim(0, 3, 0, periodSlots);
      for (int k = 1; k <= periodSlots; ++k) w->PeriodFeeds[1](1, k) = "Former feed";
      w->QORDAList->setCurrentRow(0);
      w->FG1->SetCurrentCell(1, 1);
      const QString path = dir_.filePath("Copied.RVX");
      {
        ui::PromptScript script;
        script.answer(ui::Answer::Yes).choose(path).answer(ui::Answer::Yes);
        w->Command12->click();
        w->Save->click();
      }
      frmGrow* back = Open("");
      {
        ui::PromptScript script;
        script.choose(path);
        back->Load->click();
      }
      for (frmGrow* window : {w, back}) {
        const auto& period = window->PeriodFeeds[1];
        ASSERT_EQ(period.ubound(2), std::max(feeds, periodSlots));
        for (int k = 1; k <= feeds; ++k) {
          EXPECT_EQ(period(1, k), "Feed " + std::to_string(k));
          EXPECT_EQ(period(3, k), "0." + std::to_string(k));
        }
        for (int k = feeds + 1; k <= periodSlots; ++k) EXPECT_EQ(period(1, k), "") << k;
      }
    }
}

// Units follow the file: an English file's figures per lb come into a metric window per kg and a
// metric file's into an English window per lb, kept whole; the period's feed costs are per kg.
TEST_F(RationGroups, AGroupComesInTheWindowsUnits) {
  frmGrow* w = Open("/F'" + Fixture("OneGroupEnglish.Lst").toStdString() + "'");
  w->ModelSettings(15) = 0.4536;
  w->QORDAList->setCurrentRow(0);
  w->FG1->SetCurrentCell(2, 1);
  ui::PromptScript script;
  script.answer(ui::Answer::Yes);
  w->Command12->click();
  EXPECT_EQ(w->FG1->TextMatrix(2, 7), "2.866");  // ME, Mcal/kg
  EXPECT_EQ(w->FG1->TextMatrix(2, 8), "0.2");    // $/kg DM, shown to the cent
  EXPECT_DOUBLE_EQ(w->PeriodME(2), 1.3 / 0.4536);
  EXPECT_DOUBLE_EQ(w->PeriodDietCost(2), 0.09 / 0.4536);
  EXPECT_EQ(w->PeriodFeeds[2](3, 1), "0.11025");  // 0.05 $/lb as the diet dialog takes it
  EXPECT_EQ(w->PeriodFeeds[2](3, 2), "0.0882");

  w->Flags.MetricUnits = false;  // the window counts its values as English
  script.choose(Fixture("TwoGroups.Lst")).answer(ui::Answer::Yes);
  w->Command11->click();
  w->QORDAList->setCurrentRow(1);
  w->FG1->SetCurrentCell(3, 1);
  script.answer(ui::Answer::Yes);
  w->Command12->click();
  EXPECT_EQ(w->FG1->TextMatrix(3, 7), "1.406");  // 3.1 Mcal/kg per lb
  EXPECT_DOUBLE_EQ(w->PeriodDietCost(3), 0.18 * 0.4536);
  EXPECT_EQ(w->PeriodFeeds[3](3, 1), "0.12");  // kept per kg
}

TEST_F(RationGroups, TheReportGoesToTheSharedInformationWindow) {
  frmGrow* w = Open("/F'" + Fixture("TwoGroups.Lst").toStdString() + "'");
  w->Command13->click();  // nothing selected: nothing shown
  EXPECT_FALSE(ruvx::frmInfo::SharedExists() && ruvx::frmInfo::Shared().isVisible());
  w->QORDAList->setCurrentRow(0);
  w->Command13->click();
  ruvx::frmInfo& info = ruvx::frmInfo::Shared();
  EXPECT_TRUE(info.isVisible());
  EXPECT_EQ(info.Tag, "Info");
  EXPECT_EQ(info.windowTitle(), "Info");
  const QString text = info.TxtInfo->toPlainText();
  EXPECT_TRUE(text.startsWith("Animal Information\nMetric unit\nGroup Name            : Starter\n"));
  EXPECT_TRUE(text.contains("Corn                  65.50   0.12\n"));
  info.close();
}

}  // namespace
