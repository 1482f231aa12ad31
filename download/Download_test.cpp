/*
 * Runs Download against a small web server on the local machine and checks the events it raises,
 * the request it sends and the files it leaves. A typical test queues the server's answer in
 * pieces, points a Download at it with Aim, attaches an EventLog, starts the exchange and lets
 * RunUntil wait for Finished or Disconnected. The log keeps the events as text, so order and
 * arguments can be compared together, and its hook lets a test act from inside an event. Tests of
 * the fixture share one temporary folder per test, whose entries show whether a partial file was
 * left. The tests without the fixture cover properties and calls by name, with no network.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "download/Download.h"
#include "download/LoopbackHttpServer.h"
#include "platform/runtime/ErrorOf.h"

namespace {

namespace fs = std::filesystem;
using pulvane::Download;
using pulvane::testing::CoreTestApp;
using pulvane::testing::LoopbackHttpServer;
using pulvane::testing::RunUntil;

// Every event of one object, as "Name" or "Name(arguments)", in the order raised.
struct EventLog {
  // Grows until a test clears it. A test that uses one log for several downloads has to empty it
  // in between, or old events would satisfy the next checks.
  std::vector<std::string> events;
  std::function<void(const std::string&)> also;  // runs after each event is logged

  // The handlers keep a pointer to this log, so it must stay where it is, neither copied nor
  // moved, and no event may be raised once it is gone.
  explicit EventLog(Download& d) {
    auto log = [this](std::string text) {
      // Logged before the hook runs, so when the hook itself causes another event, such as a
      // Disconnected from Cancel, that event still lands after its cause.
      events.push_back(text);
      if (also) also(text);
    };
    d.events.ContactingServer = [log] { log("ContactingServer"); };
    d.events.Connected = [log] { log("Connected"); };
    d.events.Disconnected = [log] { log("Disconnected"); };
    d.events.SendingServerRequest = [log] { log("SendingServerRequest"); };
    d.events.SendProgress = [log](int32_t sent, int32_t left) {
      log("SendProgress(" + std::to_string(sent) + "," + std::to_string(left) + ")");
    };
    d.events.SendCompleted = [log] { log("SendCompleted"); };
    d.events.DownloadStarted = [log] { log("DownloadStarted"); };
    d.events.DownloadProgress = [log](int32_t got, int32_t left) {
      log("DownloadProgress(" + std::to_string(got) + "," + std::to_string(left) + ")");
    };
    d.events.DownloadCompleted = [log] { log("DownloadCompleted"); };
    d.events.FileInfoRetrieved = [log] { log("FileInfoRetrieved"); };
    d.events.Error = [log](int32_t n, const std::string& source, const std::string& text) {
      log("Error(" + std::to_string(n) + "," + source + "," + text + ")");
    };
  }
  // Compares the whole text, so an event with arguments is found only when they are given too, as
  // in "DownloadProgress(3,0)".
  bool has(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
  // The events but the send progress, whose counts depend on how the socket writes.
  std::vector<std::string> withoutSendProgress() const {
    std::vector<std::string> kept;
    for (const auto& e : events)
      if (e.rfind("SendProgress", 0) != 0) kept.push_back(e);
    return kept;
  }
};

// Binary mode keeps "\r\n" as it is on every platform. A file that cannot be opened gives an empty
// text, so an empty result does not prove that the file exists; Entries does.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DownloadTest : public ::testing::Test {
 protected:
  // The application object comes first because Qt sockets and timers need one for their events.
  // The "/" is added since QTemporaryDir gives its path without one, and the tests append file
  // names directly.
  void SetUp() override {
    CoreTestApp();
    folder = dir.path().toStdString() + "/";
  }
  // Sets all four properties a download needs. The default remote path makes "update.txt" the
  // local name, which is the name most checks look for.
  void Aim(Download& d, const LoopbackHttpServer& server, const std::string& remote = "/download/update.txt") {
    d.RemoteHost("127.0.0.1");
    d.RemotePort(server.port());
    d.RemoteFile(remote);
    d.LocalPath(folder);
  }
  // The folder's entries, hidden ones too: a partial file left behind would show here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Each test gets its own fixture object and so its own folder, which is deleted with its
  // contents when the fixture goes.
  QTemporaryDir dir;
  std::string folder;
};

// Each setter is tried with a value that needs the slash and one that already has it, so a doubled
// slash would show as well as a missing one.
TEST(DownloadProperties, PathsNamesAndTheStateOfANewObject) {
  CoreTestApp();
  Download d;
  d.RemoteFile("download/x.zip");
  EXPECT_EQ(d.RemoteFile(), "/download/x.zip");
  d.RemoteFile("/already");
  EXPECT_EQ(d.RemoteFile(), "/already");
  d.LocalPath("C:\\Temp");
  EXPECT_EQ(d.LocalPath(), "C:/Temp/");
  d.LocalPath("/tmp/");
  EXPECT_EQ(d.LocalPath(), "/tmp/");
  d.RemoteHost("Updates.Example");
  EXPECT_EQ(d.RemoteHost(), "Updates.Example");
  EXPECT_EQ(d.RemotePort(), 0);

  // The name is what follows the last "/": a path that ends in "/" gives an empty name, and one
  // without any "/" is returned whole.
  for (auto [path, name] : std::vector<std::pair<std::string, std::string>>{
           {"/download/update.txt", "update.txt"}, {"update.txt", "update.txt"}, {"/download/", ""}, {"", ""}})
    EXPECT_EQ(d.GetHostFilename(path), name) << path;

  // A new object starts in the folder of the library, and reports nothing connected.
  Download fresh;
  EXPECT_FALSE(fresh.LocalPath().empty());
  EXPECT_EQ(fresh.LocalPath().back(), '/');
  EXPECT_TRUE(fs::is_directory(fresh.LocalPath()));
  EXPECT_FALSE(fresh.IsConnected());
  EXPECT_FALSE(fresh.Finished());
  // Nothing has been received yet, so the remainder, announced length less bytes received, must
  // equal the length.
  EXPECT_EQ(fresh.BytesRemaining(), fresh.FileLength());
  // The address comes from the socket, and a new object has none until a download or a request for
  // information starts.
  EXPECT_EQ(rt::ErrorOf([&] { fresh.RemoteHostIP(); }), rt::kObjectNotSet);

  // Cancel with no socket raises no Disconnected, and always leaves Finished true.
  EventLog log(fresh);
  fresh.Cancel();
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(fresh.Finished());
}

TEST_F(DownloadTest, DownloadInTwoPiecesRaisesEveryEventInOrder) {
  LoopbackHttpServer server;
  // The second piece is held back until SendNext is called from the handler of the first progress
  // event. Otherwise both could arrive together and give one DownloadProgress(12,0) instead of two
  // events.
  server.oneAtATime = true;
  server.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nServer: test\r\n\r\nhello", "world!!"};
  Download d;
  // Given without the leading "/", which must be there in the request line checked below.
  Aim(d, server, "download/update.txt");
  // An older file of the same name is replaced.
  std::ofstream(folder + "update.txt") << "an older and longer file of the same name";
  EventLog log(d);
  std::string remoteIP;
  log.also = [&](const std::string& e) {
    // Read inside the event because the connection, and the address with it, exists only during
    // the exchange.
    if (e == "Connected") remoteIP = d.RemoteHostIP();
    // "hello" is 5 of the 12 announced bytes, so 7 remain. The counts read from the object inside
    // the event must already agree with the event's arguments.
    if (e == "DownloadProgress(5,7)") {
      EXPECT_EQ(d.BytesReceived(), 5);
      EXPECT_EQ(d.BytesRemaining(), 7);
      EXPECT_TRUE(d.IsConnected());
      server.SendNext();
    }
  };
  d.StartDownload();
  // StartDownload returns before the exchange is over; the answer can be handled only once
  // RunUntil lets the event loop run.
  EXPECT_FALSE(d.Finished());
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));

  // SendingServerRequest is expected twice before one SendCompleted. FileInfoRetrieved belongs to
  // a full download too: the length is known before DownloadStarted, and Disconnected comes after
  // DownloadCompleted.
  const std::vector<std::string> expected = {
      "ContactingServer", "Connected", "SendingServerRequest", "SendingServerRequest", "SendCompleted",
      "FileInfoRetrieved", "DownloadStarted", "DownloadProgress(5,7)", "DownloadProgress(12,0)",
      "DownloadCompleted", "Disconnected"};
  EXPECT_EQ(log.withoutSendProgress(), expected);
  // The request's send progress ends with everything sent, before the send is complete.
  const std::string request = "GET /download/update.txt HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: blah blah...\r\n\r\n";
  // The request is 80 bytes long, so this looks for "SendProgress(80,0)". The search runs
  // backwards from the end of the log, to find the last such event.
  const auto lastSend = std::find(log.events.rbegin(), log.events.rend(), "SendProgress(" +
                                  std::to_string(request.size()) + ",0)");
  ASSERT_NE(lastSend, log.events.rend());
  // lastSend is a reverse iterator, so one step back from it is the event that was raised next.
  EXPECT_EQ(*(lastSend - 1), "SendCompleted");

  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], request);
  EXPECT_EQ(remoteIP, "127.0.0.1");
  EXPECT_EQ(FileText(folder + "update.txt"), "helloworld!!");
  EXPECT_EQ(d.FileLength(), 12);
  EXPECT_EQ(d.BytesRemaining(), 0);
  EXPECT_FALSE(d.IsConnected());

  // The object can be used again, on a fresh connection.
  server.oneAtATime = false;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc"};
  log.events.clear();
  // The hook belongs to the two-piece answer and is dropped, so nothing calls SendNext in the
  // later rounds.
  log.also = nullptr;
  d.StartDownload();
  // Finished was left true by the first download, so this wait works only because StartDownload
  // clears it.
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  EXPECT_TRUE(log.has("DownloadCompleted"));
  EXPECT_EQ(FileText(folder + "update.txt"), "abc");
  EXPECT_EQ(d.BytesRemaining(), 0);

  // More than was announced is a failure: the file of the last complete download stays.
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"};
  log.events.clear();
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  EXPECT_TRUE(log.has("Error(-2147221503,Pulvane.Download,The server sent more than the file's announced length.)"));
  EXPECT_FALSE(log.has("DownloadCompleted"));
  EXPECT_EQ(FileText(folder + "update.txt"), "abc");
  // The refused body must leave no second file beside the target either.
  EXPECT_EQ(Entries(), std::vector<std::string>{"update.txt"});
}

TEST_F(DownloadTest, LargeFileProgressRisesToTheAnnouncedLength) {
  std::string body;
  // Numbered lines make every part of the body different, so a lost, repeated or swapped block
  // would show in the final comparison.
  for (int i = 0; body.size() < 300000; ++i) body += "line " + std::to_string(i) + "\n";
  LoopbackHttpServer server;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"};
  // Cuts the body of just over 300000 bytes into seven pieces of 40000 and a shorter eighth, since
  // substr stops at the end of the text.
  for (size_t at = 0; at < body.size(); at += 40000) server.pieces.push_back(body.substr(at, 40000));
  Download d;
  Aim(d, server, "/download/ruvx_setup.zip");
  std::vector<std::pair<int32_t, int32_t>> progress;
  d.events.DownloadProgress = [&](int32_t got, int32_t left) { progress.push_back({got, left}); };
  bool completed = false;
  d.events.DownloadCompleted = [&] { completed = true; };
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  ASSERT_TRUE(completed);
  ASSERT_FALSE(progress.empty());
  // TCP does not keep the pieces' borders, so neither the number of progress events nor their
  // sizes can be fixed. What must hold is that received and remaining add up to the length, and
  // that the received count rises each time.
  for (size_t i = 0; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i].first + progress[i].second, static_cast<int32_t>(body.size()));
    if (i > 0) {
      EXPECT_GT(progress[i].first, progress[i - 1].first);
    }
  }
  EXPECT_EQ(progress.back().second, 0);
  EXPECT_EQ(FileText(folder + "ruvx_setup.zip"), body);
}

TEST_F(DownloadTest, HeaderSplitOverPiecesIsAwaitedWhole) {
  LoopbackHttpServer server;
  server.oneAtATime = true;
  // The first cut falls within a field name and the second within the "\r\n\r\n" that ends the
  // header. The last piece brings that end and the body together, so its three bytes after the
  // header must be kept as file content.
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Le", "ngth: 3\r\n", "\r\nabc"};
  Download d;
  Aim(d, server);
  QTimer feed;
  // A piece goes out every 20 milliseconds, which keeps the arrivals apart. The timer ticks only
  // while RunUntil runs the event loop, and it is destroyed before the server its handler refers
  // to.
  QObject::connect(&feed, &QTimer::timeout, [&] { server.SendNext(); });
  feed.start(20);
  EventLog log(d);
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  EXPECT_TRUE(log.has("DownloadProgress(3,0)"));
  EXPECT_TRUE(log.has("DownloadCompleted"));
  EXPECT_EQ(FileText(folder + "update.txt"), "abc");
}

TEST_F(DownloadTest, FileInformationReadsTheAnnouncedLength) {
  LoopbackHttpServer server;
  server.pieces = {"HTTP/1.0 200 OK\r\ncontent-length: 4096\r\n\r\n"};
  Download d;
  Aim(d, server, "/download/ruvx_setup.zip");
  EventLog log(d);
  d.GetFileInformation();
  // Waits for Disconnected, the last event expected, so that the whole sequence is in the log when
  // it is compared.
  ASSERT_TRUE(RunUntil([&] { return log.has("Disconnected"); }));
  EXPECT_EQ(d.FileLength(), 4096);
  // Compared with a full download, DownloadStarted, the progress and DownloadCompleted are absent:
  // a HEAD answer brings a length but no body.
  EXPECT_EQ(log.withoutSendProgress(),
            (std::vector<std::string>{"ContactingServer", "Connected", "SendingServerRequest", "SendingServerRequest",
                                      "SendCompleted", "FileInfoRetrieved", "Disconnected"}));
  ASSERT_EQ(server.requests().size(), 1u);
  // Position 0 means that the request begins with this line; the fields after it are not compared
  // here.
  EXPECT_EQ(server.requests()[0].rfind("HEAD /download/ruvx_setup.zip HTTP/1.0\r\n", 0), 0u);
  EXPECT_FALSE(fs::exists(folder + "ruvx_setup.zip"));
}

// Failing answers: the Error event, then the close; nothing is written.
TEST_F(DownloadTest, FailingAnswersAreReportedByTheErrorEvent) {
  // `download` chooses between StartDownload and GetFileInformation, because the same answer can
  // be reported differently by the two. `error` is the complete log entry, with number, source and
  // text.
  struct Case {
    const char* name;
    bool download;
    std::string answer;
    std::string error;
  };
  const std::string starting = "Error(-2147221504,Pulvane.Download,Error starting download.)";
  const std::string invalid = "Error(-2147221502,Pulvane.Download,The server's answer gives no valid length.)";
  const std::string chunked =
      "Error(-2147221500,Pulvane.Download,The server's answer comes in a transfer coding (chunks), which a download "
      "does not read.)";
  const std::string closed = "Error(-2147221500,Pulvane.Download,The server closed the connection before its answer arrived.)";
  // The cases sit at the borders of what is accepted. "HTTP/1.0 2000" begins like a 200 answer, so
  // comparing only its first characters would let it through. 2147483648 is one more than a 32-bit
  // count holds. A chunked answer is refused even beside a Content-Length, since its body would
  // contain the chunk sizes. A missing length is error 13 for file information but -2147221502 for
  // a download.
  const Case cases[] = {
      {"404 to a download", true, "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found", starting},
      {"404 to file information", false, "HTTP/1.0 404 not found\r\n\r\n", "Error(1,2,Not Found)"},
      {"redirect to a download", true, "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", starting},
      {"no status line", true, "<html>hello there</html>\r\n\r\n", starting},
      {"information without a length", false, "HTTP/1.0 200 OK\r\n\r\n",
       "Error(13,Pulvane.Download,Type mismatch)"},
      {"information with an empty length", false, "HTTP/1.0 200 OK\r\nContent-Length:\r\n\r\n",
       "Error(13,Pulvane.Download,Type mismatch)"},
      {"information beyond 32 bits", false, "HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\n",
       "Error(6,Pulvane.Download,Overflow)"},
      {"length beyond 32 bits", true, "HTTP/1.0 200 OK\r\nContent-Length: 2147483648\r\n\r\nabc",
       "Error(-2147221501,Pulvane.Download,The file is larger than 2147483647 bytes, the most a download takes.)"},
      {"status 2000", true, "HTTP/1.0 2000 OK\r\nContent-Length: 3\r\n\r\nabc", starting},
      {"status 2001 without a reason", true, "HTTP/1.1 2001\r\nContent-Length: 3\r\n\r\nabc", starting},
      {"no length", true, "HTTP/1.0 200 OK\r\n\r\nabc",
       "Error(-2147221502,Pulvane.Download,The server's answer gives no length.)"},
      {"chunked", true, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", chunked},
      {"chunked beside a length", true,
       "HTTP/1.1 200 OK\r\nContent-Length: 15\r\ntransfer-encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", chunked},
      {"header without an end", true, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n" + std::string(70000, 'h'),
       "Error(-2147221500,Pulvane.Download,The header of the server's answer has no end.)"},
      {"closed at once", true, "", closed},
      {"closed in the header", true, "HTTP/1.0 200 OK\r\nContent-Le", closed},
      {"information closed at once", false, "", closed},
      {"length with letters", true, "HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\nabc", invalid},
      {"negative length", true, "HTTP/1.0 200 OK\r\nContent-Length: -3\r\n\r\nabc", invalid},
      {"two lengths that disagree", true, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabc",
       invalid},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server;
    // An empty answer queues nothing, which stands for a server that closes without a word.
    if (!c.answer.empty()) server.pieces = {c.answer};
    Download d;
    Aim(d, server);
    EventLog log(d);
    if (c.download) {
      d.StartDownload();
    } else {
      d.GetFileInformation();
    }
    ASSERT_TRUE(RunUntil([&] { return log.has("Disconnected"); })) << c.name;
    const auto error = std::find(log.events.begin(), log.events.end(), c.error);
    ASSERT_NE(error, log.events.end()) << c.name << ": " << log.events.back();
    // Error must come directly before Disconnected. The wait above has made sure that Disconnected
    // was logged, so there is an entry to look at after the error.
    EXPECT_EQ(*(error + 1), "Disconnected") << c.name;
    EXPECT_FALSE(log.has("DownloadStarted")) << c.name;
    EXPECT_TRUE(d.Finished()) << c.name;
    // All cases use the same folder, so a file left by one would also fail the cases after it.
    EXPECT_TRUE(Entries().empty()) << c.name;
  }
}

TEST_F(DownloadTest, RefusedConnectionIsAnErrorThenDisconnected) {
  quint16 closedPort;
  {
    QTcpServer probe;
    // Port 0 lets the system choose a free port. It is read while the probe still listens; the end
    // of the block then closes the probe, so a connection to that port finds no listener.
    probe.listen(QHostAddress::LocalHost, 0);
    closedPort = probe.serverPort();
  }
  Download d;
  d.RemoteHost("127.0.0.1");
  d.RemotePort(closedPort);
  d.RemoteFile("/download/update.txt");
  d.LocalPath(folder);
  EventLog log(d);
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  // Three events in all means that Connected was never raised, yet Disconnected still closes the
  // sequence.
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[0], "ContactingServer");
  // Only the number and the source are compared; the description that follows is left open.
  EXPECT_EQ(log.events[1].rfind("Error(10061,Socket,", 0), 0u) << log.events[1];
  EXPECT_EQ(log.events[2], "Disconnected");

  // No host name at all fails the same way, without a connection.
  Download nameless;
  nameless.RemotePort(closedPort);
  nameless.RemoteFile("/download/update.txt");
  nameless.LocalPath(folder);
  EventLog failed(nameless);
  nameless.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return nameless.Finished(); }));
  ASSERT_EQ(failed.events.size(), 3u);
  EXPECT_EQ(failed.events[1].rfind("Error(11001,Socket,", 0), 0u) << failed.events[1];
  EXPECT_EQ(failed.events[2], "Disconnected");
}

// Each case has a header in which a careless search for the length would find a wrong number or
// one that does not count.
TEST_F(DownloadTest, TheLengthIsReadFromItsOwnHeaderLine) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    const char* file;  // nullptr: no file
    const char* last;  // the event before Disconnected
  };
  const char* shortBody = "Error(-2147221503,Pulvane.Download,The connection closed before the whole file arrived.)";
  // In the first case, skipping a character after the colon would turn 1300000 into 300000,
  // exactly the size of the body sent. In the fourth, the body is itself a length line with a
  // blank line after it, 17 and 4 characters, hence 21. In the last, the blank before the colon
  // keeps the line from counting as a length.
  const Case cases[] = {
      // Read at a fixed place this was 300000 bytes, and a truncated file passed for complete.
      {"no blank after the colon", {"HTTP/1.0 200 OK\r\nContent-Length:1300000\r\n\r\n", std::string(300000, 'z')}, nullptr,
       shortBody},
      {"any letter case and blanks", {"HTTP/1.0 200 OK\r\ncontent-LENGTH: \t 5  \r\n\r\n12345"}, "12345",
       "DownloadCompleted"},
      {"a longer name is another field", {"HTTP/1.0 200 OK\r\nX-Content-Length: 9\r\nContent-Length: 3\r\n\r\nabc"},
       "abc", "DownloadCompleted"},
      {"a length in the body is body", {"HTTP/1.0 200 OK\r\nContent-Length: 21\r\n\r\nContent-Length: 9\r\n\r\n"},
       "Content-Length: 9\r\n\r\n", "DownloadCompleted"},
      {"no length line: nothing is written", {"HTTP/1.0 200 OK\r\nContent-Length : 3\r\n\r\n"}, nullptr,
       "Error(-2147221502,Pulvane.Download,The server's answer gives no length.)"},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server;
    server.pieces = c.pieces;
    Download d;
    Aim(d, server);
    EventLog log(d);
    d.StartDownload();
    ASSERT_TRUE(RunUntil([&] { return d.Finished(); })) << c.name;
    ASSERT_GE(log.events.size(), 2u) << c.name;
    EXPECT_EQ(log.events.back(), "Disconnected") << c.name;
    // The entry before the closing Disconnected tells how the download ended: completed, or with
    // which error.
    EXPECT_EQ(log.events[log.events.size() - 2], c.last) << c.name;
    if (c.file) {
      EXPECT_EQ(FileText(folder + "update.txt"), c.file) << c.name;
    } else {
      EXPECT_TRUE(Entries().empty()) << c.name;
    }
    // Clears the folder for the next case. Removing a file that is not there is no error, so this
    // also serves the cases that write nothing.
    fs::remove(folder + "update.txt");
  }
}

TEST_F(DownloadTest, ServerClosingEarlyIsAnErrorAndKeepsTheEarlierFile) {
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // download starts.
  std::ofstream(folder + "update.txt") << "RUVX,1.0.0,";
  LoopbackHttpServer server;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"};
  Download d;
  Aim(d, server);
  EventLog log(d);
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  // 10 of 100 bytes arrived and were reported, so the failure comes in the middle of the body and
  // not at the header.
  EXPECT_TRUE(log.has("DownloadProgress(10,90)"));
  EXPECT_FALSE(log.has("DownloadCompleted"));
  EXPECT_EQ(log.events[log.events.size() - 2],
            "Error(-2147221503,Pulvane.Download,The connection closed before the whole file arrived.)");
  EXPECT_EQ(log.events.back(), "Disconnected");
  EXPECT_EQ(FileText(folder + "update.txt"), "RUVX,1.0.0,");
  EXPECT_EQ(Entries(), std::vector<std::string>{"update.txt"});

}

// The server's word for an empty file is taken: the file is complete at once. A byte more is a
// lie, and leaves the earlier file in place.
TEST_F(DownloadTest, AnnouncedLengthZeroIsAnEmptyFileAndNoByteMore) {
  LoopbackHttpServer server;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"};
  Download d;
  Aim(d, server);
  EventLog log(d);
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  // No DownloadProgress is expected: without a body byte, DownloadCompleted follows
  // DownloadStarted directly.
  EXPECT_EQ(log.withoutSendProgress(),
            (std::vector<std::string>{"ContactingServer", "Connected", "SendingServerRequest", "SendingServerRequest",
                                      "SendCompleted", "FileInfoRetrieved", "DownloadStarted", "DownloadCompleted",
                                      "Disconnected"}));
  // The folder is checked as well as the content, because FileText would also return an empty text
  // for a missing file.
  EXPECT_EQ(Entries(), std::vector<std::string>{"update.txt"});
  EXPECT_EQ(FileText(folder + "update.txt"), "");

  // Puts content into the empty file of the first round, so that a replacement by the refused
  // answer would show.
  std::ofstream(folder + "update.txt") << "RUVX,1.0.0,";
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\nmore"};
  log.events.clear();
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  EXPECT_EQ(log.events[log.events.size() - 2],
            "Error(-2147221503,Pulvane.Download,The server sent more than the file's announced length.)");
  EXPECT_FALSE(log.has("DownloadCompleted"));
  EXPECT_EQ(FileText(folder + "update.txt"), "RUVX,1.0.0,");
  EXPECT_EQ(Entries(), std::vector<std::string>{"update.txt"});
}

// Lengths up to what the 32-bit counts hold are taken, and the progress counts follow them: a
// file of several hundred megabytes, cut short here by the server, shows its true remainder.
TEST_F(DownloadTest, LengthsUpToThe32BitLimitAreTaken) {
  // 2147483647 is the largest value the counts hold. After 10 bytes the remainder must be
  // 2147483637, with no overflow on the way.
  for (const int32_t length : {300000000, 2147483647}) {
    LoopbackHttpServer server;
    server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n0123456789"};
    Download d;
    Aim(d, server);
    EventLog log(d);
    d.StartDownload();
    ASSERT_TRUE(RunUntil([&] { return d.Finished(); })) << length;
    EXPECT_TRUE(log.has("DownloadProgress(10," + std::to_string(length - 10) + ")")) << length;
    EXPECT_EQ(d.FileLength(), length);
    EXPECT_EQ(log.events[log.events.size() - 2],
              "Error(-2147221503,Pulvane.Download,The connection closed before the whole file arrived.)");
    EXPECT_TRUE(Entries().empty());
  }
}

TEST_F(DownloadTest, MissingLocalFolderFailsWithPathNotFound) {
  LoopbackHttpServer server;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc"};
  Download d;
  Aim(d, server);
  // Given without a final "/", which the setter appends, so the folder looked for is a missing one
  // inside the temporary folder.
  d.LocalPath(folder + "no such folder");
  EventLog log(d);
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  EXPECT_TRUE(log.has("Error(76,Pulvane.Download,Path not found)"));
  EXPECT_EQ(log.events.back(), "Disconnected");
  // The missing folder must not be created by the attempt.
  EXPECT_FALSE(fs::exists(folder + "no such folder"));
}

TEST_F(DownloadTest, CancelDuringTheDownloadClosesOnceAndRemovesThePartialFile) {
  LoopbackHttpServer server;
  server.oneAtATime = true;
  server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\nabcd", "efgh"};
  Download d;
  Aim(d, server);
  EventLog log(d);
  // A handler that cancels again on Disconnected does not close twice.
  log.also = [&](const std::string& e) {
    // The first Cancel runs inside a progress event, while the object is still handling the
    // arrived bytes, so that code must cope with a connection closed under it. The second piece is
    // never asked for, which leaves the download at 4 of 8 bytes.
    if (e == "DownloadProgress(4,4)" || e == "Disconnected") d.Cancel();
  };
  d.StartDownload();
  ASSERT_TRUE(RunUntil([&] { return d.Finished(); }));
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "Disconnected"), 1);
  EXPECT_FALSE(log.has("DownloadCompleted"));
  EXPECT_FALSE(log.has("Error"));
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(d.IsConnected());
}

TEST(DownloadByName, MembersAreCalledByNameAsTheInterfaceLists) {
  CoreTestApp();
  // Creating the object by its id also shows that the registration ran at program start.
  auto object = rt::Registry::instance().create(pulvane::kDownloadClassId);
  using pulvane::CallByName;
  using pulvane::CallType;
  CallByName(*object, "RemoteHost", CallType::Let, {"updates.example"});
  // The name is in lower case and the port is text, so this covers both the comparison without
  // letter case and the conversion to a number.
  CallByName(*object, "remoteport", CallType::Let, {"8080"});
  CallByName(*object, "RemoteFile", CallType::Let, {"download/update.txt"});
  CallByName(*object, "LocalPath", CallType::Let, {"/tmp"});
  EXPECT_EQ(CallByName(*object, "RemoteHost", CallType::Get).toText(), "updates.example");
  EXPECT_EQ(CallByName(*object, "REMOTEPORT", CallType::Get).toDouble(), 8080);
  EXPECT_EQ(CallByName(*object, "RemoteFile", CallType::Get).toText(), "/download/update.txt");
  EXPECT_EQ(CallByName(*object, "LocalPath", CallType::Get).toText(), "/tmp/");
  EXPECT_EQ(CallByName(*object, "GetHostFilename", CallType::Method, {"/download/update.txt"}).toText(), "update.txt");
  EXPECT_EQ(CallByName(*object, "Finished", CallType::Get).toDouble(), 0);
  CallByName(*object, "Cancel", CallType::Method);
  // Cancel has just set Finished, and a true flag comes back as -1.
  EXPECT_EQ(CallByName(*object, "Finished", CallType::Get).toDouble(), -1);
  EXPECT_EQ(CallByName(*object, "IsConnected", CallType::Get).toDouble(), 0);
  EXPECT_EQ(CallByName(*object, "BytesRemaining", CallType::Get).toDouble(), 0);

  struct Bad {
    const char* member;
    CallType type;
    std::vector<rt::Variant> args;
    int error;
  };
  // The first three rows fail on the name or its call type: Finished exists, but cannot be set,
  // and StartDownload is a method, not a property. The next three fail on the arguments. The last
  // passes the lookup and fails in the member itself, as Cancel created no socket.
  const Bad bad[] = {
      {"Download", CallType::Method, {}, rt::kNoSuchMember},
      {"Finished", CallType::Let, {"1"}, rt::kNoSuchMember},
      {"StartDownload", CallType::Get, {}, rt::kNoSuchMember},
      {"GetHostFilename", CallType::Method, {}, 450},
      {"RemotePort", CallType::Let, {"eighty"}, rt::kTypeMismatch},
      {"RemotePort", CallType::Let, {1e12}, rt::kOverflow},
      {"RemoteHostIP", CallType::Get, {}, rt::kObjectNotSet},
  };
  for (const Bad& b : bad)
    EXPECT_EQ(rt::ErrorOf([&] { CallByName(*object, b.member, b.type, b.args); }), b.error) << b.member;

  // A valid rt::Object of another class, so the call must fail on the type of the object although
  // Finished is a known name.
  struct NotADownload : rt::Object {};
  NotADownload other;
  EXPECT_EQ(rt::ErrorOf([&] { CallByName(other, "Finished", CallType::Get); }), rt::kNoSuchMember);

  auto& registry = rt::Registry::instance();
  EXPECT_EQ(registry.className(pulvane::kDownloadClassId), "Download");
  const auto& members = registry.interface(pulvane::kDownloadInterfaceId).members;
  // Four properties with two entries each and ten single members make 18. Positions count from 1,
  // so the last member, Finished, is at 18 as well.
  ASSERT_EQ(members.size(), 18u);
  EXPECT_EQ(registry.memberPosition(pulvane::kDownloadInterfaceId, "Cancel"), 14);
  EXPECT_EQ(registry.memberPosition(pulvane::kDownloadInterfaceId, "Finished"), 18);
  EXPECT_EQ(registry.memberPosition(pulvane::kDownloadEventsInterfaceId, "ContactingServer"), 1);
  EXPECT_EQ(registry.memberPosition(pulvane::kDownloadEventsInterfaceId, "DownloadProgress"), 8);
  EXPECT_EQ(registry.memberPosition(pulvane::kDownloadEventsInterfaceId, "Error"), 11);
}

}  // namespace
