/*
 * Exercises the growing/finishing window without a user: its opening state, the settings file and
 * grid, both unit switches, the option controls, the result grid and the report. The fixture
 * supplies a home, a settings folder and a main window, and each test opens one or more windows on
 * it, acts through the widgets or sent events, and reads back widgets, window fields and
 * program-wide flags. Those flags, the pending file path, the implant hook and the shared info
 * window outlive a single window, so tests set, reset or delete them. Prompts are answered and
 * recorded by a PromptScript, which has to be in scope before the action that asks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QToolButton>
#include <map>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestSettings.h"
#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

// Members are built in the order they are declared and destroyed in reverse, so the home and the
// settings folder exist before the main window and outlast it. A new member that the main window
// depends on must be declared above main_.
class GrowWindow : public ::testing::Test {
 protected:
  // The pending path and the implant hook are static state shared by the whole test program, so
  // they are cleared here as well as in TearDown; a value left behind by one test would otherwise
  // change how the next window opens. A settings folder that is not ready is a fatal failure here,
  // which keeps the test body from running.
  void SetUp() override {
    ui::QtTestApp();
    ruvx::PendingFilePath.clear();
    // The implant table is a modal window: no test may wait on it unless it asks to.
    frmGrow::ShowImplantStrategies = nullptr;
    ASSERT_TRUE(settings_.ready());
  }
  void TearDown() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
  }
  void WriteSettings(const QByteArray& content) { settings_.write(content); }
  QString settingsPath() const { return settings_.settingsFile(); }
  // A window made with no questions expected; any question asked fails the test.
  frmGrow* Open() {
    // The script lives only until Open returns. A test that expects a question later, on closing
    // for instance, has to create its own.
    ui::PromptScript script;
    auto* w = new frmGrow(main_);
    // A non-fatal check, so the window is still returned and the test goes on after an unexpected
    // question.
    EXPECT_TRUE(script.messages().empty());
    return w;
  }
  // A press and release of a mouse button over a Unit option, as the user makes them.
  static void PressUnit(frmGrow& w, int index, Qt::MouseButton button) {
    // The events go through the widget instead of calling setChecked, because the button matters:
    // a right press sets the flag that makes the switch relabel without converting. sendEvent is
    // synchronous, so the switch has finished when this helper returns.
    QRadioButton* option = w.Unit[index];
    const QPointF at = option->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, option->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(option, &press);
    // On a release the set of buttons still held is empty, hence NoButton in the second place,
    // whereas the press names its button twice.
    QMouseEvent release(QEvent::MouseButtonRelease, at, option->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(option, &release);
  }

  ruvx::TestHome home_;
  ruvx::TestSettingsFolder settings_;
  // The application comes before the main window it holds.
  struct App {
    // Qt needs an application object before any widget is made. SetUp runs after the fixture's
    // members are built, so its own call would come too late for main_; this constructor makes the
    // call in time.
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
};

TEST_F(GrowWindow, ANewWindowStartsEmptyOnTheInputsTab) {
  // Both flags start at the opposite of what a new window sets, so the checks below prove that
  // opening the window changed them.
  ruvx::MetricUnits = false;
  ruvx::UseImplants = true;
  frmGrow* w = Open();
  EXPECT_EQ(w->windowTitle(), "Growing/Finishing Cattle");
  EXPECT_EQ(w->SubWindow()->mdiArea(), main_.mdiArea);
  EXPECT_EQ(w->SSTab1->currentIndex(), 0);
  EXPECT_EQ(w->SSTab1->tabText(0), "Group Management");
  EXPECT_EQ(w->SSTab2->tabText(w->SSTab2->currentIndex()), "Inputs");
  EXPECT_TRUE(w->Unit[0]->isChecked());
  EXPECT_TRUE(w->Option6[0]->isChecked());
  EXPECT_TRUE(w->Option13[0]->isChecked());
  EXPECT_TRUE(ruvx::MetricUnits);
  EXPECT_TRUE(ruvx::BeefCattle);
  EXPECT_FALSE(ruvx::UseImplants);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(w->InputCell(0)->text(), QString("%1/%2/%3")
                                         .arg(QLocale::c().monthName(today.month(), QLocale::ShortFormat))
                                         .arg(today.day(), 2, 10, QChar('0'))
                                         .arg(today.year()));
  // Box 5 holds the number of growth periods. The 5 shown here matches the upper bound of the
  // period arrays and the six rows of FG1, which are one title row and five periods.
  EXPECT_EQ(w->InputCell(5)->text(), "5");
  EXPECT_EQ(w->QORDAList->count(), 1);
  EXPECT_EQ(w->QORDAList->item(0)->text(), "Not available");
  EXPECT_FALSE(w->QORDAList->isEnabled());
  // Initial texts and states of a few boxes of each tab.
  EXPECT_EQ(w->InputCell(22)->text(), "1.50");
  EXPECT_EQ(w->InputCell(60)->text(), "2.65");
  EXPECT_TRUE(w->InputCell(60)->isReadOnly());
  EXPECT_FALSE(w->InputCell(49)->isEnabled());
  EXPECT_TRUE(w->InputCell(50)->isEnabled());
  // isHidden tells whether the box itself was hidden. It does not depend on the window being on
  // screen, and this window has not been shown.
  EXPECT_TRUE(w->InputCell(51)->isHidden());
  EXPECT_FALSE(w->FrameGainProjection->isEnabled());
  EXPECT_TRUE(w->Option1[1]->isChecked());
  EXPECT_FALSE(w->Command5->isEnabled());
  EXPECT_FALSE(w->Fg3->isEnabled());
  EXPECT_EQ(w->Text3->text(), "500");
  // The box numbers have gaps: asking for 11 raises an error instead of returning a null pointer.
  EXPECT_THROW(w->InputCell(11), rt::Error);
  // Period arrays and grids.
  EXPECT_EQ(w->PeriodBCS.ubound(), 5);
  EXPECT_EQ(w->PeriodBCS(1), 5);
  EXPECT_EQ(w->PeriodActivity(5), 1.1);
  // Periods count from 1. Element 0 exists but keeps 0 and not the starting score of 5.
  EXPECT_EQ(w->PeriodBCS(0), 0);
  EXPECT_EQ(w->PeriodFeeds[15].ubound(2), 2);
  EXPECT_EQ(w->FG1->Rows(), 6);
  EXPECT_EQ(w->FG1->TextMatrix(3, 0), " 3");
  EXPECT_EQ(w->FG1->TextMatrix(0, 7), "ME, Mcal/kg");
  EXPECT_EQ(w->FG2->TextMatrix(12, 0), "Dec");
  EXPECT_EQ(w->FG2->TextMatrix(0, 5), "Wind, kph");
  EXPECT_EQ(w->ResultGrid->Cols(), 47);
  // Only the title row is there until a simulation adds days.
  EXPECT_EQ(w->ResultGrid->Rows(), 1);
  ui::PromptScript quit;  // the close asks whether to quit; the default is Yes
  w->SubWindow()->close();
}

TEST_F(GrowWindow, EachNewWindowResetsTheProgramWideFlags) {
  frmGrow* first = Open();
  // Switches the first window to English units and implants, which also writes the program-wide
  // flags. The second window then sets those flags back to metric and no implants, so from there
  // on the globals and the first window disagree.
  first->Unit[1]->setChecked(true);
  first->Check5[0]->setChecked(true);
  EXPECT_FALSE(ruvx::MetricUnits);
  frmGrow* second = Open();
  EXPECT_TRUE(ruvx::MetricUnits);
  EXPECT_FALSE(ruvx::UseImplants);
  EXPECT_TRUE(first->Unit[1]->isChecked());  // the first window keeps showing its own choice
  EXPECT_TRUE(second->Unit[0]->isChecked());
  // ... and keeps computing with it.
  EXPECT_FALSE(first->OwnFlags().MetricUnits);
  EXPECT_TRUE(first->OwnFlags().UseImplants);
  EXPECT_TRUE(second->OwnFlags().MetricUnits);
  EXPECT_FALSE(second->OwnFlags().UseImplants);
}

TEST_F(GrowWindow, APendingDocumentNamesTheWindow) {
  const QString path50 = "/home/user/Documents/KELO/RUVX Files/feedlot12.RVX";
  // The length matters: 50 characters is the longest path the title takes whole, and the 51
  // characters of the second path are shortened. A change to the sample path has to keep this
  // count.
  ASSERT_EQ(path50.size(), 50);
  ruvx::PendingFilePath = path50.toStdString();
  // Stays in scope for both constructions, so a prompt raised while a path is handled is recorded
  // and does not block the test.
  ui::PromptScript script;
  frmGrow* w = new frmGrow(main_);
  EXPECT_EQ(w->windowTitle(), "RUVX - Growing/Finishing Cattle (" + path50 + ")");

  const QString path51 = "/" + path50;
  // This window gets its path as an argument, while the first one found its path in
  // PendingFilePath.
  frmGrow* longer = new frmGrow(main_, path51);
  // The window's Load takes the pending path and names a long one in its own words.
  EXPECT_TRUE(ruvx::PendingFilePath.empty());
  EXPECT_EQ(longer->windowTitle(),
            "Growing/Finishing Cattle (" + QString::fromStdString(ruvx::ShortenPath(path51.toStdString(), 50)) + ")");
}

TEST_F(GrowWindow, CloseAndEscapeCloseTheWindow) {
  QPointer<frmGrow> w = Open();
  ui::PromptScript quit;  // the close asks whether to quit; the default is Yes
  w->Return->click();
  // Closing only schedules the deletion. No event loop runs in the test, so the deferred deletes
  // are delivered by hand, and only then does the QPointer turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());

  QPointer<frmGrow> other = Open();
  other->SubWindow()->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to an input box and not to the window, which shows that Escape closes the window
  // while a child has the focus.
  QCoreApplication::sendEvent(other->InputCell(9), &escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(other.isNull());
}

// ---- model settings ----

TEST_F(GrowWindow, SettingsAreReadIntoTheGridWithFourDecimals) {
  frmGrow* w = Open();
  // Settings are numbered from 0, while the grid holds them in rows from 1. Rows 1 to 5 carry an
  // ON and an OFF value, settings 0 to 9; from row 6 on there is one value a row, so setting k
  // stands in row k - 4. Setting 15 is therefore in row 11, and setting 18, the last, in row 14.
  EXPECT_EQ(w->ModelSettings(15), 0.4536);
  EXPECT_EQ(w->Fg3->Rows(), 25);
  EXPECT_EQ(w->Fg3->Cols(), 3);
  EXPECT_EQ(w->Fg3->TextMatrix(0, 1), "ON Value");
  EXPECT_EQ(w->Fg3->TextMatrix(2, 0), "When using IONOPHORE & calculating ADG, Diet NEm multiplier");
  EXPECT_EQ(w->Fg3->TextMatrix(1, 1), "1.1200");
  EXPECT_EQ(w->Fg3->TextMatrix(1, 2), "1.0000");
  EXPECT_EQ(w->Fg3->TextMatrix(11, 1), "0.4536");
  EXPECT_EQ(w->Fg3->TextMatrix(6, 1), "478.0000");
  // Row 6 is the first with a single value, so its OFF cell stays empty.
  EXPECT_EQ(w->Fg3->TextMatrix(6, 2), "");
  // Names end at row 14. Rows 15 to 24 are blank filler.
  EXPECT_EQ(w->Fg3->TextMatrix(15, 0), "");
}

TEST_F(GrowWindow, AShortSettingsFileGivesTheRestTheDeliveredValuesAndSaysSo) {
  WriteSettings("1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n.9\r\n400\r\n.7\r\n.25\r\n.95\r\n.9\r\n.4536\r\n2.54\r\n");
  ui::PromptScript script;
  frmGrow* w = new frmGrow(main_);
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"RUVX Settings file: these lines cannot be used; their settings take the values "
                                 "delivered with the program:\n"
                                 "   line 18, \"Unit: miles (mi) to kilometers (km)\": the file has no such line; "
                                 "1.609344 is used\n"
                                 "   line 19, \"Price interval for profit analysis ($/kg)\": the file has no such line; "
                                 ".05 is used"});
  EXPECT_EQ(w->ModelSettings(9), 0.9);
  EXPECT_EQ(w->ModelSettings(10), 400);
  EXPECT_EQ(w->ModelSettings(17), 1.609344);
  EXPECT_EQ(w->Fg3->TextMatrix(5, 2), "0.9000");
  // The cell shows four decimals while the setting keeps 1.609344.
  EXPECT_EQ(w->Fg3->TextMatrix(13, 1), "1.6093");
  EXPECT_EQ(w->Fg3->TextMatrix(14, 1), "0.0500");
}

TEST_F(GrowWindow, AMissingSettingsFileIsReportedAndTheWindowOpensWithZeros) {
  QFile::remove(settingsPath());
  ui::PromptScript script;
  frmGrow* w = new frmGrow(main_);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.last().message.text, "RUVX Settings file was not found. The model will not work properly");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  EXPECT_EQ(script.last().message.buttons, ui::Buttons::OK);
  // With no file there are no delivered values to fall back on: all 19 settings are 0. This
  // differs from a short file, where only the missing lines are replaced.
  for (int k = 0; k < 19; ++k) EXPECT_EQ(w->ModelSettings(k), 0) << k;
  // The names do not come from the file, so they show even when it is missing; the value cells are
  // left empty, not filled with zeros.
  EXPECT_EQ(w->Fg3->TextMatrix(1, 0), "When using IONOPHORE, Diet NEm multiplier");
  EXPECT_EQ(w->Fg3->TextMatrix(1, 1), "");
}

TEST_F(GrowWindow, ASettingsFileWithRefusedLinesKeepsTheOthersNamesThemAndSavesWhatItShows) {
  // The shipped file with line 3 spoiled by letters, line 12 by a number beyond a double and
  // line 16, the kilograms a pound, by a 0 that the unit switch would divide by.
  QList<QByteArray> lines = QByteArray(ruvx::kDefaultSettingsText).split('\n');
  lines[2] = " abc \r";
  lines[11] = " 1e999 \r";
  lines[15] = " 0 \r";
  WriteSettings(lines.join('\n'));
  ui::PromptScript script;
  frmGrow* w = new frmGrow(main_);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.last().message.text,
            "RUVX Settings file: these lines cannot be used; their settings take the values delivered with the "
            "program:\n"
            "   line 3, \"When using IONOPHORE & calculating ADG, Diet NEm multiplier (ON Value)\": \"abc\" is not a "
            "number; 1.12 is used\n"
            "   line 12, \"Efficiency for fat deposition in gain\": \"1e999\" is not a number; .75 is used\n"
            "   line 16, \"Unit: pounds (lb) to kilograms (kg)\": \"0\" is outside the range its meaning allows: "
            "from 0.45 to 0.46; .4536 is used");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  EXPECT_EQ(w->ModelSettings(0), 1.12);
  EXPECT_EQ(w->ModelSettings(2), 1.12);
  EXPECT_EQ(w->ModelSettings(11), 0.75);
  EXPECT_EQ(w->ModelSettings(15), 0.4536);
  EXPECT_EQ(w->Fg3->TextMatrix(2, 1), "1.1200");  // the refused lines show the values in use
  EXPECT_EQ(w->Fg3->TextMatrix(7, 1), "0.7500");
  EXPECT_EQ(w->Fg3->TextMatrix(11, 1), "0.4536");

  // Save writes the grid as shown: the delivered file again.
  w->Command18->click();
  // The count is still 1, the message given on opening: saving asked and reported nothing more.
  EXPECT_EQ(script.messages().size(), 1u);
  QFile f(settingsPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(ruvx::kDefaultSettingsText));
}

TEST_F(GrowWindow, SaveSettingsWritesNothingWhileACellShowsNoNumber) {
  // A cell holding letters, and the empty grid of a missing file.
  for (const bool missing : {false, true}) {
    if (missing) QFile::remove(settingsPath());
    ui::PromptScript script;
    frmGrow* w = new frmGrow(main_);
    if (!missing) w->Fg3->SetTextMatrix(1, 2, "one");
    // The missing file has already caused one message on opening and the intact file none, so the
    // message from Save is counted from here.
    const int before = static_cast<int>(script.messages().size());
    w->Command18->click();
    ASSERT_EQ(static_cast<int>(script.messages().size()), before + 1) << missing;
    const QString said = script.last().message.text;
    EXPECT_TRUE(said.startsWith(QString("The settings file was not saved: these settings cannot be used and keep the "
                                        "values they had:\n   \"When using IONOPHORE, Diet NEm multiplier (") +
                                (missing ? "ON Value)\": \"\" is not a number" : "OFF Value)\": \"one\" is not a number")))
        << said.toStdString();
    // The heading ends in one line break and the listed settings are separated by one each.
    // Nineteen empty cells give 1 + 18 = 19 breaks, a single bad cell gives 1.
    EXPECT_EQ(said.count('\n'), missing ? 19 : 1) << missing;
    if (missing) {
      // A refused save must not leave a new, partly filled file behind.
      EXPECT_FALSE(QFile::exists(settingsPath()));
    } else {
      QFile f(settingsPath());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // In the other case the old file has to stay byte for byte as it was, so the refusal comes
      // before anything is written.
      EXPECT_EQ(f.readAll(), QByteArray(ruvx::kDefaultSettingsText));
    }
  }
}

TEST_F(GrowWindow, ApplyTakesTheGridAndSaveWritesNineteenLines) {
  frmGrow* w = Open();
  w->Fg3->SetTextMatrix(11, 1, "abc");
  w->Fg3->SetTextMatrix(1, 2, "0.9");
  w->Fg3->SetTextMatrix(20, 1, "999");  // rows past the table are not settings
  EXPECT_EQ(w->ModelSettings(1), 1);  // editing alone changes nothing
  {
    ui::PromptScript script;
    // Applying works cell by cell: the refused cell keeps its old setting and is shown again with
    // it, while the 0.9 typed in another cell takes effect in the same click.
    w->Command19->click();
    EXPECT_EQ(script.messages(),
              std::vector<QString>{"These settings were not applied and keep the values they had:\n"
                                   "   \"Unit: pounds (lb) to kilograms (kg)\": \"abc\" is not a number"});
  }
  EXPECT_EQ(w->ModelSettings(15), 0.4536);  // text is refused, never read as 0
  EXPECT_EQ(w->ModelSettings(1), 0.9);
  EXPECT_EQ(w->Fg3->TextMatrix(11, 1), "0.4536");  // the grid shows the value in use again

  w->Fg3->SetTextMatrix(11, 1, "0.45");
  ui::PromptScript script;
  // Save also applies the grid: setting 15 becomes 0.45 without a click on the apply button.
  w->Command18->click();
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(w->ModelSettings(15), 0.45);
  QFile f(settingsPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_EQ(text.count("\r\n"), 19);
  // The file holds each number between two blanks and without a leading zero, so 0.9 is written as
  // .9; the .9 on the second line was typed before the first apply.
  EXPECT_TRUE(text.startsWith(" 1.12 \r\n .9 \r\n"));
  EXPECT_TRUE(text.contains("\r\n .45 \r\n 2.54 \r\n"));
  // A window opened afterwards reads the saved values.
  EXPECT_EQ(Open()->ModelSettings(15), 0.45);
}

TEST_F(GrowWindow, EditingTheSettingsNeedsConfirmation) {
  frmGrow* w = Open();
  {
    ui::PromptScript script;
    // The answer is queued before the tick, because the question is asked and answered inside
    // setChecked.
    script.answer(ui::Answer::No);
    w->Check26->setChecked(true);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.last().message.text,
              "Changing the contents of the Settings may change the performance of the RUVX model. Do you want to "
              "proceed?");
    EXPECT_EQ(script.last().message.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  }
  // After a No the box has unticked itself and the grid stays locked.
  EXPECT_FALSE(w->Check26->isChecked());
  EXPECT_FALSE(w->Fg3->isEnabled());
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes);
    w->Check26->setChecked(true);
    EXPECT_TRUE(w->Fg3->isEnabled());
    w->Check26->setChecked(false);
    // Still one message: ticking asked, and unticking did not.
    EXPECT_EQ(script.messages().size(), 1u);
  }
  EXPECT_FALSE(w->Fg3->isEnabled());
}

// Ticked by the user, with the mouse or the space bar: every tick asks, also the one right after
// a No, and the box and the grid agree after each answer.
TEST_F(GrowWindow, EveryTickOfTheSettingsBoxAsks) {
  auto byMouse = [](QCheckBox* box) {
    // On the box itself: the box is wider than its caption, whose end takes no click.
    QStyleOptionButton option;
    // The style is asked where it draws the indicator, so the click lands on it whatever style,
    // font or box width is in use.
    option.initFrom(box);
    const QPointF at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
  };
  // The space bar ticks a check box when it is released, so both the press and the release have to
  // be sent.
  auto bySpace = [](QCheckBox* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(box, &release);
  };
  // The unary plus turns each lambda into a plain function pointer. Without it the two lambdas
  // have different types and could not share one initializer list.
  for (void (*tick)(QCheckBox*) : {+byMouse, +bySpace}) {
    frmGrow* w = Open();
    w->SSTab1->setCurrentIndex(4);  // where the user sees the box
    ui::PromptScript script;
    // Six ticks in a row, with the state expected after each. Two refusals in succession show that
    // a No leaves the box ready to ask again; the unticking steps expect no question.
    const struct {
      ui::Answer answer;  // None: no question is expected
      bool ticked;
    } steps[] = {
        {ui::Answer::No, false},  {ui::Answer::No, false}, {ui::Answer::Yes, true},
        {ui::Answer::None, false}, {ui::Answer::Yes, true}, {ui::Answer::None, false},
    };
    size_t asked = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE(i);
      if (steps[i].answer != ui::Answer::None) script.answer(steps[i].answer);
      tick(w->Check26);
      if (steps[i].answer != ui::Answer::None) ++asked;
      // The count is compared after each tick, so a question asked twice, or one left out, fails
      // at the step that caused it. Over the six steps it goes 1, 2, 3, 3, 4, 4.
      ASSERT_EQ(script.messages().size(), asked);
      if (asked) EXPECT_EQ(script.messages().back(), ruvx::kSettingsEditQuestion);
      EXPECT_EQ(w->Check26->isChecked(), steps[i].ticked);
      EXPECT_EQ(w->Fg3->isEnabled(), steps[i].ticked);
    }
    // An answer left over would mean that a question the table expects was not asked.
    EXPECT_EQ(script.unanswered(), 0);
  }
}

// ---- units ----

TEST_F(GrowWindow, SwitchingUnitsConvertsBoxesAndPeriodsInPlace) {
  // A left press converts with the window's settings. 300 kg / 0.4536 = 661.38 lb, 270 kg becomes
  // 595.24 lb, and 130 cm / 2.54 = 51.18 in.
  frmGrow* w = Open();
  w->InputCell(1)->setText("300");
  w->InputCell(10)->setText("130");
  w->FG1->SetTextMatrix(1, 7, "2.8");
  w->FG1->SetTextMatrix(1, 8, "0.25");
  PressUnit(*w, 1, Qt::LeftButton);
  EXPECT_FALSE(ruvx::MetricUnits);
  EXPECT_EQ(w->LabelCell(0)->text(), "iBW, lb");
  EXPECT_EQ(w->LabelCell(14)->text(), "CW (Min - Max, lb)");
  EXPECT_EQ(w->LabelCell(15)->text(), "BW (Min - Max, lb)");
  EXPECT_EQ(w->InputCell(1)->text(), "661.38");
  EXPECT_EQ(w->InputCell(2)->text(), "");  // an empty box is a value not given: it stays empty
  EXPECT_EQ(w->InputCell(3)->text(), "595.24");
  EXPECT_EQ(w->InputCell(10)->text(), "51.18");
  // A price per unit of mass goes the opposite way from a mass: it is multiplied, 1.50 x 0.4536 =
  // 0.68.
  EXPECT_EQ(w->InputCell(22)->text(), "0.68");  // $1.50/kg in $/lb
  EXPECT_EQ(w->InputCell(31)->text(), "9.98");
  EXPECT_EQ(w->InputCell(23)->text(), "7");     // per head: unchanged
  EXPECT_EQ(w->InputCell(60)->text(), "1.20");  // follows field 36 through the change handler
  EXPECT_EQ(w->FG1->TextMatrix(0, 7), "ME, Mcal/Lb");
  EXPECT_EQ(w->FG1->TextMatrix(0, 8), "$/Lb DM");
  EXPECT_EQ(w->FG1->TextMatrix(1, 7), "1.27");   // 2.8 x 0.4536 rounded to three decimals
  // 0.25 x 0.4536 = 0.1134, shown with two decimals.
  EXPECT_EQ(w->FG1->TextMatrix(1, 8), "0.11");
  EXPECT_EQ(w->FG1->TextMatrix(2, 3), "0");  // the grid, not the arrays, holds what was typed
  EXPECT_DOUBLE_EQ(w->PeriodME(1), 2.8 * 0.4536);  // shown rounded, kept whole
  EXPECT_DOUBLE_EQ(w->PeriodDietCost(1), 0.25 * 0.4536);

  // Back to metric: what is shown is rounded, what is kept comes back.
  PressUnit(*w, 0, Qt::LeftButton);
  EXPECT_TRUE(ruvx::MetricUnits);
  EXPECT_EQ(w->LabelCell(3)->text(), "HH, cm");
  // The box shows two decimals although the user typed 300; the typed text itself is kept beside
  // it, and it is the source of this conversion.
  EXPECT_EQ(w->InputCell(1)->text(), "300.00");
  EXPECT_EQ(w->InputCell(22)->text(), "1.50");
  EXPECT_EQ(w->FG1->TextMatrix(1, 7), "2.8");
  EXPECT_EQ(w->FG1->TextMatrix(1, 8), "0.25");
}

TEST_F(GrowWindow, MetricToEnglishAndBackKeepsEveryStoredValue) {
  // Boxes show two decimals, so a conversion starting from the shown text would drift: 1.53 $/kg
  // shows as 0.69 $/lb, and 0.69 / 0.4536 is about 1.521. The test passes only if the kept values
  // are used.
  frmGrow* w = Open();
  // Values whose English forms do not fit two decimals, a cheap diet among them.
  const std::map<int, const char*> typed = {{1, "281.3"},  {2, "559.7"}, {3, "271.1"}, {4, "379.9"}, {10, "118.3"},
                                            {51, "450.1"}, {52, "549.9"}, {22, "1.53"}, {58, "600.7"}, {30, "2.43"},
                                            {36, "3.07"},  {37, "2.01"},  {57, "2.11"}, {35, "21.7"}, {34, "33.1"},
                                            {31, "9.1"},   {32, "8.9"},   {8, "530.3"}};
  // Ties the table to the program's list of converted fields, so a field added there without a
  // value here stops the test.
  ASSERT_EQ(typed.size(), ruvx::InputFieldConversions().size());
  for (const auto& [field, text] : typed) w->InputCell(field)->setText(text);
  w->FG1->SetTextMatrix(1, 7, "2.55");
  w->FG1->SetTextMatrix(1, 8, "0.12");
  w->FG1->SetTextMatrix(2, 8, "0.13");

  PressUnit(*w, 1, Qt::LeftButton);
  EXPECT_EQ(w->FG1->TextMatrix(1, 8), "0.05");  // 0.0544 $/lb, shown rounded
  EXPECT_EQ(w->InputCell(22)->text(), "0.69");
  EXPECT_NEAR(ruvx::ToDouble(w->InputValueText(22)), 1.53 * 0.4536, 1e-12);  // the run reads the kept value
  EXPECT_EQ(w->InputValueText(60), w->InputValueText(36));  // the yield-grade price follows, kept whole
  PressUnit(*w, 0, Qt::LeftButton);

  // InputValueText gives the typed text back once the units are those it was typed in.
  for (const auto& [field, text] : typed)
    EXPECT_NEAR(ruvx::ToDouble(w->InputValueText(field)), ruvx::ToDouble(text), 1e-9) << "field " << field;
  // The arrays are filled from the grid on this call. Where a cell still shows the text it was
  // given by the conversion, the kept value is taken in place of the rounded one.
  w->GetAnimalDietInfo();
  EXPECT_NEAR(w->PeriodME(1), 2.55, 1e-12);
  EXPECT_NEAR(w->PeriodDietCost(1), 0.12, 1e-12);
  EXPECT_NEAR(w->PeriodDietCost(2), 0.13, 1e-12);

  // A value the user retypes counts as typed.
  PressUnit(*w, 1, Qt::LeftButton);
  // The new text differs from the 0.69 shown after the switch, so the kept value no longer applies
  // and the text itself is returned. The same rule makes 0.06 replace the kept diet cost of period
  // 1.
  w->InputCell(22)->setText("0.70");
  w->FG1->SetTextMatrix(1, 8, "0.06");
  w->GetAnimalDietInfo();
  EXPECT_EQ(w->InputValueText(22), "0.70");
  EXPECT_EQ(w->PeriodDietCost(1), 0.06);
}

TEST_F(GrowWindow, ARightPressRelabelsWithoutConverting) {
  frmGrow* w = Open();
  w->InputCell(1)->setText("300");
  PressUnit(*w, 1, Qt::RightButton);
  EXPECT_TRUE(w->Unit[1]->isChecked());
  // The flag stays set after the switch, until the next press of a mouse button on a Unit option
  // sets it anew.
  EXPECT_TRUE(w->UnitSwitchWithoutConversion);
  EXPECT_EQ(w->LabelCell(1)->text(), "AFBW, lb");
  // The number stands, but from now on it means 300 lb.
  EXPECT_EQ(w->InputCell(1)->text(), "300");
  EXPECT_EQ(w->InputCell(3)->text(), "270");
  // A left press on the selected option changes nothing; on the other it converts again.
  PressUnit(*w, 1, Qt::LeftButton);
  // The option was already selected, so no switch runs; the press only clears the flag, which lets
  // the next switch convert.
  EXPECT_EQ(w->InputCell(1)->text(), "300");
  PressUnit(*w, 0, Qt::LeftButton);
  // 300 lb x 0.4536 = 136.08 kg: the conversion starts from the number as relabelled, not from the
  // 300 kg first entered.
  EXPECT_EQ(w->InputCell(1)->text(), "136.08");
}

TEST_F(GrowWindow, UnitsSwitchedWhileLoadingOnlyRelabel) {
  frmGrow* w = Open();
  // The loading flag alone suppresses the conversion here; the option is set from code, with no
  // mouse press involved.
  w->IsLoading = true;
  w->Unit[1]->setChecked(true);
  EXPECT_FALSE(ruvx::MetricUnits);
  EXPECT_EQ(w->LabelCell(0)->text(), "iBW, lb");
  EXPECT_EQ(w->InputCell(3)->text(), "270");
}

TEST_F(GrowWindow, TheUnitsNoticeShowsWhenTheInfoWindowHoldsTextAndQuickSummaryIsOn) {
  frmGrow* w = Open();
  // The notice needs two things together, text in the shared info window and a ticked Check27. The
  // first switch has only the text and stays silent, the second has both.
  ruvx::frmInfo::Shared().SetText("earlier summary");
  {
    ui::PromptScript script;
    PressUnit(*w, 1, Qt::LeftButton);
    EXPECT_TRUE(script.messages().empty());
  }
  w->Check27->setChecked(true);
  {
    ui::PromptScript script;
    PressUnit(*w, 0, Qt::LeftButton);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.last().message.text,
              "The units in the Info header won't be changed. We suggest saving current Info text and clearing its "
              "content.");
    EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
  }
  // The shared window would outlive this test, and its text would bring up notices in later ones.
  delete &ruvx::frmInfo::Shared();
}

TEST_F(GrowWindow, TheEnvironmentGridConvertsItsOwnColumns) {
  frmGrow* w = Open();
  // Column c gets c x 10, so each result can be traced to its column: 10 oC gives 50.0 oF, 20
  // gives 68.0, 50 kph / 1.609344 gives 31.069 mph, and 60 cm / 2.54 gives 23.622 in.
  for (int c = 1; c <= 8; ++c) w->FG2->SetTextMatrix(1, c, QString::number(c * 10));
  w->FG2->SetTextMatrix(2, 1, "");
  w->Option5[1]->setChecked(true);
  EXPECT_EQ(w->FG2->TextMatrix(0, 1), "Tc, oF");
  EXPECT_EQ(w->FG2->TextMatrix(0, 7), "Hair Depth, in");
  EXPECT_EQ(w->FG2->TextMatrix(1, 1), "50.0");
  EXPECT_EQ(w->FG2->TextMatrix(1, 2), "68.0");
  EXPECT_EQ(w->FG2->TextMatrix(1, 3), "30");  // humidity, sunshine and coat code keep their text
  EXPECT_EQ(w->FG2->TextMatrix(1, 4), "40");
  EXPECT_EQ(w->FG2->TextMatrix(1, 5), "31.069");
  EXPECT_EQ(w->FG2->TextMatrix(1, 6), "23.622");
  EXPECT_EQ(w->FG2->TextMatrix(1, 8), "80");
  EXPECT_EQ(w->FG2->TextMatrix(2, 1), "");  // an empty cell stays empty
  EXPECT_TRUE(ruvx::MetricUnits);  // the window's own units do not change
  // This grid converts the text in its cells and keeps no exact value beside it, unlike the input
  // boxes, so going there and back can change the last digit: 31.069 x 1.609344 = 50.0007, shown
  // as 50.001.
  w->Option5[0]->setChecked(true);
  EXPECT_EQ(w->FG2->TextMatrix(1, 1), "10.0");
  EXPECT_EQ(w->FG2->TextMatrix(2, 1), "");
  EXPECT_EQ(w->FG2->TextMatrix(1, 5), "50.001");  // 31.069 mph, as shown, back in km/h
  EXPECT_EQ(w->FG2->TextMatrix(0, 1), "Tc, oC");
}

// ---- options ----

TEST_F(GrowWindow, TheImplantTableShowsOnceAndNotWhileLoading) {
  frmGrow* w = Open();
  int shown = 0;
  // A counter stands in for the modal table, which would wait for a user. It refers to a local
  // variable, so it must not be called once the test has ended; TearDown removes it.
  frmGrow::ShowImplantStrategies = [&] { ++shown; };
  w->IsLoading = true;
  w->Check5[0]->setChecked(true);
  EXPECT_TRUE(ruvx::UseImplants);
  // While a document is loading the flag is still taken over, but the table stays away, and this
  // tick does not use up its one showing.
  EXPECT_EQ(shown, 0);
  w->IsLoading = false;
  w->Check5[0]->setChecked(false);
  EXPECT_FALSE(ruvx::UseImplants);
  w->Check5[0]->setChecked(true);
  w->Check5[0]->setChecked(false);
  w->Check5[0]->setChecked(true);
  // Two ticks since loading ended, one showing: the table comes up for the first of them only.
  EXPECT_EQ(shown, 1);
  w->Check5[1]->setCheckState(Qt::PartiallyChecked);  // every value but unticked counts
  EXPECT_TRUE(ruvx::HolsteinBreed);
  w->Check5[2]->setChecked(true);
  EXPECT_TRUE(ruvx::UseIonophore);
  w->Option6[1]->setChecked(true);
  EXPECT_FALSE(ruvx::BeefCattle);
  EXPECT_TRUE(ruvx::DairyCattle);
}

TEST_F(GrowWindow, CarcassBasisRelabelsPrices) {
  frmGrow* w = Open();
  // Unticking the carcass basis changes only the wording, from carcass to BW. The price stays
  // 2.42, because no figure is converted between the two bases.
  w->Check6[0]->setChecked(false);
  EXPECT_EQ(w->LabelCell(30)->text(), "Select, $/kg or lb BW");
  EXPECT_EQ(w->LabelCell(34)->text(), "Low Choice, $/kg or lb BW");
  EXPECT_EQ(w->LabelCell(61)->text(), "YG, $/kg or lb BW");
  EXPECT_EQ(w->LabelCell(58)->text(), "BW, $/kg or lb BW");
  EXPECT_EQ(w->LabelCell(62)->text(), ", $/cwt BW");
  EXPECT_EQ(w->LabelCell(31)->text(), "Underweight, $/cwt BW");
  EXPECT_EQ(w->Check3->text(), "Compute SBW discounts ?");
  EXPECT_EQ(w->InputCell(30)->text(), "2.42");
  w->Check6[0]->setChecked(true);
  EXPECT_EQ(w->LabelCell(32)->text(), "Overweight, $/cwt carcass");
  EXPECT_EQ(w->Check3->text(), "Compute carcass discounts ?");
}

// Each option set is its own exclusive set: a click on its selected member keeps it selected,
// and selecting a member of one set leaves every other set's choice as it was.
TEST_F(GrowWindow, EachOptionSetKeepsItsChoiceWhenItsSelectedMemberIsClicked) {
  frmGrow* w = Open();
  // Notices are accepted without being checked, since the choices are what counts here.
  ui::PromptScript script;  // notices an option may give
  // Each entry pairs a name for failure messages with the radio buttons that should exclude one
  // another. An option set added to the window needs an entry here to be covered.
  const std::vector<std::pair<const char*, std::vector<QRadioButton*>>> sets = {
      {"Unit", {w->Unit.begin(), w->Unit.end()}},          {"Option6", {w->Option6.begin(), w->Option6.end()}},
      {"Option13", {w->Option13.begin(), w->Option13.end()}}, {"Option14", {w->Option14.begin(), w->Option14.end()}},
      {"Option1", {w->Option1.begin(), w->Option1.end()}},    {"Option11", {w->Option11.begin(), w->Option11.end()}},
      {"Option2", {w->Option2.begin(), w->Option2.end()}},    {"Option3", {w->Option3.begin(), w->Option3.end()}},
      {"Option9", {w->Option9.begin(), w->Option9.end()}},    {"Option10", {w->Option10.begin(), w->Option10.end()}},
      {"Option12", {w->Option12.begin(), w->Option12.end()}}, {"Option7", {w->Option7.begin(), w->Option7.end()}},
      {"Option8", {w->Option8.begin(), w->Option8.end()}},    {"Option4", {w->Option4.begin(), w->Option4.end()}},
      {"Option5", {w->Option5.begin(), w->Option5.end()}},
  };
  // Every set with a choice.
  for (const auto& [name, options] : sets) options.front()->setChecked(true);
  // Gives the chosen position in each set, or -1 when a set has no choice or more than one. Two
  // sets merged by mistake show up as a -1, since choosing in one would clear the other.
  auto choices = [&] {
    std::vector<int> chosen;
    for (const auto& [name, options] : sets) {
      int at = -1, count = 0;
      for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) at = static_cast<int>(i), ++count;
      chosen.push_back(count == 1 ? at : -1);
    }
    return chosen;
  };
  for (size_t k = 0; k < sets.size(); ++k) {
    SCOPED_TRACE(sets[k].first);
    const std::vector<QRadioButton*>& options = sets[k].second;
    // The last member chosen, then clicked again while it is the choice.
    QRadioButton* last = options.back();
    // Where a click reaches it (an option of another set may have disabled its frame).
    for (QWidget* p = last; p && p != w; p = p->parentWidget()) p->setEnabled(true);
    // Taken after the frames are enabled and before the click, so a difference found below comes
    // from the click alone.
    const std::vector<int> before = choices();
    last->click();
    std::vector<int> expected = choices();
    // Fatal, because the comparison below makes sense only if the click did select the last
    // member.
    ASSERT_EQ(expected[k], static_cast<int>(options.size() - 1));
    // Puts the old choice back in the one entry that was meant to change. If the sets read 0, 0, 0
    // and a click in the second gives 0, 1, 0, restoring it yields 0, 0, 0 again, so any other
    // difference is a side effect.
    expected[k] = before[k];
    EXPECT_EQ(expected, before);  // no other set lost or changed its choice
    expected[k] = static_cast<int>(options.size() - 1);
    // The second click falls on a member already chosen. It must stay chosen, and the whole list
    // must stay as it was after the first click.
    last->click();
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(choices(), expected);
  }
}

TEST_F(GrowWindow, OptionsEnableTheControlsThatMatterUnderThem) {
  frmGrow* w = Open();
  // Sort by animal.
  w->Check16[1]->setEnabled(true);
  // Check16[0] works in reverse: unticked it opens the frame and its boxes, ticked it locks them
  // and clears Check16[2].
  w->Check16[0]->setChecked(false);
  EXPECT_TRUE(w->FrameShowWhat->isEnabled());
  EXPECT_TRUE(w->Check16[3]->isEnabled());
  w->Check16[2]->setChecked(true);
  w->Check16[0]->setChecked(true);
  EXPECT_FALSE(w->FrameShowWhat->isEnabled());
  EXPECT_FALSE(w->Check16[2]->isChecked());
  EXPECT_FALSE(w->Check16[2]->isEnabled());
  w->Check16[0]->setChecked(false);
  EXPECT_TRUE(w->Check16[2]->isEnabled());
  // Opening the boxes again does not bring the old tick back.
  EXPECT_FALSE(w->Check16[2]->isChecked());
  // End point of the projection (its boxes stand in a frame that is disabled at first).
  auto enabled = [&](int field) { return w->InputCell(field)->isEnabledTo(w->FrameGainProjection); };
  w->Option11[2]->setChecked(true);
  EXPECT_TRUE(enabled(6));
  w->Option11[3]->setChecked(true);
  EXPECT_TRUE(enabled(6));
  EXPECT_TRUE(enabled(7));
  EXPECT_FALSE(enabled(8));
  w->Option11[0]->setChecked(true);
  // The first choice needs none of the three boxes, so those opened by the earlier choices must be
  // locked again.
  for (int f : {6, 7, 8}) EXPECT_FALSE(enabled(f)) << f;
  // Dressing.
  w->Option8[2]->setChecked(true);
  // The two dressing boxes trade places: 59 opens and 50, which is open in a new window, is
  // locked.
  EXPECT_TRUE(w->InputCell(59)->isEnabled());
  EXPECT_FALSE(w->InputCell(50)->isEnabled());
  // Heat stress, maturity range, composition of gain, AFSBW order, EBF & HCW.
  w->Check9->setChecked(true);
  w->Check25->setChecked(true);
  // Unticking the parent box must also clear the dependent one; a box that is locked but still
  // ticked would go on counting as chosen.
  w->Check9->setChecked(false);
  EXPECT_FALSE(w->Check25->isEnabled());
  EXPECT_FALSE(w->Check25->isChecked());
  w->Check18->setChecked(true);
  EXPECT_TRUE(w->Text5->isEnabled() && w->Text6->isEnabled() && w->Check20->isEnabled());
  w->Check18->setChecked(false);
  EXPECT_FALSE(w->Text5->isEnabled());
  w->Check21->setChecked(true);
  EXPECT_TRUE(w->FrameOption12->isEnabled());
  w->Check29->setChecked(true);
  // Check29 locks some of the Option10 choices but leaves number 3 open, and that choice in turn
  // opens Check34.
  EXPECT_FALSE(w->Option10[0]->isEnabled());
  EXPECT_FALSE(w->Option10[2]->isEnabled());
  EXPECT_TRUE(w->Option10[3]->isEnabled());
  w->Option10[3]->setChecked(true);
  EXPECT_TRUE(w->Check34->isEnabled());
  w->Option10[4]->setChecked(true);
  EXPECT_FALSE(w->Check34->isEnabled());
  // Sale-weight end point and the mean BW model; date column of the result grid.
  w->Check7[4]->setChecked(true);
  EXPECT_TRUE(w->Check32->isEnabled());
  w->Check7[4]->setChecked(false);
  EXPECT_FALSE(w->Check32->isEnabled());
  w->Check1->setChecked(true);
  // The date column joins the frozen ones at the left, so the day and the date both stay in view
  // while scrolling.
  EXPECT_EQ(w->ResultGrid->FixedCols(), 2);
  w->Check1->setChecked(false);
  EXPECT_EQ(w->ResultGrid->FixedCols(), 1);
  // Quick summary makes Calculate the default button.
  w->Check27->setChecked(true);
  EXPECT_TRUE(w->Calculate->isDefault());
  EXPECT_TRUE(w->FrameSummary->isEnabled());
  w->Check27->setChecked(false);
  EXPECT_FALSE(w->Calculate->isDefault());
  EXPECT_FALSE(w->FrameSummary->isEnabled());
}

TEST_F(GrowWindow, CalculationOptionsMarkTheDatabaseCalculation) {
  frmGrow* w = Open();
  // Changes made while loading must not mark the database calculation as outdated, although the
  // options still open and lock their frames, as the checks below show.
  w->IsLoading = true;
  w->Text2->setText("50");
  w->Option1[0]->setChecked(true);
  EXPECT_FALSE(w->NeedsCalculation);
  EXPECT_TRUE(w->FrameGainProjection->isEnabled());
  EXPECT_FALSE(w->FrameFeedRequirement->isEnabled());
  w->IsLoading = false;
  w->Text4->setText("95");
  EXPECT_TRUE(w->NeedsCalculation);
  // The flag is only ever raised by these controls, so it is lowered by hand before each step;
  // otherwise the next check would pass on the earlier change.
  w->NeedsCalculation = false;
  w->Option1[1]->setChecked(true);
  EXPECT_TRUE(w->NeedsCalculation);

  w->NeedsCalculation = false;
  w->Option2[1]->setChecked(true);
  EXPECT_TRUE(w->NeedsCalculation);
  EXPECT_TRUE(w->Text1->isEnabled());
  EXPECT_TRUE(w->FrameInterpolation->isEnabled());
  {
    ui::PromptScript script;
    // Ticking the interpolation gives a message, hence the script around this one step.
    w->Check19->setChecked(true);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.last().message.title, "Cubic Spline Interpolation");
  }
  w->Option2[0]->setChecked(true);
  // Going back to the first method clears the interpolation as well as locking it.
  EXPECT_FALSE(w->Check19->isChecked());
  EXPECT_FALSE(w->Check19->isEnabled());
  EXPECT_FALSE(w->Label2->isEnabled());
}

TEST_F(GrowWindow, TheConvergenceErrorIsCheckedWhenItLosesFocus) {
  frmGrow* w = Open();
  w->Option2[1]->setChecked(true);
  w->SubWindow()->show();
  QApplication::setActiveWindow(&main_);
  // The focus loss is sent straight to the box, so the check runs the same way whether or not the
  // test's window really holds the focus.
  auto leave = [&] {
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w->Text1, &out);
  };
  w->Text1->setText("");
  leave();
  // An empty box is filled with the smallest recommended value. No script is in scope yet, because
  // this case gives no message.
  EXPECT_EQ(w->Text1->text(), "0.01");
  ui::PromptScript script;
  w->Text1->setText("0.005");
  w->NeedsCalculation = false;
  leave();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.last().message.text, "Convergence error value lower than 0.01 kg/d is not recommended");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  // The low value draws a warning but is kept, and the calculation is marked as needed with it.
  // Only an empty box is replaced.
  EXPECT_EQ(w->Text1->text(), "0.005");
  EXPECT_TRUE(w->NeedsCalculation);
}

TEST_F(GrowWindow, NoticesOfFixedDMIAndTheInfoHeader) {
  frmGrow* w = Open();
  ui::PromptScript script;
  w->IsLoading = true;
  w->Check24->setChecked(true);
  EXPECT_TRUE(script.messages().empty());
  w->IsLoading = false;
  // Unticked first, because the box is still ticked from the loading step and setting it again
  // would be no change and give no notice.
  w->Check24->setChecked(false);
  w->Check24->setChecked(true);
  // The info window holds no text at this point, so the change of header passes without a notice;
  // the change back, made after the text is set, gives one.
  w->Option14[1]->setChecked(true);  // the shared info window is empty
  ruvx::frmInfo::Shared().SetText("x");
  w->Option14[0]->setChecked(true);
  delete &ruvx::frmInfo::Shared();
  const auto texts = script.messages();
  // Exactly two messages: neither the tick made while loading nor the change with an empty info
  // window may add one.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "This option requires that Observed DMI be entered for each animal in the Period table");
  EXPECT_EQ(texts[1], "The Info header won't be changed. We suggest saving current Info text and clearing its content.");
}

// ---- result grid and report ----

TEST_F(GrowWindow, ResultGridTitlesFollowTheUnitsOfTheirTime) {
  frmGrow* w = Open();
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 0), "DOF");
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 5), "SBW, kg");
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 17), "Wind, kph ");
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 46), "YG");
  EXPECT_EQ(w->ResultGrid->ColAlignment(30), Qt::AlignCenter);
  // Rows are added as if a simulation had filled them, so that the reset to one row below has
  // something to clear.
  w->ResultGrid->SetRows(4);
  w->ResultGrid->SetTextMatrix(3, 5, "401.2");

  PressUnit(*w, 1, Qt::LeftButton);
  // The numbers already in the grid keep the units they were computed in, so the titles must not
  // follow the switch. SetResultGridLabels empties the grid and takes the new units in one step.
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 5), "SBW, kg");  // until the next simulation
  w->SetResultGridLabels();
  EXPECT_EQ(w->ResultGrid->Rows(), 1);
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 5), "SBW, lb");
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 17), "Wind, mph ");
  // This title stays metric in English units too, while its neighbour CETI changes to oF.
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 30), "EI, oC/Mcal/m2/d");
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 29), "CETI, oF");
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 19), "Mud, in");
}

TEST_F(GrowWindow, ReportAppendsLinesWithCarriageReturnAndLineFeed) {
  frmGrow* w = Open();
  w->Report("First");
  w->Report("");
  w->Report("  Third  ");
  EXPECT_EQ(w->ReportText(), "First\r\n\r\n  Third  \r\n");
  // An empty report is a case of its own: adding an empty line must still give one line end, not
  // nothing.
  w->ResultReport->clear();
  w->Report("");
  EXPECT_EQ(w->ReportText(), "\r\n");
}

TEST_F(GrowWindow, UnitConvUsesTheWindowsOwnFactors) {
  frmGrow* w = Open();
  EXPECT_DOUBLE_EQ(w->UnitConv(100, 0), 45.36);
  // The setting is changed in this window directly, and the next conversion follows at once: 100 x
  // 0.5 = 50. No factor is cached.
  w->ModelSettings(15) = 0.5;
  EXPECT_DOUBLE_EQ(w->UnitConv(100, 0), 50);
  // Text that is no number converts as 0 here, unlike the input boxes, which a unit switch leaves
  // alone when they hold such text.
  EXPECT_DOUBLE_EQ(w->UnitConv("abc", 1), 0);
}

TEST_F(GrowWindow, PeriodGridReadsIntoTheArraysWithTheNetEnergies) {
  frmGrow* w = Open();
  w->FG1->SetTextMatrix(1, 1, "2.5");
  w->FG1->SetTextMatrix(1, 7, "2.8");
  w->FG1->SetTextMatrix(2, 7, "0.8");
  w->FG1->SetTextMatrix(3, 7, "abc");
  w->GetAnimalDietInfo();
  // Days are whole numbers: the 2.5 typed above is held as 2.
  EXPECT_EQ(w->PeriodDays(1), 2);
  EXPECT_NEAR(w->PeriodNEm(1), 1.864576, 1e-12);
  EXPECT_NEAR(w->PeriodNEg(1), 1.2296544, 1e-12);
  // A very low ME gives negative net energies, and they are kept as they come, not raised to 0.
  EXPECT_NEAR(w->PeriodNEm(2), -0.106944, 1e-12);
  EXPECT_NEAR(w->PeriodNEg(2), -0.6191136, 1e-12);
  // A cell without a number gives a net energy of 0.
  EXPECT_EQ(w->PeriodNEm(3), 0);
  w->Check5[2]->setChecked(true);
  w->GetAnimalDietInfo();
  // With the ionophore box ticked the multiplier is setting 0 in place of setting 1, that is 1.12
  // in place of 1: 1.864576 x 1.12 = 2.08832512. The arrays change only when the grid is read
  // again, hence the second call.
  EXPECT_NEAR(w->PeriodNEm(1), 2.08832512, 1e-12);
}

}  // namespace
