#include "app/shell/OneCommand.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/shell/TestStatusUser.h"
#include "app/shell/frmStatus.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

// What a command lets through in its middle: the status window's input and that of a question
// the command asks meanwhile, not another window's; the close of a window that closes by
// itself, not another window's, nor the main window's, which is asked once the command has ended.
TEST(OneCommand, OnlyTheStatusWindowAndAQuestionAskedMeanwhileTakeInput) {
  ui::QtTestApp();
  QPushButton other("Calculate");
  int otherClicks = 0;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
  other.show();
  QPointer<QWidget> splash = new QWidget();
  splash->setAttribute(Qt::WA_DeleteOnClose);
  ui::MarkPassingWindow(*splash);
  splash->show();
  QWidget notes;
  notes.show();
  QWidget main;
  int mainCloses = 0;
  struct CloseCounter : QObject {
    int& closes;
    explicit CloseCounter(int& c) : closes(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Close && event->isAccepted()) ++closes;
      return false;
    }
  } counter(mainCloses);
  main.installEventFilter(&counter);
  main.show();
  CloseAfterCommand(main);
  frmStatus& status = frmStatus::Shared();
  status.ShowCancel(true);

  ui::Answer answer = ui::Answer::None;
  bool insideMeanwhile = false;
  QTimer::singleShot(0, [&] {
    insideMeanwhile = InsideCommand();
    test::ClickAsTheUser(other);
    test::ClickAsTheUser(*status.cmdCancel);
    splash->close();  // the splash's own timer
    for (QWidget* window : {&notes, &main}) {
      QCloseEvent close;
      QCoreApplication::sendEvent(window->windowHandle(), &close);
    }
    // The command asks a question: the user answers it.
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box) test::ClickAsTheUser(*box->button(QMessageBox::Yes));
    });
    answer = ui::MsgBox("Do you want to go on?", ui::Buttons::YesNo, ui::Icon::Question, {}, 2);
  });
  LetEventsThrough();

  EXPECT_TRUE(insideMeanwhile);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_TRUE(status.CancelRequested);
  EXPECT_EQ(answer, ui::Answer::Yes);
  EXPECT_FALSE(splash && splash->isVisible());
  EXPECT_TRUE(notes.isVisible());
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(InsideCommand());
  // The command has ended: the main window's close is asked now, once.
  for (int look = 0; look < 1000 && main.isVisible(); ++look) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(mainCloses, 1);
  EXPECT_TRUE(notes.isVisible()) << "dropped, not put off";
  test::ClickAsTheUser(other);
  EXPECT_EQ(otherClicks, 1);
  frmStatus::Unload();
}

}  // namespace
}  // namespace ruvx
