// For tests: a web server on 127.0.0.1 at a free port, answering every request with pieces of
// text the test gives. The pieces go out at once, or one at a time when the test asks, so that
// each arrives as a piece of its own. Header-only; runs in the caller's Qt event loop.
// The application object must exist before the server is made.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pulvane::testing {

// The one application object of a test program that has no windows.
inline QCoreApplication& CoreTestApp() {
  if (QCoreApplication* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "pulvane-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);  // lives until the process ends
  return *app;
}

// Processes events until `done` holds or `timeoutMs` pass; true when `done` held. The default
// limit only keeps a hung test from hanging the run: it holds on a machine under any load.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 120000) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(10);
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

class LoopbackHttpServer {
 public:
  // The answer to every request, piece by piece; the connection is closed after the last piece
  // unless `closeAfterLast` is false.
  std::vector<std::string> pieces;
  // Answers for particular paths ("/download/update.txt"); other paths get `pieces`.
  std::map<std::string, std::vector<std::string>> answers;
  bool closeAfterLast = true;
  // Only the first piece goes out by itself; SendNext() sends each further one.
  bool oneAtATime = false;
  // No answer at all: the request is read and the connection kept open.
  bool silent = false;

  LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* client = server_.nextPendingConnection()) Accept(client);
    });
  }

  quint16 port() const { return server_.serverPort(); }
  // The requests received, each as its whole text.
  const std::vector<std::string>& requests() const { return requests_; }

  // Sends the next piece of the answer; false when none is left.
  bool SendNext() {
    if (!client_ || next_ >= answer_.size()) return false;
    const std::string& piece = answer_[next_++];
    client_->write(piece.data(), static_cast<qint64>(piece.size()));
    client_->flush();
    if (next_ == answer_.size() && closeAfterLast) client_->disconnectFromHost();
    return true;
  }

 private:
  void Accept(QTcpSocket* client) {
    auto* received = new std::string;
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    QObject::connect(client, &QObject::destroyed, [received] { delete received; });
    QObject::connect(client, &QTcpSocket::readyRead, [this, client, received] {
      const QByteArray bytes = client->readAll();
      received->append(bytes.constData(), static_cast<size_t>(bytes.size()));
      if (received->find("\r\n\r\n") == std::string::npos) return;
      requests_.push_back(*received);
      received->clear();
      if (silent) return;
      client_ = client;
      next_ = 0;
      const std::string& request = requests_.back();
      const size_t from = request.find(' ') + 1;
      const auto path = answers.find(request.substr(from, request.find(' ', from) - from));
      answer_ = path == answers.end() ? pieces : path->second;
      if (answer_.empty()) {
        client->disconnectFromHost();
        return;
      }
      if (oneAtATime) SendNext();
      else
        while (SendNext()) {
        }
    });
  }

  QTcpServer server_;
  QPointer<QTcpSocket> client_;
  std::vector<std::string> answer_;
  size_t next_ = 0;
  std::vector<std::string> requests_;
};

}  // namespace pulvane::testing
