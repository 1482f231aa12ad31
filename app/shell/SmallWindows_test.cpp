// The splash, about, USDA chart and growth print selection windows.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmCalendar.h"
#include "app/shell/frmPrintGrowth.h"
#include "app/shell/frmSplash.h"
#include "app/shell/frmUSDA.h"
#include "platform/runtime/Error.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using ruvx::frmSplash;

// Sends only the press, no release, so it reaches handlers that act on the button going down.
// sendEvent runs the handler before it returns, and the caller can check the effect at once.
void Click(QWidget* w) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

// Timer1_Timer is called by hand against a substituted clock, so ten seconds of countdown pass
// without waiting. The first half checks the state the window has as soon as it is shown, before a
// tick has run.
TEST(Splash, CountsDownTenSecondsAndClosesAtTheEnd) {
  ui::QtTestApp();
  ruvx::DisclaimerText = ruvx::kDisclaimerText;
  frmSplash& s = frmSplash::Shared();
  s.show();
  EXPECT_TRUE(s.Timer1->isActive());
  EXPECT_EQ(s.Timer1->interval(), 500);
  EXPECT_EQ(s.ProgressBar1->maximum(), 10);
  EXPECT_EQ(s.ProgressBar1->value(), 10);
  EXPECT_EQ(s.lblDisclaimer->text(), ruvx::kDisclaimerText);
  EXPECT_EQ(s.lblCompanyProduct->text(), "Bovalyx");
  const ruvx::VersionNumber v = ruvx::ProgramVersion();
  EXPECT_EQ(s.lblVersion->text(), frmSplash::VersionCaption(v.major, v.minor, v.revision));
  EXPECT_TRUE(s.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(s.size(), QSize(ui::TwipsToPixelsX(9000), ui::TwipsToPixelsY(6750)));

  QTime now(12, 0, 0);
  // The lambda holds a reference to the local now, so the window must be gone before this test
  // returns; here the last tick closes it.
  s.clock = [&] { return now; };
  s.StartTime = now;
  // Ticks every half second: the bar falls in whole seconds.
  for (int tick = 1; tick <= 19; ++tick) {
    now = QTime(12, 0, 0).addMSecs(500 * tick);
    s.Timer1_Timer();
    ASSERT_TRUE(frmSplash::SharedExists()) << tick;
    // Integer division drops the half seconds: tick 3 is 1.5 s, which counts as 1 and leaves 9,
    // and tick 19 is 9.5 s, which leaves 1. The bar therefore cannot reach 0 inside this loop.
    EXPECT_EQ(s.ProgressBar1->value(), 10 - tick / 2) << tick;
  }
  now = QTime(12, 0, 10);
  // The QPointer turns null when the window is destroyed, which the plain reference s cannot show.
  QPointer<frmSplash> alive(&s);
  s.Timer1_Timer();
  EXPECT_EQ(s.ProgressBar1->value(), 0);
  // No event loop runs here, so a deletion put off with deleteLater would stay queued; this call
  // delivers it. The bar is read before this line because s refers to a destroyed window
  // afterwards.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_FALSE(frmSplash::SharedExists());
}

TEST(Splash, SecondsFieldAndVersionCaption) {
  EXPECT_EQ(frmSplash::ElapsedSecondsField(QTime(12, 0, 0), QTime(12, 0, 9, 900)), 9);
  EXPECT_EQ(frmSplash::ElapsedSecondsField(QTime(12, 0, 0), QTime(12, 1, 3)), 3);  // the "ss" field only
  EXPECT_EQ(frmSplash::ElapsedSecondsField(QTime(23, 59, 58), QTime(0, 0, 4)), 6);  // past midnight
  EXPECT_EQ(frmSplash::VersionCaption(1, 0, 30), "Version 1.0.30");
  EXPECT_EQ(frmSplash::VersionCaption(0, 9, 3), "BETA Version 0.9.3");
}

// Each case runs on a window of its own and then asks whether it still exists. The name and
// version labels are included to show that a click has to land on particular parts of the splash
// to close it.
TEST(Splash, KeysAndClicksOnPictureOrDisclaimerCloseItOtherClicksDoNot) {
  ui::QtTestApp();
  struct Case {
    const char* what;
    std::function<void(frmSplash&)> act;
    bool closes;
  };
  const Case cases[] = {
      {"key", [](frmSplash& s) {
         QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
         QCoreApplication::sendEvent(&s, &key);
       }, true},
      {"picture", [](frmSplash& s) { Click(s.imgLogo); }, true},
      {"disclaimer", [](frmSplash& s) { Click(s.lblDisclaimer); }, true},
      {"name", [](frmSplash& s) { Click(s.lblCompanyProduct); }, false},
      {"version", [](frmSplash& s) { Click(s.lblVersion); }, false},
  };
  for (const Case& c : cases) {
    frmSplash::Shared().show();
    c.act(frmSplash::Shared());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(!frmSplash::SharedExists(), c.closes) << c.what;
    // Clears away the window that a non-closing case leaves open. After a closing case there is
    // none left, so Unload has to accept that too. The deferred deletion is then delivered so that
    // the next case does not meet the old window.
    frmSplash::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Entering the bar at 8:00:07 makes that moment the new start. At 8:00:12 five seconds have
// passed, so the bar shows 10 - 5 = 5; counted from 8:00:00 it would be twelve seconds and the
// countdown would be over.
TEST(Splash, ADragOverTheBarStartsTheCountdownAgain) {
  ui::QtTestApp();
  frmSplash& s = frmSplash::Shared();
  QTime now(8, 0, 0);
  s.clock = [&] { return now; };
  s.StartTime = now;
  now = QTime(8, 0, 7);
  s.Timer1_Timer();
  EXPECT_EQ(s.ProgressBar1->value(), 3);
  QMimeData data;
  data.setText("x");
  QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s.ProgressBar1, &enter);
  now = QTime(8, 0, 12);
  s.Timer1_Timer();
  EXPECT_EQ(s.ProgressBar1->value(), 5);
  // The countdown has not ended, so the window is removed by hand; its clock refers to now, which
  // ends with this test.
  frmSplash::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(About, ShowsTextsAndSwitchesBetweenDisclaimerAndPublications) {
  ui::QtTestApp();
  ruvx::DisclaimerText = ruvx::kDisclaimerText;
  ruvx::frmAbout& a = ruvx::frmAbout::Shared();
  a.show();
  EXPECT_EQ(a.windowTitle(), "Bovalyx");
  EXPECT_EQ(a.lblDescription->text(), ruvx::frmAbout::kDescription);
  EXPECT_EQ(a.lblDisclaimer->toPlainText(), ruvx::kDisclaimerText);
  const ruvx::VersionNumber v = ruvx::ProgramVersion();
  EXPECT_EQ(a.lblVersion->text(), QString("Version %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
  const QStringList refs = a.lblPublication->toPlainText().split("\n\n");
  // An ASSERT, because the loop below indexes refs up to 6. Blank lines separate the entries, so a
  // blank line inside one publication would raise the count and fail here.
  ASSERT_EQ(refs.size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(refs[i].startsWith(QString(" %1. ").arg(i + 1))) << i;
  EXPECT_EQ(a.Command1->toolTip(), "Publications/Disclaimer");

  EXPECT_EQ(a.lblPublication->y(), ui::TwipsToPixelsY(7320));  // below the window until first shown
  EXPECT_FALSE(a.lblPublication->isVisible());
  a.Command1->click();
  EXPECT_TRUE(a.lblPublication->isVisible());
  EXPECT_FALSE(a.lblDisclaimer->isVisible());
  EXPECT_EQ(a.lblPublication->y(), ui::TwipsToPixelsY(2160));
  // The tag names the page that the next press brings, not the one on view: "Dis" while the
  // publications show, "Pub" while the disclaimer does.
  EXPECT_EQ(a.Command1Tag, "Dis");
  a.Command1->click();
  EXPECT_TRUE(a.lblDisclaimer->isVisible());
  EXPECT_FALSE(a.lblPublication->isVisible());
  EXPECT_EQ(a.Command1Tag, "Pub");

  // Esc presses "Return": the window goes, and the next one starts with the disclaimer.
  a.Command1->click();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&a, &esc);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ruvx::frmAbout::SharedExists());
  // The closed window had the tag "Dis", so "Pub" shows that Shared() made a new one. From the
  // deletion above onwards a must not be used.
  EXPECT_EQ(ruvx::frmAbout::Shared().Command1Tag, "Pub");
  EXPECT_TRUE(ruvx::frmAbout::Shared().cmdOK->isDefault());
}

TEST(About, SystemInformationStartsWithAnArgumentVectorOrSaysItIsUnavailable) {
  ui::QtTestApp();
  std::vector<QString> started;
  bool starts = true;
  // Stands in for the real starter, so no outside program runs. It records the program asked for
  // and returns starts as the outcome. It refers to locals of this test, which is why it is taken
  // out again at the end.
  ruvx::SetProgramStarter([&](const QString& program, const QStringList& args) {
    started.push_back(program);
    EXPECT_TRUE(args.isEmpty());
    return starts;
  });
  const QString program = ruvx::SystemInformationProgram();
  ui::PromptScript script;
  ruvx::frmAbout::Shared().cmdSysInfo->click();
  // Whether a system information program is found depends on the machine, so both outcomes are
  // covered. With no program the starter must not be called at all.
  if (program.isEmpty()) {
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(script.messages(), std::vector<QString>{"System Information Is Unavailable At This Time"});
  } else {
    EXPECT_EQ(started, std::vector<QString>{program});
    EXPECT_TRUE(script.messages().empty());
    // Now the program is known but fails to start, and the user gets the same message as when
    // there is none. The list was empty after the first click, so its single entry comes from this
    // one.
    starts = false;
    ruvx::frmAbout::Shared().cmdSysInfo->click();
    EXPECT_EQ(script.messages(), std::vector<QString>{"System Information Is Unavailable At This Time"});
  }
  EXPECT_EQ(script.last().message.icon, ui::Icon::None);
  ruvx::SetProgramStarter(nullptr);
  ruvx::frmAbout::Shared().cmdOK->click();
}

TEST(USDA, ThePictureFollowsTheWindowUnlessTheWindowIsTooSmall) {
  ui::QtTestApp();
  ruvx::frmUSDA& u = ruvx::frmUSDA::Shared();
  u.show();
  EXPECT_EQ(u.windowTitle(), "USDA Grading System");
  u.resize(ui::TwipsToPixelsX(6000), ui::TwipsToPixelsY(8000));
  QCoreApplication::processEvents();
  // The picture is the outer window size, frame included, less 270 twips across and 550 down. One
  // pixel of tolerance absorbs the rounding between twips and pixels.
  EXPECT_NEAR(u.Image1->width(), ui::TwipsToPixelsX(ui::PixelsToTwipsX(u.frameGeometry().width()) - 270), 1);
  EXPECT_NEAR(u.Image1->height(), ui::TwipsToPixelsY(ui::PixelsToTwipsY(u.frameGeometry().height()) - 550), 1);
  const QSize kept = u.Image1->size();
  // 200 by 400 twips is less than the margins of 270 and 550, which would leave the picture a
  // negative size; it keeps its last one instead.
  u.resize(ui::TwipsToPixelsX(200), ui::TwipsToPixelsY(400));
  QCoreApplication::processEvents();
  EXPECT_EQ(u.Image1->size(), kept);
  u.close();
}

TEST(PrintGrowth, ButtonsTicksAndDays) {
  ui::QtTestApp();
  ruvx::frmPrintGrowth& p = ruvx::frmPrintGrowth::Shared();
  QStringList titles;
  for (int i = 0; i < 14; ++i) titles << QString("Col %1").arg(i);
  p.Prepare(titles, 180);
  EXPECT_EQ(p.List1->count(), 14);
  EXPECT_EQ(p.TickedItems(), (std::vector<int>{0, 1, 2, 5, 6, 9, 11}));
  EXPECT_EQ(p.InputCell[1]->text(), "180");
  EXPECT_EQ(p.InputCell[0]->text(), "0");

  p.Command2->click();
  EXPECT_TRUE(p.TickedItems().empty());
  p.Command1->click();
  EXPECT_EQ(p.TickedItems().size(), 14u);
  p.Command4->click();  // Default after Select All leaves every item ticked
  EXPECT_EQ(p.TickedItems().size(), 14u);
  // Command4 only adds ticks and removes none: with item 3 ticked by hand beforehand, the result
  // is the seven default items and item 3.
  p.Command2->click();
  p.List1->item(3)->setCheckState(Qt::Checked);
  p.Command4->click();
  EXPECT_EQ(p.TickedItems(), (std::vector<int>{0, 1, 2, 3, 5, 6, 9, 11}));

  // The boxes hold days on feed: day 0 is the group's first day.
  int start = -1, finish = -1;
  // ShowFor returns only once the dialog is finished, so the click is queued first and runs while
  // ShowFor waits. Queued after it, the click would never come.
  QTimer::singleShot(0, [&] { p.Command3->click(); });
  p.ShowFor(nullptr);
  EXPECT_TRUE(p.ChosenDays(start, finish));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(finish, 180);
  // Days may be printed when the start is not after the finish, equal days included. A blank box
  // counts as 0, blanks around a number are ignored and -3 is raised to 0. Both days are written
  // even when the answer is false, as with 30 and 20.
  struct Case {
    const char* start;
    const char* finish;
    bool prints;
    int startDay, finishDay;
  } cases[] = {{"", "20", true, 0, 20},   {"30", "20", false, 30, 20}, {"20", "20", true, 20, 20},
               {"5", "", false, 5, 0},    {" 7", "9 ", true, 7, 9},    {"-3", "10", true, 0, 10},
               {"0", "0", true, 0, 0}};
  for (const Case& c : cases) {
    p.InputCell[0]->setText(c.start);
    p.InputCell[1]->setText(c.finish);
    EXPECT_EQ(p.ChosenDays(start, finish), c.prints) << c.start << "/" << c.finish;
    EXPECT_EQ(start, c.startDay) << c.start << "/" << c.finish;
    EXPECT_EQ(finish, c.finishDay) << c.start << "/" << c.finish;
  }
  // Text that is no day is said, before anything is printed.
  p.InputCell[1]->setText("9x");
  // Unlike days in the wrong order, which only return false, unreadable text raises an error.
  EXPECT_THROW(p.ChosenDays(start, finish), rt::Error);

  // Cancel prints nothing whatever is ticked; the dialog only hides.
  p.InputCell[0]->setText("12");
  QTimer::singleShot(0, [&] { p.Command5->click(); });
  p.Prepare(titles, 90);
  p.ShowFor(nullptr);
  EXPECT_FALSE(p.isVisible());
  // Cancel puts 0 over the 90 that Prepare proposed. Against the 12 in the first box that is a
  // finish before the start, which ChosenDays refuses.
  EXPECT_EQ(p.InputCell[1]->text(), "0");
  EXPECT_FALSE(p.ChosenDays(start, finish));
  // The next use proposes the last day again and keeps the starting day.
  p.Prepare(titles, 75);
  QTimer::singleShot(0, [&] { p.Command3->click(); });
  p.ShowFor(nullptr);
  EXPECT_EQ(p.InputCell[0]->text(), "12");
  EXPECT_TRUE(p.ChosenDays(start, finish));
  EXPECT_EQ(start, 12);
  EXPECT_EQ(finish, 75);
  // The dialog is hidden and not destroyed between uses, so p stays valid throughout and the
  // starting day of 12 survives.
  EXPECT_EQ(&p, &ruvx::frmPrintGrowth::Shared());
}

TEST(SmallWindows, CalendarAndSimulationSelection) {
  ui::QtTestApp();
  ruvx::frmCalendar& c = ruvx::frmCalendar::Shared();
  EXPECT_EQ(c.windowTitle(), "Calendar");
  EXPECT_TRUE(c.windowFlags() & Qt::WindowStaysOnTopHint);
  ruvx::frmSimulation& s = ruvx::frmSimulation::Shared();
  s.show();
  EXPECT_EQ(s.windowTitle(), "Simulation selection");
  EXPECT_TRUE(s.Option1[0]->isChecked());
  EXPECT_FALSE(s.Option1[2]->isEnabled());
  EXPECT_FALSE(s.Option1[3]->isEnabled());
  s.Option1[1]->setChecked(true);
  s.Command1->click();
  // Destroys the closed selection window, so s is not used past this point. The Shared() call that
  // follows builds another with the first option checked, and the choice of the second is not
  // carried over.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ruvx::frmSimulation::Shared().Option1[0]->isChecked());  // made again, as designed
  c.close();
  ruvx::frmSimulation::Shared().close();
}

}  // namespace
