// Every question stands above the program's windows kept on top, under a real X server with a
// window manager: a quick summary kept on top across the middle of the screen, then each road of
// a question (closing a document, DB Query, Save As, the growth print selection, the main window's
// quit question); the window manager's own stacking order must put the question above the
// summary. The test starts an X server (Xvfb) and a window manager (openbox) of its own and runs
// the windows in a child process on them; where either cannot start, it steps aside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/prctl.h>

#include "app/TestChild.h"
#include "app/growing/TestSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/QtTestApp.h"

#ifdef RUVX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace ruvx {
namespace {

#ifdef RUVX_HAVE_XCB

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The windows of a property of the root window.
std::vector<xcb_window_t> RootWindows(const char* property) {
  xcb_connection_t* c = Connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, Atom(property), XCB_ATOM_WINDOW, 0, 4096), nullptr);
  std::vector<xcb_window_t> windows;
  if (reply && reply->format == 32) {
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    windows.assign(ids, ids + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return windows;
}

// Where the window manager stacks `window` among the program's windows, from the bottom; -1 while
// it does not stack it yet.
int StackingPlace(const QWidget& window) {
  const std::vector<xcb_window_t> order = RootWindows("_NET_CLIENT_LIST_STACKING");
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == static_cast<xcb_window_t>(window.winId())) return static_cast<int>(i);
  return -1;
}

// Asks a question through `ask` and, once the window manager stacks it, tells whether it stands
// above `onTop`; then closes it, its cancelling answer. Every question the road asks is looked at
// (a print selection closed without a choice may be followed by another): "above" only when all
// were above.
std::string Road(const std::function<void()>& ask, const QWidget& onTop) {
  std::vector<std::string> verdicts;
  QTimer watch;
  int seen = 0;  // ticks the question has stood where it stands, so that the manager has settled
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* question = QApplication::activeModalWidget();
    if (!question || !question->isVisible()) return;
    const int place = StackingPlace(*question), summary = StackingPlace(onTop);
    if (place < 0 || summary < 0 || ++seen < 3) return;
    seen = 0;
    verdicts.push_back(place > summary ? "above" : "below");
    question->close();
  });
  watch.start(40);
  ask();
  watch.stop();
  if (verdicts.empty()) return "no question";
  for (const std::string& v : verdicts)
    if (v != "above") return v;
  return "above";
}

// Runs the roads on the X server its environment names and prints "<road>: <verdict>" a line.
int QuestionsOnTopChild(const QStringList&) {
  ui::QtTestApp();
  if (!Connection()) {
    std::printf("no X connection\n");
    return 2;
  }
  // The window manager announces itself on the root window once it manages windows.
  QElapsedTimer waited;
  waited.start();
  while (RootWindows("_NET_SUPPORTING_WM_CHECK").empty()) {
    if (waited.elapsed() > test::kHangGuardMs) {
      std::printf("no window manager\n");
      return 2;
    }
    QThread::msleep(20);
  }
  TestHome home;
  TestSettingsFolder settings;
  frmRUVX main;
  main.resize(1200, 800);
  main.show();
  auto* window = new frmGrow(main);
  window->show();

  // The quick summary as a group run leaves it: across the middle of the screen, kept on top.
  frmInfo& summary = frmInfo::Shared();
  summary.SetTitle("Info");
  summary.Check3->setChecked(true);
  summary.setGeometry(200, 150, 1200, 700);
  summary.show();
  QCoreApplication::processEvents();

  const struct {
    const char* road;
    std::function<void()> ask;
  } roads[] = {
      {"closing a document", [&] { window->parentWidget()->close(); }},
      {"DB Query", [&] { window->Command23->click(); }},
      {"Save As", [&] { window->SaveAs->click(); }},
      {"growth print selection",
       [&] {
         window->SSTab1->setCurrentIndex(0);
         window->SSTab2->setCurrentIndex(1);
         window->Print->click();
       }},
      {"the main window's quit question", [&] { main.close(); }},
  };
  for (const auto& r : roads) {
    summary.raise();
    QCoreApplication::processEvents();
    std::printf("%s: %s\n", r.road, Road(r.ask, summary).c_str());
    std::fflush(stdout);
  }
  summary.Check3->setChecked(false);
  summary.close();
  return 0;
}

const bool kChild = test::RegisterChild("QuestionsOnTop", QuestionsOnTopChild);

#endif

TEST(QuestionsOnTop, EachQuestionStandsAboveAWindowKeptOnTopInTheWindowManagersOrder) {
#ifndef RUVX_HAVE_XCB
  GTEST_SKIP() << "built without the X protocol library";
#else
  const QString server = QStandardPaths::findExecutable("Xvfb"), manager = QStandardPaths::findExecutable("openbox");
  if (server.isEmpty() || manager.isEmpty()) GTEST_SKIP() << "no X server (Xvfb) or window manager (openbox) to start";
  QTemporaryDir home;  // what the window manager keeps of its own goes with it
  ASSERT_TRUE(home.isValid());
  auto dieWithTest = [] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); };

  QProcess x;
  x.setChildProcessModifier(dieWithTest);
  x.setStandardErrorFile(QProcess::nullDevice());
  x.start(server, {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
  if (!x.waitForStarted(test::kHangGuardMs)) GTEST_SKIP() << "the X server did not start";
  // The server writes its display's number once it takes connections.
  QByteArray number;
  while (!number.contains('\n') && x.state() == QProcess::Running && x.waitForReadyRead(test::kHangGuardMs))
    number += x.readAllStandardOutput();
  if (!number.contains('\n')) GTEST_SKIP() << "the X server did not start";
  const QString display = ":" + QString::fromLatin1(number.trimmed());

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display);
  environment.insert("HOME", home.path());
  environment.remove("XDG_CONFIG_HOME");
  environment.remove("XDG_CACHE_HOME");
  QProcess wm;
  wm.setProcessEnvironment(environment);
  wm.setChildProcessModifier(dieWithTest);
  wm.setStandardOutputFile(QProcess::nullDevice());
  wm.setStandardErrorFile(QProcess::nullDevice());
  wm.start(manager, {"--sm-disable"});
  if (!wm.waitForStarted(test::kHangGuardMs)) GTEST_SKIP() << "the window manager did not start";

  environment.insert("QT_QPA_PLATFORM", "xcb");
  test::TestChild child(environment);
  child.process.setProcessChannelMode(QProcess::SeparateChannels);
  child.startChild("QuestionsOnTop", {});
  ASSERT_TRUE(child.process.waitForFinished(test::kHangGuardMs));
  const QString said = QString::fromLocal8Bit(child.process.readAllStandardOutput());
  // Ended as a user ends them, so that the server removes its lock and socket.
  for (QProcess* started : {&wm, &x}) {
    started->terminate();
    if (!started->waitForFinished(test::kHangGuardMs)) started->kill();
  }
  if (said.startsWith("no window manager") || said.startsWith("no X connection"))
    GTEST_SKIP() << said.toStdString();
  EXPECT_EQ(child.process.exitCode(), 0) << said.toStdString()
                                         << child.process.readAllStandardError().toStdString();
  for (const char* road : {"closing a document", "DB Query", "Save As", "growth print selection",
                           "the main window's quit question"})
    EXPECT_TRUE(said.contains(QString(road) + ": above")) << road << "\n" << said.toStdString();
#endif
}

}  // namespace
}  // namespace ruvx
