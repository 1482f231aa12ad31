/*
 * Tests the update check from its parts up to the whole: cutting a line, judging a version file,
 * reading the server from the settings, then full checks over HTTP on the loopback address. The
 * fixture holds the server and the prompt record for the full checks. A test first sets what the
 * server answers, then calls Check, which returns once the check has ended, and last reads the
 * prompts and requests left behind. Prompts add up within one test, so a count at its end is the
 * total over its checks.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/TestStatusUser.h"
#include "app/shell/UpdateCheck.h"
#include "app/shell/UserSettings.h"
#include "app/shell/frmUpdate.h"
#include "download/Download.h"
#include "download/LoopbackHttpServer.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

namespace fs = std::filesystem;
using pulvane::testing::LoopbackHttpServer;
using pulvane::testing::RunUntil;
using ruvx::IsNewerVersion;
using ruvx::SplitText;

// Starts at 1 because SplitText leaves element 0 unused. The count must not go past the array's
// upper bound.
std::vector<std::string> Parts(const rt::Array<std::string>& parts, int32_t count) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= count; ++i) out.push_back(parts(i));
  return out;
}

TEST(SplitText, PiecesBetweenDelimiters) {
  struct Case {
    std::string text, delimiter;
    std::vector<std::string> parts;
  };
  // A delimiter at either end gives an empty part: in "a," the cut at index 1 leaves the start at
  // 2, the text's length, so the last part is "". A text without the delimiter is one whole part,
  // not zero.
  const Case cases[] = {
      {"a,b", ",", {"a", "b"}},     {"abc", ",", {"abc"}},          {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},       {"a,,b", ",", {"a", "", "b"}},  {"2.1.15", ".", {"2", "1", "15"}},
      {"a<>b<>c", "<>", {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    rt::Array<std::string> parts;
    const int32_t count = SplitText(c.text, c.delimiter, parts);
    ASSERT_EQ(count, static_cast<int32_t>(c.parts.size())) << c.text;
    EXPECT_EQ(Parts(parts, count), c.parts) << c.text;
    EXPECT_EQ(parts.lbound(), 0);
    EXPECT_EQ(parts.ubound(), count);
  }
  // Nothing to cut: 0, and the array keeps what it held.
  for (auto [text, delimiter] : std::vector<std::pair<std::string, std::string>>{{",", ","}, {"", ","}, {"abc", ""}, {"ab", "abc"}}) {
    // With lower bound 0, "kept" sits in the unused element 0, so parts 1 and 2 are "as" and "is".
    auto parts = rt::Array<std::string>::of({"kept", "as", "is"}, 0);
    EXPECT_EQ(SplitText(text, delimiter, parts), 0) << text;
    EXPECT_EQ(Parts(parts, 2), (std::vector<std::string>{"as", "is"}));
  }
  // Positions and counts are 16-bit.
  rt::Array<std::string> parts;
  // The comma is the 40001st character, past the limit of 32767.
  EXPECT_EQ(rt::ErrorOf([&] { SplitText(std::string(40000, 'x') + ",y", ",", parts); }), rt::kOverflow);
  std::string many;
  // This gives 32800 characters with a comma at every even position. The 16384th comma stands at
  // 32768, so the position overflows while the count of parts is still only 16383.
  for (int i = 0; i < 16400; ++i) many += "a,";
  EXPECT_EQ(rt::ErrorOf([&] { SplitText(many, ",", parts); }), rt::kOverflow);
  // The limit holds for where a delimiter stands: 30001 is within it. The array still has the
  // parts cut before the overflow above, and is resized to these two.
  EXPECT_EQ(SplitText(std::string(30000, 'x') + ",y", ",", parts), 2);
}

TEST(IsNewerVersion, ComparesTheFilesVersionWithTheRunningOne) {
  QTemporaryDir dir;
  // A fixed running version keeps the results apart from the program's own version number.
  const ruvx::VersionNumber running{2, 1, 14};
  struct Case {
    const char* name;
    std::string contents;
    bool newer;
    std::string version;  // "" : left unchanged
  };
  // Each line loses its last character before it is cut, normally the semicolon, but the "x" in
  // "4.0.1x". "3" is no longer than the delimiter, so SplitText gives 0 and the text is taken as
  // the major number alone. In 2.0.99 the minor number 0 against 1 decides before the revision is
  // looked at.
  const Case cases[] = {
      {"revision newer", "RUVX,2.1.15;\r\n", true, "2.1.15"},
      {"key in any case", "ruvx,3.0.0;\r\n", true, "3.0.0"},
      {"same version", "RUVX,2.1.14;\r\n", false, "2.1.14"},
      {"older minor, higher revision", "RUVX,2.0.99;\r\n", false, "2.0.99"},
      {"major alone", "RUVX,3;\r\n", true, "3.0.0"},
      {"minor newer", "RUVX,2.2.0;\r\n", true, "2.2.0"},
      {"after other keys, lines ended by CR", "QORDA,9.9.9;\rOTHER,8.0.0;\rRUVX,2.1.20;\r", true, "2.1.20"},
      {"last line without an end", "OTHER,1.0.0;\r\nRUVX,4.0.1x", true, "4.0.1"},
      {"only other keys", "OTHER,9.9.9;\r\nQORDA,5.0.0;\r\n", false, ""},
      {"not a number", "RUVX,two.1.0;\r\n", false, ""},
      {"empty file", "", false, ""},
  };
  for (const Case& c : cases) {
    std::string path = dir.filePath("update.txt").toStdString();
    // The temporary stream closes at the end of this statement, so the contents are in the file
    // before it is read.
    std::ofstream(path, std::ios::binary) << c.contents;
    std::string version = "unchanged";
    EXPECT_EQ(IsNewerVersion(path, "RUVX", version, running), c.newer) << c.name;
    // The version is handed over whenever the file gives a readable one, even when it is not
    // newer. It stays untouched only when the key is not found or the line cannot be read.
    EXPECT_EQ(version, c.version.empty() ? "unchanged" : c.version) << c.name;
  }
  std::string missing = dir.filePath("missing.txt").toStdString();
  std::string version = "unchanged";
  EXPECT_FALSE(IsNewerVersion(missing, "RUVX", version, running));
  EXPECT_EQ(version, "unchanged");
}

TEST(UpdateCheck, ServerComesFromTheSettings) {
  ui::QtTestApp();
  ruvx::TestHome home;
  EXPECT_EQ(ruvx::UpdateServerSetting().host, "");
  // The program's one settings store holds the server with every other setting.
  ruvx::UserSettings()->setValue("Update/Server", "updates.ruvx.test");
  EXPECT_EQ(ruvx::UpdateServerSetting().host, "updates.ruvx.test");
  ruvx::UserSettings()->setValue("Recent Files/RecentFile1", "/data/a.RVX");
  EXPECT_EQ(ruvx::UserSettings()->value("Update/Server").toString(), "updates.ruvx.test");

  QTemporaryDir dir;
  QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
  ruvx::UpdateServer server = ruvx::UpdateServerFrom(settings);
  EXPECT_EQ(server.host, "");
  EXPECT_EQ(server.port, 80);
  settings.setValue("Update/Server", "updates.ruvx.test");
  settings.setValue("Update/Port", 8080);
  server = ruvx::UpdateServerFrom(settings);
  EXPECT_EQ(server.host, "updates.ruvx.test");
  EXPECT_EQ(server.port, 8080);
  // The conversion to a number fails, so the default of 80 stays, as it would for a number outside
  // 1 to 65535.
  settings.setValue("Update/Port", "not a port");
  EXPECT_EQ(ruvx::UpdateServerFrom(settings).port, 80);
}

// The announced length matches the body, so the download counts as complete. The test of cut-off
// answers writes its own header instead.
std::string Answer(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::QtTestApp(); }
  // The short limit keeps a check that never finishes from holding the test for the default 120
  // seconds.
  ruvx::frmWebUpdate* Check(int waitSeconds = 10) {
    return ruvx::CheckForUpdate({"127.0.0.1", server.port()}, waitSeconds);
  }
  // The application comes first: the server's socket needs its event loop.
  const bool app_ = (ui::QtTestApp(), true);
  ruvx::TestHome home;
  LoopbackHttpServer server;
  ui::PromptScript prompts;
};

TEST_F(UpdateCheckTest, NewerVersionOpensTheUpdateWindowWhichFetchesTheInstaller) {
  const std::string installer(5000, 'z');
  server.answers["/download/update.txt"] = {Answer("OTHER,9.9.9;\r\nRUVX,99.0.1;\r\n")};
  server.answers["/download/ruvx_setup.zip"] = {Answer(installer)};
  // The pointer turns null when the window is deleted, which the end of this test waits for.
  QPointer<ruvx::frmWebUpdate> window = Check();
  ASSERT_TRUE(window);
  // The flag is set only while the window is shown and its first events run, and is cleared before
  // the check returns.
  EXPECT_FALSE(ruvx::AutoStartDownload);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  const std::string folder = home.dataFolder().toStdString() + "/Update/";
  EXPECT_EQ(window->Label2[0]->text(), "127.0.0.1");
  EXPECT_EQ(window->Label2[1]->text(), "/download/ruvx_setup.zip");
  EXPECT_EQ(window->Label2[2]->text().toStdString(), folder);
  EXPECT_EQ(window->Label2[3]->text(), "99.0.1");
  EXPECT_EQ(window->Label6->text(), "99.0.1");
  EXPECT_EQ(window->lblRemoteFile->text(),
            "http://127.0.0.1:" + QString::number(server.port()) + "/download/ruvx_setup.zip");
  EXPECT_TRUE(fs::is_directory(folder));

  // The window has started its download by itself.
  ASSERT_TRUE(RunUntil([&] { return window->lblStatus->text() == "Disconnected"; }));
  // The one message comes from the finished download: a check that finds a newer version asks
  // nothing itself.
  ASSERT_EQ(prompts.messages().size(), 1u);
  EXPECT_EQ(prompts.messages()[0].toStdString(), "Download complete!\n\nThe file was saved at '" + folder + "'");
  EXPECT_EQ(prompts.last().message.title, "RUVX WebUpdate");
  EXPECT_EQ(fs::file_size(folder + "ruvx_setup.zip"), installer.size());
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].rfind("GET /download/update.txt HTTP/1.0\r\n", 0), 0u);
  EXPECT_EQ(server.requests()[1].rfind("GET /download/ruvx_setup.zip HTTP/1.0\r\n", 0), 0u);
  // Only the installer is kept, and nothing started it.
  EXPECT_FALSE(fs::exists(folder + "update.txt"));
  window->Command1->click();
  RunUntil([&] { return window.isNull(); });
  EXPECT_TRUE(window.isNull());
}

TEST_F(UpdateCheckTest, NoNewerVersionIsReported) {
  // An older version and a file without the program's key end alike: the file did arrive, so this
  // is no failure to fetch.
  for (const std::string& file : {std::string("RUVX,0.0.1;\r\n"), std::string("OTHER,99.0.0;\r\nQORDA,50.1.1;\r\n")}) {
    server.answers["/download/update.txt"] = {Answer(file)};
    EXPECT_EQ(Check(), nullptr) << file;
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.last().message.text, "There is no newer version available") << file;
    EXPECT_EQ(prompts.last().message.icon, ui::Icon::Information);
    EXPECT_EQ(prompts.last().message.title, "RUVX WebUpdate");
  }
  EXPECT_EQ(prompts.asked().size(), 2u);
}

TEST_F(UpdateCheckTest, InformationThatCannotBeFetchedIsReported) {
  const char* const failing = "Could not retrieve update information from the web server";
  // A server error writes no local copy.
  server.pieces = {"HTTP/1.0 404 Not Found\r\n\r\n"};
  EXPECT_EQ(Check(), nullptr);
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_EQ(prompts.last().message.text, failing);
  EXPECT_EQ(prompts.last().message.icon, ui::Icon::Critical);
  EXPECT_EQ(prompts.last().message.title, "RUVX WebUpdate");

  // No server at all.
  quint16 closedPort;
  {
    // Port 0 lets the system choose a free port. The probe closes at the end of the block, so
    // nothing listens there when the check connects.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    closedPort = probe.serverPort();
  }
  EXPECT_EQ(ruvx::CheckForUpdate({"127.0.0.1", closedPort}, 10), nullptr);
  EXPECT_EQ(prompts.last().message.text, failing);

  // An answer shorter than it announced, whether the server closes or falls silent, leaves no
  // local copy: a part of the file never passes for the whole.
  const std::string truncated = "HTTP/1.0 200 OK\r\nContent-Length: 60\r\n\r\nRUVX,99.0.1;\r\n";
  server.answers["/download/update.txt"] = {truncated};
  EXPECT_EQ(Check(), nullptr);
  EXPECT_EQ(prompts.last().message.text, failing);
  server.oneAtATime = true;
  server.answers["/download/update.txt"] = {truncated, "never sent"};
  EXPECT_EQ(Check(1), nullptr);
  EXPECT_EQ(prompts.last().message.text, failing);
  server.oneAtATime = false;

  // A server that never answers is waited for until the limit, and not given up on sooner.
  server.silent = true;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Check(1), nullptr);
  // This clock starts before the check's own, so it must show at least the full limit of 1 second,
  // or 1000 ms.
  EXPECT_GE(clock.elapsed(), 1000);
  EXPECT_EQ(prompts.last().message.text, failing);
  // One message for each check: the 404, the closed port, the two short answers and the silent
  // server.
  EXPECT_EQ(prompts.asked().size(), 5u);
}

// The wait for the server is a command: a click on another window is dropped, and "Cancel" in
// the status window ends the check at once, without a word.
TEST_F(UpdateCheckTest, TheWaitTakesNoOtherInputAndEndsAtCancel) {
  server.silent = true;
  // Offers "Cancel" without the usual second of waiting, and puts the old delay back when the test
  // ends.
  ruvx::test::CancelOfferedAfter soon(0);
  QWidget other;
  auto* button = new QPushButton("Calculate", &other);
  int clicked = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicked; });
  other.show();
  ruvx::test::StatusWindowUser user;
  // Runs just before "Cancel" is pressed, so this click falls while the check is still waiting.
  user.meanwhile = [&] { ruvx::test::ClickAsTheUser(*button); };
  // The limit is far off, and reaching it would bring up the failure message. A nullptr without a
  // prompt therefore comes from "Cancel".
  EXPECT_EQ(Check(60), nullptr);
  EXPECT_EQ(user.presses, 1);
  // A click that misses "Cancel" makes the helper cancel by itself, which would end the check too.
  // Zero here shows that the real click did it.
  EXPECT_EQ(user.clicksLost, 0);
  EXPECT_EQ(clicked, 0);
  EXPECT_TRUE(prompts.asked().empty());
  // The button itself works once the check has ended.
  ruvx::test::ClickAsTheUser(*button);
  // The same click now arrives, so the earlier one was dropped by the wait and not badly aimed.
  EXPECT_EQ(clicked, 1);
}

TEST(UpdateCheck, ProgramWideDownloadObjectServesHostFileNames) {
  ui::QtTestApp();
  EXPECT_EQ(ruvx::DownloadLibrary().GetHostFilename("/download/update.txt"), "update.txt");
  // Both calls give the one kept object. A check makes another Download for its transfer and uses
  // this one only to get the local file's name.
  EXPECT_EQ(&ruvx::DownloadLibrary(), &ruvx::DownloadLibrary());
}

}  // namespace
