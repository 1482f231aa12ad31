#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <new>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/runtime/Error.h"
#include "platform/ui/CommandErrors.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

// Under the address sanitizer this program takes each allocation's stack whole: the window
// toolkit's libraries keep no frame pointers, which the quicker way needs, and the toolkit's own
// frames are named in scripts/sanitize-leaks.supp. Unused in a build without the sanitizer.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

void RaiseDivisionByZero() { rt::Raise(rt::kDivisionByZero); }

// A window whose key handler and close handler raise, as a window's own handling may.
class RaisingKeys : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent*) override { RaiseDivisionByZero(); }
  void closeEvent(QCloseEvent*) override { RaiseDivisionByZero(); }
};

void Click(QPushButton& button) {
  const QPointF at(button.width() / 2.0, button.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &release);
}

// An error raised from each kind of handler the event loop calls reaches the user as the words of
// an error nothing handled, and the program goes on: the same handler raises and is told again.
TEST(CommandErrors, AnErrorFromAnyHandlerIsToldAndTheProgramGoesOn) {
  ui::QtTestApp();
  const QString words = "Run-time error '11':\n\nDivision by zero";

  QPushButton button("Calculate");
  button.resize(120, 30);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    RaiseDivisionByZero();
  });

  RaisingKeys keys;
  keys.show();

  QMenu menu;
  QAction item("English");
  menu.addAction(&item);
  QObject::connect(&item, &QAction::triggered, [] { RaiseDivisionByZero(); });

  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  QSocketNotifier readable(sockets[0], QSocketNotifier::Read);
  bool socketRead = false;
  QObject::connect(&readable, &QSocketNotifier::activated, [&] {
    char byte;
    socketRead = ::read(sockets[0], &byte, 1) == 1;
    RaiseDivisionByZero();
  });

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"a click", [&] { Click(button); }},
      {"a key", [&] {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
         QCoreApplication::sendEvent(&keys, &press);
       }},
      {"closing a window", [&] { EXPECT_FALSE(keys.close()); }},
      {"a menu item", [&] {
         menu.popup(QPoint(0, 0));
         menu.setActiveAction(&item);
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QCoreApplication::sendEvent(&menu, &press);
       }},
      {"a timer", [&] {
         bool fired = false;
         QTimer::singleShot(0, [&] {
           fired = true;
           RaiseDivisionByZero();
         });
         while (!fired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
       }},
      {"a socket", [&] {
         socketRead = false;
         ASSERT_EQ(::write(sockets[1], "x", 1), 1);
         while (!socketRead) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
       }},
  };
  for (const Case& c : cases) {
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(std::string(c.what) + ", time " + std::to_string(time));
      ui::PromptScript prompts;
      c.act();
      ASSERT_EQ(prompts.messages(), std::vector<QString>{words});
      EXPECT_EQ(prompts.last().message.icon, ui::Icon::Critical);
      EXPECT_EQ(prompts.last().message.buttons, ui::Buttons::OK);
    }
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(keys.isVisible());  // a close that failed leaves the window open
  EXPECT_TRUE(button.isVisible());
  EXPECT_FALSE(button.isDown());
  ::close(sockets[0]);
  ::close(sockets[1]);
}

TEST(CommandErrors, TheWordsOfEachKindOfError) {
  EXPECT_EQ(ui::CommandErrorText(rt::Error(rt::kOverflow)), "Run-time error '6':\n\nOverflow");
  EXPECT_EQ(ui::CommandErrorText(rt::Error(75, "Path/File access error: '/x' is not a file")),
            "Run-time error '75':\n\nPath/File access error: '/x' is not a file");
  EXPECT_EQ(ui::CommandErrorText(std::bad_alloc()), "Run-time error '7':\n\nOut of memory");
  EXPECT_EQ(ui::CommandErrorText(std::runtime_error("zip: no such entry")),
            "Run-time error '51':\n\nInternal error: zip: no such entry");
}

TEST(CommandErrors, ACommandsOwnTopTellsItsErrorAndSaysSo) {
  ui::QtTestApp();
  ui::PromptScript prompts;
  EXPECT_TRUE(ui::RunCommand([] {}));
  EXPECT_TRUE(prompts.messages().empty());
  EXPECT_FALSE(ui::RunCommand([] { throw std::length_error("vector"); }));
  EXPECT_EQ(prompts.messages(), std::vector<QString>{"Run-time error '51':\n\nInternal error: vector"});
}

}  // namespace
