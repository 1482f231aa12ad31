#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "app/shell/TestStatusUser.h"
#include "app/shell/frmStatus.h"
#include "platform/runtime/Error.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using ruvx::frmStatus;

// A count that never ends: only a Cancel stops it.
constexpr char kEndlessCount[] = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT Max(x) FROM c";

// The number of the error `work` raises; 0 when it raises none.
int NumberRaisedBy(const std::function<void()>& work) {
  try {
    work();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(StatusWindow, LowerRightOnTopAndShownOnFirstReference) {
  ui::QtTestApp();
  EXPECT_FALSE(frmStatus::IsLoaded());
  frmStatus& status = frmStatus::Shared();
  EXPECT_TRUE(status.isVisible());
  EXPECT_EQ(status.windowTitle(), "Task status");
  EXPECT_TRUE(status.windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect placed = status.frameGeometry();
  EXPECT_NEAR(screen.right() - placed.right(), ui::TwipsToPixelsX(100), 1);
  EXPECT_NEAR(screen.bottom() - placed.bottom(), ui::TwipsToPixelsY(500), 1);
  // Design state: only the bar shows, at 0.
  EXPECT_FALSE(status.TextInfo->isVisible());
  EXPECT_FALSE(status.PictureInfo->isVisible());
  EXPECT_TRUE(status.ProgressBar->isVisible());
  EXPECT_EQ(status.Progress(), 0);
  frmStatus::Unload();
}

// A document window filling the screen has its Close button at the lower right, where the
// status window stands by design: the status window moves up, clear of it.
TEST(StatusWindow, OpensClearOfTheButtonsOfAWindowFillingTheScreen) {
  ui::QtTestApp();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget document;
  document.setGeometry(screen);
  auto* close = new QPushButton("&Close", &document);
  close->setGeometry(screen.width() - 120, screen.height() - 60, 100, 30);
  document.show();
  QCoreApplication::processEvents();
  const QRect button(close->mapToGlobal(QPoint(0, 0)), close->size());
  frmStatus& status = frmStatus::Shared();
  const QRect placed = status.frameGeometry();
  EXPECT_FALSE(placed.intersects(button)) << placed.bottom() << " " << button.top();
  EXPECT_NEAR(screen.right() - placed.right(), ui::TwipsToPixelsX(100), 1) << "still at the right";
  EXPECT_LT(placed.bottom(), button.top());
  frmStatus::Unload();
}

// The splash stands on top in the middle of the screen while the program starts, when a
// document given to it may already run a long statement: "Cancel" must not open under it.
TEST(StatusWindow, OpensClearOfAnotherWindowOnTop) {
  ui::QtTestApp();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget splash(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  splash.setGeometry(screen.width() / 8, screen.height() / 8, screen.width() * 3 / 4, screen.height() * 6 / 8 + 40);
  splash.show();
  QCoreApplication::processEvents();
  frmStatus& status = frmStatus::Shared();
  EXPECT_FALSE(status.frameGeometry().intersects(splash.frameGeometry()))
      << status.frameGeometry().top() << " " << splash.frameGeometry().bottom();
  frmStatus::Unload();
}

TEST(StatusWindow, StepsProgressHideAndUnload) {
  ui::QtTestApp();
  frmStatus& status = frmStatus::Shared();
  status.ShowIndicators();
  status.ShowStep("Compacting database ...");
  EXPECT_TRUE(status.TextInfo->isVisible());
  EXPECT_TRUE(status.PictureInfo->isVisible());
  EXPECT_EQ(status.TextInfo->text(), "Compacting database ...");
  status.SetProgress(0.3);
  EXPECT_EQ(status.ProgressBar->value() * 10, status.ProgressBar->maximum() * 3);
  status.SetProgress(1);
  EXPECT_EQ(status.ProgressBar->value(), status.ProgressBar->maximum());

  // Hide lets the operation go on; the next show brings the window back.
  status.Command1->click();
  EXPECT_FALSE(status.isVisible());
  status.SetProgress(0.6);
  EXPECT_DOUBLE_EQ(status.Progress(), 0.6);
  status.ShowWindow();
  EXPECT_TRUE(status.isVisible());

  frmStatus::Unload();
  EXPECT_FALSE(frmStatus::IsLoaded());
  frmStatus& fresh = frmStatus::Shared();
  EXPECT_FALSE(fresh.TextInfo->isVisible());
  EXPECT_EQ(fresh.Progress(), 0);
  frmStatus::Unload();
}

TEST(StatusWindow, AStatementThatRunsLongCanBeCancelledAndOtherWindowsWaitMeanwhile) {
  ui::QtTestApp();
  QTemporaryDir folder;
  db::Database d = db::Database::Create(folder.filePath("Feedlot.MDB").toStdString());
  d.execute("CREATE TABLE Pen (PenID INTEGER PRIMARY KEY)");
  d.execute("INSERT INTO Pen VALUES (1)");

  ruvx::LongStatementWatch watch;
  watch.cancelAfterSeconds = 0;  // at once: the statement below never ends
  QPushButton other("Calculate");
  int otherClicks = 0;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
  other.show();
  // The user, while the statement runs: a click on another window, then "Cancel" once it shows.
  ruvx::test::StatusWindowUser user;
  user.meanwhile = [&] {
    EXPECT_TRUE(frmStatus::Shared().isVisible());
    ruvx::test::ClickAsTheUser(other);
  };

  EXPECT_EQ(NumberRaisedBy([&] { d.openRecordSet(kEndlessCount); }), db::kCanceled);
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(user.clicksLost, 0) << "the click on Cancel did not reach it";
  EXPECT_EQ(otherClicks, 0);
  // The status window was there only for the statement; the database goes on.
  EXPECT_FALSE(frmStatus::IsLoaded());
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen").field(0).toDouble(), 1);
  ruvx::test::ClickAsTheUser(other);
  EXPECT_EQ(otherClicks, 1);

  // An operation's own status window keeps its state; "Cancel" goes with the statement.
  frmStatus& status = frmStatus::Shared();
  status.ShowStep("Pen: 1");
  const QRect bar = status.ProgressBar->geometry();
  user.meanwhile = nullptr;
  EXPECT_THROW(d.execute("UPDATE Pen SET PenID = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                         "SELECT Max(x) FROM c)"),
               rt::Error);
  EXPECT_EQ(user.presses, 2);
  EXPECT_EQ(user.clicksLost, 0);
  ASSERT_TRUE(frmStatus::IsLoaded());
  EXPECT_EQ(status.TextInfo->text(), "Pen: 1");
  EXPECT_FALSE(status.cmdCancel->isVisible());
  EXPECT_FALSE(status.CancelRequested);
  EXPECT_EQ(status.ProgressBar->geometry(), bar);
  EXPECT_EQ(d.openRecordSet("SELECT PenID FROM Pen").field(0).toDouble(), 1);
  frmStatus::Unload();
}

// "Hide" beside "Cancel" took "Cancel" out of reach while the statement went on: it is not
// offered then, and a window hidden anyway shows again while the statement waits. A window
// minimised with the window manager's button counts as visible, and stayed minimised while
// every other window refused input: it is shown normal again.
TEST(StatusWindow, AWindowPutOutOfSightWhileAStatementWaitsShowsAgainWithCancel) {
  ui::QtTestApp();
  QTemporaryDir folder;
  db::Database d = db::Database::Create(folder.filePath("Feedlot.MDB").toStdString());
  ruvx::LongStatementWatch watch;
  watch.cancelAfterSeconds = 0;
  for (const bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "minimised" : "hidden");
    ruvx::test::StatusWindowUser user;
    user.hidesFirst = !minimised;
    user.minimisesFirst = minimised;
    EXPECT_EQ(NumberRaisedBy([&] { d.openRecordSet(kEndlessCount); }), db::kCanceled);
    EXPECT_EQ(user.hides, 1);
    EXPECT_EQ(user.stayedHidden, 0);
    EXPECT_EQ(user.presses, 1);
    EXPECT_EQ(user.clicksLost, 0);
    EXPECT_EQ(user.hideBesideCancel, 0);
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
}

// An operation of many short statements offers "Cancel" between them once it has run a while,
// in place of "Hide", and keeps it in reach: hidden it shows again, closed it stays. An
// operation inside it is part of it; "Cancel" and a window loaded for it go with the outermost.
TEST(StatusWindow, ALongOperationOffersCancelBetweenItsStepsAndKeepsItInReach) {
  ui::QtTestApp();
  struct Restore {
    ~Restore() { ruvx::CancellableOperation::offerAfterSeconds = 1; }
  } restore;
  {
    // A short operation shows nothing.
    ruvx::CancellableOperation::offerAfterSeconds = 3600;
    ruvx::CancellableOperation quick;
    EXPECT_FALSE(quick.Cancelled());
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  ruvx::CancellableOperation::offerAfterSeconds = 0;
  {
    ruvx::CancellableOperation outer("Computing AFSBW ...");
    EXPECT_FALSE(outer.Cancelled());
    ASSERT_TRUE(frmStatus::IsLoaded());
    frmStatus& status = frmStatus::Shared();
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.TextInfo->text(), "Computing AFSBW ...");
    EXPECT_TRUE(status.cmdCancel->isVisible());
    EXPECT_FALSE(status.Command1->isVisible()) << "Hide beside Cancel";

    // Hidden anyway, it shows again at the next step.
    status.hide();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the events are let through every few hundredths
    EXPECT_FALSE(outer.Cancelled());
    EXPECT_TRUE(status.isVisible());
    status.close();
    ASSERT_TRUE(frmStatus::IsLoaded());
    EXPECT_TRUE(status.isVisible());

    {
      ruvx::CancellableOperation inner;
      ruvx::test::ClickAsTheUser(*status.cmdCancel);
      EXPECT_TRUE(inner.Cancelled());
    }
    EXPECT_TRUE(status.cmdCancel->isVisible()) << "the outer operation goes on";
    EXPECT_TRUE(outer.Cancelled());
  }
  EXPECT_FALSE(frmStatus::IsLoaded()) << "loaded for the operation alone";

  // An operation's own progress window keeps its text and gets "Hide" back.
  frmStatus& status = frmStatus::Shared();
  status.ShowStep("Pen: 1");
  {
    ruvx::CancellableOperation run;
    EXPECT_FALSE(run.Cancelled());
    EXPECT_TRUE(status.cmdCancel->isVisible());
  }
  ASSERT_TRUE(frmStatus::IsLoaded());
  EXPECT_EQ(status.TextInfo->text(), "Pen: 1");
  EXPECT_FALSE(status.cmdCancel->isVisible());
  EXPECT_TRUE(status.Command1->isVisible());
  EXPECT_FALSE(status.CancelRequested);
  {
    // A press does not outlive the operation it was for.
    ruvx::CancellableOperation next;
    EXPECT_FALSE(next.Cancelled());
  }
  frmStatus::Unload();
}

}  // namespace
