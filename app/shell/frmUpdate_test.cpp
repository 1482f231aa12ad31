/*
 * Drives an update window against an HTTP server on the loopback address and checks its labels,
 * bar, buttons, message boxes and the file left on disk. Load fills a window, LogStatuses may then
 * wrap the handlers of its download object, and Show activates it, so they are called in that
 * order. The transfer tests wait in RunUntil, which turns the event loop, for a status or a button
 * before they check results. One server and one prompt recorder serve a whole test, so their
 * counts run on over several transfers.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shell/ProgramState.h"
#include "app/shell/frmUpdate.h"
#include "download/Download.h"
#include "download/LoopbackHttpServer.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

namespace fs = std::filesystem;
using pulvane::testing::LoopbackHttpServer;
using pulvane::testing::RunUntil;
using ruvx::frmWebUpdate;

// Binary mode keeps the bytes as they were saved, line ends included. A file that cannot be opened
// gives an empty string, so a missing installer fails the comparison with its body.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The length comes from the whole body, so a test that cuts the answer short still announces bytes
// that never arrive.
std::string Answer(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class UpdateWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    folder = dir.path().toStdString() + "/";
  }
  void TearDown() override {
    ruvx::AutoStartDownload = false;
    // A window never shown is not closed by close(); it goes at once.
    if (window && !window->isVisible()) delete window.data();
    if (window) window->close();
    // Waits until the window is deleted, not just hidden: its wrapped handlers refer to this
    // fixture, whose members go after TearDown.
    RunUntil([&] { return window.isNull(); });
  }
  // A window filled as the update check fills it.
  frmWebUpdate& Load(const std::string& localFolder) {
    window = new frmWebUpdate;
    window->Label2[0]->setText("127.0.0.1");
    window->Label2[1]->setText("/download/ruvx_setup.zip");
    window->Label2[2]->setText(QString::fromStdString(localFolder));
    window->Label2[3]->setText("2.1.15");
    window->RemotePort = server.port();
    return *window;
  }
  void Show(bool autoStart) {
    // The flag is set only around show(), whose activation reads it. Put back at once, it lets a
    // later FormActivate ask for the length instead of downloading again.
    ruvx::AutoStartDownload = autoStart;
    window->show();
    ruvx::AutoStartDownload = false;
  }
  // The status shown after each event that sets one, in order.
  void LogStatuses() {
    pulvane::DownloadEvents& e = window->mobjDownload->events;
    auto after = [this](std::function<void()>& event) {
      // The capture copies the window's own handler before the assignment replaces it, so the
      // wrapper calls that handler and not itself. Calling it first means the label already holds
      // the new text when it is logged.
      event = [this, inner = event] {
        inner();
        statuses.push_back(window->lblStatus->text().toStdString());
      };
    };
    for (auto* event : {&e.ContactingServer, &e.Connected, &e.Disconnected, &e.SendingServerRequest, &e.SendCompleted,
                        &e.DownloadStarted, &e.DownloadCompleted})
      after(*event);
    e.SendProgress = [this, inner = e.SendProgress](int32_t a, int32_t b) {
      inner(a, b);
      statuses.push_back(window->lblStatus->text().toStdString());
    };
    e.DownloadProgress = [this, inner = e.DownloadProgress](int32_t a, int32_t b) {
      inner(a, b);
      statuses.push_back(window->lblStatus->text().toStdString());
      barValues.push_back(window->ProgressBar1->value());
      // Runs after the text and bar value are logged, so a test can release the next piece or
      // press Stop from here without losing this entry.
      if (onProgress) onProgress();
    };
  }
  // The application comes first: the server's socket needs its event loop.
  const bool app_ = (ui::QtTestApp(), true);
  QTemporaryDir dir;
  std::string folder;
  LoopbackHttpServer server;
  ui::PromptScript prompts;
  // Follows the window without owning it and turns null when it is deleted, which is how the tests
  // see that closing has finished.
  QPointer<frmWebUpdate> window;
  std::vector<std::string> statuses;
  std::vector<int> barValues;
  std::function<void()> onProgress;
};

TEST_F(UpdateWindowTest, LayoutAndTexts) {
  frmWebUpdate& w = Load(folder);
  EXPECT_EQ(w.windowTitle(), "RUVX WebUpdate");
  EXPECT_TRUE(w.windowFlags() & Qt::Tool);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w.size(), ui::TwipsToPixels(QSize(7200, 2500)));
  const QSize screen = ui::ScreenSizeTwips();
  EXPECT_EQ(w.pos(), QPoint(ui::TwipsToPixelsX((screen.width() - 7200) / 2), ui::TwipsToPixelsY((screen.height() - 2500) / 2)));
  EXPECT_EQ(w.Label3->text(), "Remote File:");
  EXPECT_EQ(w.Label1->text(), "File Length:");
  EXPECT_EQ(w.Label5->text(), "Web version:");
  EXPECT_EQ(w.Label4->text(), "Status:");
  const std::pair<QToolButton*, std::pair<QString, QString>> buttons[] = {
      {w.cmdStart, {"Start", "Start download"}}, {w.cmdCancel, {"Stop", "Stop download"}},
      {w.Command1, {"Return", "Return"}}, {w.cmdGetInfo, {"Info", "File information"}}};
  for (const auto& [button, texts] : buttons) {
    EXPECT_EQ(button->text(), texts.first);
    EXPECT_EQ(button->toolTip(), texts.second);
  }
  // The window is not shown in this test, so isVisible() would be false for every child;
  // isHidden() tells which ones were hidden explicitly.
  EXPECT_TRUE(w.cmdGetInfo->isHidden());
  EXPECT_TRUE(w.ProgressBar1->isHidden());
  for (QLabel* hidden : w.Label2) EXPECT_TRUE(hidden->isHidden());

  EXPECT_EQ(ruvx::FormatKb(2048), "2.00Kb");
  EXPECT_EQ(ruvx::FormatKb(0), "0.00Kb");
  // The progress text and bar, from the event's two counts.
  w.mobjDownload->events.DownloadProgress(1536, 2560);
  // The second count is what remains, not the total: 1536 + 2560 = 4096 bytes, and 1536 of 4096 is
  // 37.5%. The bar takes whole numbers and drops the fraction, giving 37.
  EXPECT_EQ(w.lblStatus->text(), "Downloading Data...1.50Kb / 4.00Kb (37.5%)");
  EXPECT_EQ(w.ProgressBar1->value(), 37);
  w.mobjDownload->events.DownloadProgress(0, 0);  // no total: nothing changes
  EXPECT_EQ(w.lblStatus->text(), "Downloading Data...1.50Kb / 4.00Kb (37.5%)");
  // A file of several hundred megabytes: the bar is computed without overflow.
  w.mobjDownload->events.DownloadProgress(400000000, 100000000);
  // 400000000 of 500000000 bytes is 80%, but 400000000 * 100 would not fit in 32 bits.
  EXPECT_EQ(w.ProgressBar1->value(), 80);
  w.mobjDownload->events.SendProgress(1024, 3072);
  EXPECT_EQ(w.lblStatus->text(), "Sending Data...1.00Kb / 4.00Kb");
}

TEST_F(UpdateWindowTest, StartsByItselfAndShowsEveryStage) {
  const std::string body(4096, 'r');
  server.oneAtATime = true;
  // The first piece carries the headers and 1536 body bytes, the second the other 2560. The second
  // is held until onProgress calls SendNext, which gives the two progress steps, 37 and 100.
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 4096\r\n\r\n" + body.substr(0, 1536), body.substr(1536)};
  frmWebUpdate& w = Load(folder);
  LogStatuses();
  onProgress = [&] { server.SendNext(); };
  Show(true);
  EXPECT_EQ(w.Label6->text(), "2.1.15");
  EXPECT_FALSE(w.cmdStart->isEnabled());
  ASSERT_TRUE(RunUntil([&] { return !statuses.empty() && statuses.back() == "Disconnected"; }));

  std::vector<std::string> shown;
  // How many sending steps occur is left open, so they are taken out of the exact sequence and
  // only required to appear at least once.
  for (const auto& s : statuses)
    if (s.rfind("Sending Data...", 0) != 0) shown.push_back(s);
  const std::vector<std::string> expected = {"Contacting Server...", "Connected", "Sending Server Request...",
                                             "Sending Server Request...", "Send Complete", "Downloading Data...",
                                             "Downloading Data...1.50Kb / 4.00Kb (37.5%)",
                                             "Downloading Data...4.00Kb / 4.00Kb (100.0%)", "Download Complete",
                                             "Disconnected"};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(), [](const std::string& s) { return s.rfind("Sending Data...", 0) == 0; }));
  EXPECT_EQ(barValues, (std::vector<int>{37, 100}));
  EXPECT_EQ(w.lblFileLength->text(), "4.00Kb");
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_EQ(prompts.last().message.text.toStdString(), "Download complete!\n\nThe file was saved at '" + folder + "'");
  EXPECT_EQ(prompts.last().message.icon, ui::Icon::Information);
  EXPECT_EQ(prompts.last().message.title, "RUVX WebUpdate");
  EXPECT_EQ(FileText(folder + "ruvx_setup.zip"), body);
  EXPECT_TRUE(w.ProgressBar1->isHidden());
  EXPECT_FALSE(w.cmdStart->isEnabled());

  // A later activation, with no transfer running, asks for the file's length.
  server.oneAtATime = false;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 8192\r\n\r\n"};
  w.FormActivate();
  // The label still reads "Disconnected" from the download, so the status alone would end the wait
  // at once; the new length shows that the second exchange has taken place.
  ASSERT_TRUE(RunUntil([&] { return w.lblFileLength->text() == "8.00Kb" && w.lblStatus->text() == "Disconnected"; }));
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].rfind("HEAD /download/ruvx_setup.zip HTTP/1.0\r\n", 0), 0u);
}

TEST_F(UpdateWindowTest, StopDuringTheDownloadLeavesNoPartialFileAndStartFetchesItAgain) {
  server.silent = true;
  frmWebUpdate& w = Load(folder);
  LogStatuses();
  Show(true);
  ASSERT_TRUE(RunUntil([&] { return w.lblStatus->text() == "Send Complete"; }));
  // Activating the window while its transfer runs sends nothing.
  w.FormActivate();
  // A condition that is never true keeps events running until the limit, giving an unwanted second
  // request time to reach the server.
  RunUntil([] { return false; }, 100);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(w.ProgressBar1->isVisible());

  // The first half arrives; "Stop" then ends the transfer.
  server.silent = false;
  server.oneAtATime = true;
  // The headers take 39 characters, so a cut at 50 leaves 11 body bytes, "first half,", of the 23
  // announced. The transfer is therefore unfinished when Stop is pressed.
  server.pieces = {Answer("first half, second half").substr(0, 50), "never sent"};
  onProgress = [&] { onProgress = nullptr; w.cmdCancel->click(); };
  // Start is disabled while a transfer runs, and click() does nothing on a disabled button, so the
  // test enables it by hand.
  w.cmdStart->setEnabled(true);
  w.cmdStart->click();
  ASSERT_TRUE(RunUntil([&] { return w.cmdStart->isEnabled(); }));
  EXPECT_EQ(w.lblStatus->text(), "Disconnected");
  EXPECT_TRUE(w.ProgressBar1->isHidden());
  // No part of the installer is ever found where the whole one belongs.
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).isEmpty());

  // "Start" downloads the whole file again from the beginning.
  server.oneAtATime = false;
  server.pieces = {Answer("first half, second half")};
  w.cmdStart->click();
  EXPECT_FALSE(w.cmdStart->isEnabled());
  // "Disconnected" may still be showing from the stopped transfer, so the completion message is
  // awaited as well.
  ASSERT_TRUE(RunUntil([&] { return w.lblStatus->text() == "Disconnected" && !prompts.asked().empty(); }));
  EXPECT_EQ(FileText(folder + "ruvx_setup.zip"), "first half, second half");
  EXPECT_FALSE(w.cmdStart->isEnabled());
}

TEST_F(UpdateWindowTest, TransferFailuresAreShownAsErrors) {
  struct Case {
    const char* name;
    std::string answer;
    bool missingFolder;
    QString message;
  };
  const Case cases[] = {
      {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", false,
       "ERROR: -2147221504 - Error starting download."},
      {"missing folder", Answer("installer"), true, "ERROR: 76 - Path not found"},
  };
  for (const Case& c : cases) {
    server.pieces = {c.answer};
    const std::string local = c.missingFolder ? folder + "no such folder/" : folder;
    frmWebUpdate& w = Load(local);
    // The recorded prompts add up over the cases, so each case checks for exactly one more than
    // before.
    const size_t before = prompts.asked().size();
    Show(true);
    ASSERT_TRUE(RunUntil([&] { return w.lblStatus->text() == "Disconnected"; })) << c.name;
    ASSERT_EQ(prompts.asked().size(), before + 1) << c.name;
    EXPECT_EQ(prompts.last().message.text, c.message) << c.name;
    EXPECT_EQ(prompts.last().message.icon, ui::Icon::Critical) << c.name;
    EXPECT_EQ(prompts.last().message.title, "RUVX WebUpdate") << c.name;
    EXPECT_TRUE(w.ProgressBar1->isHidden()) << c.name;
    EXPECT_FALSE(w.cmdStart->isEnabled()) << c.name;
    EXPECT_FALSE(fs::exists(local + "ruvx_setup.zip")) << c.name;
    w.Command1->click();
    // The next Load points `window` at a new object, so this one must be gone first or nothing
    // would follow it any longer.
    ASSERT_TRUE(RunUntil([&] { return window.isNull(); })) << c.name;
  }
}

TEST_F(UpdateWindowTest, WithoutAutoStartTheWindowAsksForTheFileLength) {
  // Headers alone are enough: a HEAD answer has no body, and the length shown comes from
  // Content-Length, 2048 / 1024 = 2.00Kb.
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 2048\r\n\r\n"};
  frmWebUpdate& w = Load(folder);
  Show(false);
  ASSERT_TRUE(RunUntil([&] { return w.lblStatus->text() == "Disconnected"; }));
  EXPECT_EQ(w.lblFileLength->text(), "2.00Kb");
  EXPECT_TRUE(w.cmdStart->isEnabled() == false);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].rfind("HEAD ", 0), 0u);
  EXPECT_FALSE(fs::exists(folder + "ruvx_setup.zip"));
  EXPECT_TRUE(prompts.asked().empty());
}

}  // namespace
