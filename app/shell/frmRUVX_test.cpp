#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QtEndian>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestSamples.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/ProgramState.h"
#include "app/shell/RunningCopy.h"
#include "app/shell/StartUp.h"
#include "app/shell/TableRecords.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/Database.h"
#include "platform/ui/FileName.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using ruvx::frmRUVX;

// The limit of a wait for something that is sure to come: it only keeps a hung test from
// hanging the run, and holds on a machine under any load.
constexpr int kHangGuardMs = 120000;

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    ruvx::PendingFilePath.clear();
    ruvx::OpenByNameFlag = false;
  }
  // Records the document each new growing/finishing window is made for.
  void Watch(frmRUVX& w) {
    w.makeGrowingWindow = [this] {
      EXPECT_FALSE(ruvx::OpenByNameFlag);
      opened_.push_back(ruvx::PendingFilePath);
      return new QWidget();
    };
  }
  // A growing document at `name` under the test's home; its path.
  std::string Document(const QString& name) {
    const QString path = home_.file(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\"Growing\",\"1.0.30\"\r\n");
    return path.toStdString();
  }
  static void Quit(frmRUVX& w) {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes);
    w.close();
  }

  ruvx::TestHome home_;
  std::vector<std::string> opened_;
};

TEST_F(MainWindow, StartsWithCaptionDataFolderAndItsPlace) {
  ui::PromptScript script;
  frmRUVX w;
  Watch(w);
  ASSERT_TRUE(w.StartUp(""));
  EXPECT_TRUE(script.asked().empty());
  EXPECT_EQ(w.windowTitle(), QString("Bovalyx: v. ") + RUVX_PROJECT_VERSION);
  EXPECT_EQ(ruvx::DocumentsFolder, home_.file("Documents").toStdString());
  EXPECT_TRUE(QFileInfo(home_.file("Documents/KELO/RUVX Files")).isDir());
  EXPECT_EQ(ruvx::DisclaimerText, ruvx::kDisclaimerText);
  EXPECT_EQ(w.PrevInstance->text(), "PrevInstance");
  EXPECT_FALSE(w.PrevInstance->isVisible());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(ruvx::RunningCopyListens());

  // 12000 x 10000 twips in the middle of the screen, as far as the screen's free area holds it.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize designed(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(10000));
  EXPECT_TRUE(w.size() == designed || !area.contains(QRect(area.topLeft(), designed)));
  EXPECT_LE(w.width(), designed.width());
  EXPECT_LE(w.height(), designed.height());
  const QSize screen = ui::ScreenSizeTwips();
  EXPECT_NEAR(w.pos().x(), std::max(area.left(), ui::TwipsToPixelsX((screen.width() - 12000) / 2)), 1);
  EXPECT_NEAR(w.pos().y(), std::max(area.top(), ui::TwipsToPixelsY((screen.height() - 10000) / 2)), 1);
  EXPECT_TRUE(area.contains(w.frameGeometry()));
  Quit(w);
}

TEST_F(MainWindow, CommandLineOpensLikeAHandedOverPath) {
  const std::string path = Document("My Pens/Pen 7.RVX");
  frmRUVX w;
  Watch(w);
  ASSERT_TRUE(w.StartUp(path));
  EXPECT_EQ(opened_, std::vector<std::string>{path});
  EXPECT_TRUE(ruvx::PendingFilePath.empty());  // the window took it; nothing waits for a later Load
  EXPECT_EQ(w.PrevInstance->text(), "PrevInstance");
  Quit(w);
}

TEST_F(MainWindow, ShutDownAsksFirst) {
  frmRUVX w;
  ASSERT_TRUE(w.StartUp(""));
  ui::PromptScript script;
  script.answer(ui::Answer::No);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  const auto& asked = script.last().message;
  EXPECT_EQ(asked.text, "Do you want to quit the Bovalyx?");
  EXPECT_EQ(asked.title, "Exit?");
  EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
  EXPECT_EQ(asked.icon, ui::Icon::None);
  EXPECT_EQ(asked.defaultAnswer(), ui::Answer::Yes);
  script.answer(ui::Answer::Yes);
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.isVisible());
}

// A quit asks each table window about the changes it holds before anything closes: a Cancel
// keeps the program open, a No lets the changes go as the user said.
TEST_F(MainWindow, AQuitAsksAboutTheChangesOfTheTableWindowsFirst) {
  frmRUVX w;
  ASSERT_TRUE(w.StartUp(""));
  const std::string path = home_.file("Lot.mdb").toStdString();
  ruvx::CopyTemplate(ruvx::TemplateDatabasePath(), path);
  QPointer<ruvx::frmDatabase> viewer =
      ruvx::frmDatabase::Open(w.mdiArea, "Table name: Pen", path, "SELECT * FROM Pen ORDER BY PenRecord", "Lot.mdb");
  ruvx::TableRecords& records = *viewer->Records();
  records.setData(records.index(records.NewRecordRow(), 1), "12", Qt::EditRole);
  const QString question =
      "The table Pen holds changes that are not written to the database.\n\nDo you want to write them now?";
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(script.messages(), (std::vector<QString>{"Do you want to quit the Bovalyx?", question}));
  }
  EXPECT_TRUE(w.isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(viewer.isNull());
  EXPECT_TRUE(records.HasPendingChanges());
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::No);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(script.messages(), (std::vector<QString>{"Do you want to quit the Bovalyx?", question}));
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.isNull());
  EXPECT_EQ(db::Database::Open(path).openRecordSet("SELECT COUNT(*) FROM Pen").field(0), rt::Variant(0.0));
}

TEST_F(MainWindow, DroppedFilesOpenOneByOneInOrder) {
  const std::string a = Document("a.RVX");
  const std::string c = Document("c d.RVX");
  frmRUVX w;
  Watch(w);
  ASSERT_TRUE(w.StartUp(""));
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl("https://example.org/b.RVX"),
                 QUrl::fromLocalFile(home_.file("missing.RVX")), QUrl::fromLocalFile(QString::fromStdString(c))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &drop);
  EXPECT_EQ(opened_, (std::vector<std::string>{a, c}));

  QMimeData web;
  web.setUrls({QUrl("https://example.org/b.RVX")});
  QDragEnterEvent noFiles(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &noFiles);
  EXPECT_FALSE(noFiles.isAccepted());
  QMimeData text;
  text.setText("/data/a.RVX");
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &refused);
  EXPECT_FALSE(refused.isAccepted());
  Quit(w);
}

TEST_F(MainWindow, SecondCopyHandsItsPathToTheRunningCopyAndEnds) {
  frmRUVX first;
  Watch(first);
  ASSERT_TRUE(first.StartUp(""));

  const QString path = QString::fromStdString(Document("My Pens/Pen 7.RVX"));
  QProcess second;
  second.setProgram(QCoreApplication::applicationDirPath() + "/ruvx");
  second.setArguments({path});
  second.start();
  ASSERT_TRUE(second.waitForStarted(kHangGuardMs));
  EXPECT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, kHangGuardMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitFor([&] { return !opened_.empty(); }, kHangGuardMs));
  EXPECT_EQ(opened_, std::vector<std::string>{path.toStdString()});
  EXPECT_EQ(first.PrevInstance->text(), "PrevInstance");
  Quit(first);
}

// While the test lasts, the test program works in `folder`, as a copy started there would.
struct WorkingIn {
  explicit WorkingIn(const QString& folder) { EXPECT_TRUE(QDir::setCurrent(folder)); }
  ~WorkingIn() { QDir::setCurrent(kept); }
  QString kept = QDir::currentPath();
};

// A second copy started in another folder with a relative name hands over the file beside it,
// made whole there: the running copy opens that folder's document, never the one of the same
// name beside itself, and says so when the name holds no file.
TEST_F(MainWindow, ASecondCopyStartedElsewhereHandsOverTheFileBesideIt) {
  Document("w/Sample.RVX");  // beside the running copy: never the one meant
  const std::string other = Document("b/Sample.RVX"), nested = Document("b/docs/Doc3.RVX");
  WorkingIn running(home_.file("w"));
  frmRUVX first;
  Watch(first);
  ASSERT_TRUE(first.StartUp(""));
  ui::PromptScript script;
  auto startSecond = [this](const QString& named) {
    QProcess second;
    second.setProgram(QCoreApplication::applicationDirPath() + "/ruvx");
    second.setArguments({named});
    second.setWorkingDirectory(home_.file("b"));
    second.start();
    // The running copy answers from its event loop, which runs while this one waits.
    EXPECT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, kHangGuardMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
  };
  startSecond("Sample.RVX");
  startSecond("./docs//Doc3.RVX");
  EXPECT_TRUE(WaitFor([&] { return opened_.size() == 2; }, kHangGuardMs));
  EXPECT_EQ(opened_, (std::vector<std::string>{other, nested}));
  startSecond("Nope.RVX");
  EXPECT_TRUE(WaitFor([&] { return !script.messages().empty(); }, kHangGuardMs));
  EXPECT_EQ(script.messages(), std::vector<QString>{"File '" + home_.file("b/Nope.RVX") + "' not found!"});
  startSecond("/F'Sample.Lst'");
  EXPECT_TRUE(WaitFor([&] { return script.messages().size() == 2; }, kHangGuardMs));
  EXPECT_EQ(script.messages().back(),
            "The program was started again with the command line /F'Sample.Lst', which names no document: the "
            "ration-information file it names is read only by the windows of a copy started with it. Nothing was "
            "opened.");
  EXPECT_EQ(opened_.size(), 2u);
  Quit(first);
}

// Without a running copy the command line is opened by the copy itself, the name made whole
// where it was started; a name of no file is told, the ration option alone opens nothing
// without a word, and a name of bytes that are no text is refused for that.
TEST_F(MainWindow, ACommandLineNameIsMadeWholeWhereTheCopyStarted) {
  const std::string document = Document("b/Sample.RVX");
  WorkingIn started(home_.file("b"));
  {
    ui::PromptScript script;
    frmRUVX w;
    Watch(w);
    ASSERT_TRUE(w.StartUp("Sample.RVX"));
    EXPECT_EQ(opened_, std::vector<std::string>{document});
    EXPECT_TRUE(script.messages().empty());
    Quit(w);
  }
  const std::string unnamed = home_.file("b").toStdString() + "/lat\xE9.RVX";
  std::ofstream(unnamed, std::ios::binary) << "\"Growing\",\"1.0.30\"\r\n";
  const struct {
    std::string commandLine;
    QString said;  // "" when nothing is said
  } cases[] = {
      {"Nope.RVX", "File '" + home_.file("b/Nope.RVX") + "' not found!"},
      {"/F'Sample.Lst'", ""},
      {"lat\xE9.RVX", QString::fromStdString(ui::NotCarriedWhole(ui::FileNameText(unnamed)))},
  };
  for (const auto& c : cases) {
    ui::PromptScript script;
    frmRUVX w;
    Watch(w);
    ASSERT_TRUE(w.StartUp(c.commandLine));
    EXPECT_EQ(script.messages(), c.said.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.said})
        << c.commandLine;
    Quit(w);
  }
  EXPECT_EQ(opened_.size(), 1u);
  std::remove(unnamed.c_str());  // by its bytes, which the folder's own removal cannot name
}

// A document named relatively on the command line joins the recent files under its whole path,
// so that the item opens it from wherever the program runs later.
TEST_F(MainWindow, ADocumentNamedRelativelyJoinsTheRecentFilesWhole) {
  ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  ruvx::TestSamples samples(home_.file("pens-XXXXXX"));
  ASSERT_TRUE(samples.ready());
  ui::PromptScript script;
  frmRUVX w;
  {
    WorkingIn started(QFileInfo(samples.document()).absolutePath());
    ASSERT_TRUE(w.StartUp("Sample.RVX"));
  }
  EXPECT_EQ(w.RecentFileCaption(0), samples.document().toStdString());
  EXPECT_EQ(w.RecentFileCaption(1), "");
  w.mnuRecentFileName[0]->trigger();
  EXPECT_EQ(w.mdiArea->subWindowList().size(), 2);
  for (const QString& said : script.messages()) EXPECT_FALSE(said.contains("not found")) << said.toStdString();
  script.answer(ui::Answer::Yes);
  w.close();
  ruvx::SetSettingsFolder("");
}

TEST(WholeName, ANameIsMadeWholeAgainstTheCurrentFolder) {
  ui::QtTestApp();
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::string name, whole;
  } cases[] = {
      {"", ""},
      {"Sample.RVX", here + "/Sample.RVX"},
      {"./docs//Doc3.RVX", here + "/docs/Doc3.RVX"},
      {"../b/x.RVX", here + "/../b/x.RVX"},  // ".." leads elsewhere through a link: kept
      {"/data/./a.RVX", "/data/a.RVX"},
      {"My Pens/Pen 7.RVX", here + "/My Pens/Pen 7.RVX"},
  };
  for (const auto& c : cases) EXPECT_EQ(ruvx::WholeName(c.name), c.whole) << c.name;
}

TEST_F(MainWindow, SecondCopyWithoutPathAsks) {
  frmRUVX running;
  ASSERT_TRUE(running.StartUp(""));
  {
    ui::PromptScript script;
    script.answer(ui::Answer::No);
    frmRUVX second;
    second.handOverTimeoutMs = 200;
    EXPECT_FALSE(second.StartUp(""));
    EXPECT_FALSE(second.isVisible());
    const auto& asked = script.last().message;
    EXPECT_EQ(asked.text, "An instance of the RUVX model is already running. Do you want to open a new instance");
    EXPECT_EQ(asked.title, "RUVX Instance");
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.defaultAnswer(), ui::Answer::No);
  }
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes);
    frmRUVX second;
    EXPECT_TRUE(second.StartUp(""));
    EXPECT_TRUE(second.isVisible());
    Quit(second);
  }
  Quit(running);
}

TEST_F(MainWindow, ARunningCopyThatDoesNotAnswerLeavesTheDocumentToTheNewCopy) {
  QLocalServer mute;  // accepts connections and never reads them
  mute.setSocketOptions(QLocalServer::UserAccessOption);
  ASSERT_TRUE(mute.listen(ruvx::RunningCopyServerName()));
  const std::string path = Document("Pen 7.RVX");
  frmRUVX w;
  Watch(w);
  w.handOverTimeoutMs = 300;
  ASSERT_TRUE(w.StartUp(path));
  EXPECT_EQ(opened_, std::vector<std::string>{path});
  EXPECT_TRUE(w.isVisible());
  Quit(w);
}

TEST(RunningCopy, AcceptsOneBoundedMessageAndAnswersIt) {
  ui::QtTestApp();
  ruvx::TestHome home;
  EXPECT_EQ(ruvx::HandOverToRunningCopy("/data/a.RVX", 200), ruvx::HandOver::NoRunningCopy);

  // A socket file left behind by a copy that ended does not stop the next one.
  {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = ruvx::RunningCopyServerName().toUtf8();
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ruvx::RunningCopyServer server;
  ASSERT_TRUE(server.listen());
  std::vector<QString> received;
  QObject::connect(&server, &ruvx::RunningCopyServer::messageReceived,
                   [&](const QString& message) { received.push_back(message); });

  auto send = [](QLocalSocket& socket, quint32 declared, const QByteArray& body) {
    socket.connectToServer(ruvx::RunningCopyServerName());
    ASSERT_TRUE(socket.waitForConnected(kHangGuardMs));
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(declared, header.data());
    socket.write(header + body);
    socket.flush();
  };

  // Longer than the bound: dropped unanswered.
  QLocalSocket tooLong;
  send(tooLong, ruvx::kMaxHandOverBytes + 1, QByteArray(64, 'x'));
  EXPECT_TRUE(WaitFor([&] { return tooLong.state() == QLocalSocket::UnconnectedState; }, kHangGuardMs));
  EXPECT_EQ(tooLong.bytesAvailable(), 0);

  // A whole message is acknowledged, and delivered as it came once the sender confirms.
  QLocalSocket good;
  const QByteArray path = QString("/data/Pen \"7\"; rm -rf x.RVX").toUtf8();
  send(good, static_cast<quint32>(path.size()), path);
  EXPECT_TRUE(WaitFor([&] { return good.bytesAvailable() > 0 || good.state() == QLocalSocket::UnconnectedState; }, kHangGuardMs));
  EXPECT_EQ(good.read(1), QByteArray(1, 0x06));
  WaitFor([] { return false; }, 100);
  EXPECT_TRUE(received.empty());  // acknowledged, not yet confirmed
  good.putChar(0x04);
  good.flush();
  EXPECT_TRUE(WaitFor([&] { return !received.empty(); }, kHangGuardMs));
  EXPECT_EQ(received, std::vector<QString>{QString::fromUtf8(path)});

  // A sender that goes away after the acknowledgement, without confirming, withdrew its request.
  QLocalSocket withdrawn;
  send(withdrawn, 5, "/b.RV");
  EXPECT_TRUE(WaitFor([&] { return withdrawn.bytesAvailable() > 0; }, kHangGuardMs));
  withdrawn.abort();
  WaitFor([] { return false; }, 200);
  EXPECT_EQ(received.size(), 1u);
}

// The running copy is busy (a long simulation holds its thread) past the starting copy's
// patience: exactly one of the two opens the document, whichever way the timing falls.
TEST(RunningCopy, ABusyRunningCopyActsOnlyOnRequestsWhoseSenderStillWaits) {
  ui::QtTestApp();
  ruvx::TestHome home;
  // The running copy's read limit is long enough that no stall of a loaded machine between its
  // acknowledgement and the confirmation outlasts it; the test's busy spell outlasts it surely.
  constexpr int kReadLimitMs = 2000;
  ruvx::RunningCopyServer server(nullptr, kReadLimitMs);
  ASSERT_TRUE(server.listen());
  std::vector<QString> received;
  QObject::connect(&server, &ruvx::RunningCopyServer::messageReceived,
                   [&](const QString& message) { received.push_back(message); });

  // Busy before the message is read: the sender gives up and keeps the document; the running
  // copy, once it wakes, finds the request withdrawn.
  ruvx::HandOver outcome = ruvx::HandOver::Delivered;
  std::thread sender([&] { outcome = ruvx::HandOverToRunningCopy("/data/late.RVX", 200); });
  ::usleep(600 * 1000);  // the running copy's thread is busy and serves nothing
  sender.join();
  EXPECT_EQ(outcome, ruvx::HandOver::NoAnswer);
  WaitFor([] { return false; }, 500);
  EXPECT_TRUE(received.empty());

  // Busy after the acknowledgement and past its own read limit: the confirmation came in the
  // meantime, so the request stands and is acted on.
  QLocalSocket socket;
  socket.connectToServer(ruvx::RunningCopyServerName());
  ASSERT_TRUE(socket.waitForConnected(kHangGuardMs));
  QByteArray packet(4, '\0');
  qToBigEndian<quint32>(13, packet.data());
  socket.write(packet + "/data/on.RVX!");
  socket.flush();
  ASSERT_TRUE(WaitFor([&] { return socket.bytesAvailable() > 0; }, kHangGuardMs));
  EXPECT_EQ(socket.read(1), QByteArray(1, 0x06));
  socket.putChar(0x04);
  socket.flush();
  ::usleep((kReadLimitMs + 500) * 1000);
  EXPECT_TRUE(WaitFor([&] { return !received.empty(); }, kHangGuardMs));
  EXPECT_EQ(received, std::vector<QString>{"/data/on.RVX!"});
}

}  // namespace
