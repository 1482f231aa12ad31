// Windows the user closes while the program still has work for them: the calculation log, which
// every command that writes to it or shows it makes again, the growing/finishing window itself,
// which stays open until its running command ends, and the main window, whose quit question
// waits for the command's end.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "app/growing/TestGrowWindow.h"
#include "app/growing/frmGrow.h"
#include "app/shell/TestStatusUser.h"
#include "app/shell/frmInfo.h"
#include "platform/db/Database.h"
#include "platform/ui/PromptScript.h"

namespace ruvx {
namespace {

class ClosingWindows : public GrowWindowTest {
 protected:
  void SetUp() override {
    GrowWindowTest::SetUp();
    path_ = home_.file("SampleFeedlot.mdb");
    ASSERT_TRUE(QFile::copy(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", path_));
    ui::PromptScript script;
    script.choose(path_);
    window_->OpenDatabaseFile();
    window_->Option1[0]->setChecked(true);  // gain projection
    window_->Option10[2]->setChecked(true);  // AFSBW from the user's input
  }
  // The user closes the log with "Return" and does not save it; the window goes away with the
  // next pass of the event loop.
  void CloseTheLog() {
    QPointer<frmInfo> log = &window_->CalculationLog();
    log->Append("an earlier run\n");
    log->show();
    ui::PromptScript script;
    script.answer(ui::Answer::No);
    log->Command1->click();
    EXPECT_EQ(script.messages(), std::vector<QString>{"Do you want to save the information?"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(log.isNull());
  }

  QString path_;
};

TEST_F(ClosingWindows, EachCommandAfterAClosedLogWritesToAFreshOne) {
  struct Case {
    const char* what;
    std::function<void(frmGrow&, const QString& database)> command;
    QString line;  // a line the command writes to the log; empty: it only shows the log
  };
  const Case cases[] = {
      {"Calculate", [](frmGrow& w, const QString&) { w.Command5->click(); }, "<P> Pen #"},
      {"Results",
       [](frmGrow& w, const QString&) {
         w.NeedsCalculation = false;
         w.Command10->click();
       },
       "<P> Pen #"},
      {"Calculation", [](frmGrow& w, const QString&) { w.Command17->click(); }, ""},
      {"AFSBW Compute",
       [](frmGrow& w, const QString& database) {
         // A query of the user's own, which the computation leaves as it is and notes in the log.
         db::Database::Open(database.toStdString())
             .storeQuery("UpdateAFSBWUserNotShrunk",
                         "UPDATE Animal SET cAFSBW = FinalBW WHERE FinalBW > 0 AND IsFinalBWShrunk = False");
         w.Command21->click();
       },
       "UpdateAFSBWUserNotShrunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseTheLog();
    {
      ui::PromptScript script;
      c.command(*window_, path_);
    }
    frmInfo& log = window_->CalculationLog();
    EXPECT_FALSE(log.Text().contains("an earlier run"));
    if (c.line.isEmpty()) {
      EXPECT_TRUE(log.isVisible());
      EXPECT_EQ(log.Text(), "");
    } else {
      EXPECT_TRUE(log.Text().contains(c.line)) << log.Text().left(400).toStdString();
    }
  }
}

// The user closes the document window while its Calculate or Results runs (the click reaches the
// window while the command lets the event loop run): the window stays, the command ends in it,
// and the window closes as usual afterwards.
TEST_F(ClosingWindows, ADocumentWindowStaysOpenUntilItsRunningCommandEnds) {
  struct Case {
    const char* what;
    std::function<void(frmGrow&)> command;
  };
  const Case cases[] = {
      {"Calculate", [](frmGrow& w) { w.Command5->click(); }},
      {"Results",
       [](frmGrow& w) {
         w.NeedsCalculation = false;
         w.Command10->click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_->CalculationLog().SetText("");
    QPointer<frmGrow> window = window_;
    QPointer<QMdiSubWindow> frame = window_->SubWindow();
    bool tried = false;
    QTimer::singleShot(0, frame, [&] {
      tried = true;
      frame->close();
    });
    {
      ui::PromptScript script;
      script.answer(ui::Answer::OK).answer(ui::Answer::Yes);
      c.command(*window_);
      const std::vector<QString> asked = script.messages();
      EXPECT_EQ(std::count(asked.begin(), asked.end(), "Do you want to quit this simulation?"), 0);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tried);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window_->CalculationLog().Text().contains("<P> Pen #"));
  }
  // Once nothing runs, the close asks and goes.
  QPointer<frmGrow> window = window_;
  ui::PromptScript script;
  script.answer(ui::Answer::Yes);
  window_->SubWindow()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(script.messages(), std::vector<QString>{"Do you want to quit this simulation?"});
  EXPECT_TRUE(window.isNull());
}

// The run lets the pending events through once at its end, while the status window still
// shows "Formatting..." and the run is live: a Calculate click that arrives then started a
// second run inside the first, and the main window's close asked to quit under it. The click
// is dropped; the close is asked once the run has ended.
TEST_F(ClosingWindows, InputInTheRunsLastStepWaitsForTheRunsEnd) {
  // No Cancel offered in the run: its only pass over the events is the last one.
  struct Restore {
    ~Restore() { CancellableOperation::offerAfterSeconds = 1; }
  } restore;
  CancellableOperation::offerAfterSeconds = 3600;
  main_.resize(1200, 900);
  main_.show();
  window_->SubWindow()->showMaximized();
  window_->SSTab1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  const QWidget* calculate = window_->Command5;
  ASSERT_EQ(main_.childAt(calculate->mapTo(&main_, calculate->rect().center())), calculate) << "in sight";
  int calculations = 0;
  QObject::connect(window_->Command5, &QAbstractButton::clicked, [&] { ++calculations; });
  const QString quit = "Do you want to quit the Bovalyx?";
  std::vector<QString> askedInTheRun;  // what the run asked, and whatever got into it
  bool done = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (done || !frmStatus::IsLoaded() || frmStatus::Shared().TextInfo->text() != "Formatting...") return;
    done = true;
    test::ClickAsTheUser(*window_->Command5);
    QCloseEvent close;
    QCoreApplication::sendEvent(main_.windowHandle(), &close);
  });
  user.start(1);
  {
    ui::PromptScript script;
    test::ClickAsTheUser(*window_->Command5);
    askedInTheRun = script.messages();
  }
  user.stop();
  EXPECT_TRUE(done) << "the run's last step came";
  EXPECT_EQ(calculations, 1);
  EXPECT_EQ(std::count(askedInTheRun.begin(), askedInTheRun.end(), quit), 0);
  EXPECT_TRUE(window_->CalculationLog().Text().contains("<P> Pen #"));
  // Once the run has ended, the close asks.
  ui::PromptScript script;
  script.answer(ui::Answer::No);
  for (int look = 0; look < 1000 && script.messages().empty(); ++look) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(script.messages(), std::vector<QString>{quit});
  EXPECT_TRUE(main_.isVisible());
}

}  // namespace
}  // namespace ruvx
