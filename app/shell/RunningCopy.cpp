#include "app/shell/RunningCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace ruvx {

namespace {

// Message: 4 bytes of length (big-endian), then the path in UTF-8. Answer: one byte of
// acknowledgement; then from the sender one byte of confirmation.
constexpr char kAcknowledgement = 0x06;
constexpr char kConfirmation = 0x04;
constexpr int kHeaderBytes = 4;

// True when the process at the other end of `socket` runs as this user.
bool PeerIsThisUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return false;
  return credentials.uid == geteuid();
}

bool ConnectToRunningCopy(QLocalSocket& socket) {
  socket.connectToServer(RunningCopyServerName());
  if (!socket.waitForConnected(1000)) return false;
  if (!PeerIsThisUser(socket)) {
    socket.abort();
    return false;
  }
  return true;
}

}  // namespace

QString RunningCopyServerName() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(QString("ruvx-%1.socket").arg(geteuid()));
}

bool RunningCopyListens() {
  QLocalSocket socket;
  bool listens = ConnectToRunningCopy(socket);
  socket.abort();
  return listens;
}

HandOver HandOverToRunningCopy(const QString& message, int timeoutMs) {
  QLocalSocket socket;
  if (!ConnectToRunningCopy(socket)) return HandOver::NoRunningCopy;
  const QByteArray body = message.toUtf8();
  if (body.size() > kMaxHandOverBytes) return HandOver::NoAnswer;
  QByteArray packet(kHeaderBytes, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(body.size()), packet.data());
  packet += body;
  QDeadlineTimer deadline(timeoutMs);
  // Past the deadline the request is withdrawn: the socket is closed without a confirmation,
  // and the running copy drops the message whenever it comes to read it.
  auto withdraw = [&socket] {
    socket.abort();
    return HandOver::NoAnswer;
  };
  socket.write(packet);
  while (socket.bytesToWrite() > 0)
    if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return withdraw();
  while (socket.bytesAvailable() < 1)
    if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return withdraw();
  char answer = 0;
  socket.getChar(&answer);
  if (answer != kAcknowledgement || deadline.hasExpired()) return withdraw();
  // One byte into a local socket goes out at once or not at all; only once it is out does the
  // document belong to the running copy.
  if (!socket.putChar(kConfirmation) || !socket.flush() || socket.bytesToWrite() > 0) return withdraw();
  socket.disconnectFromServer();
  return HandOver::Delivered;
}

RunningCopyServer::RunningCopyServer(QObject* parent, int readLimitMs) : QObject(parent), readLimitMs_(readLimitMs) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &RunningCopyServer::acceptConnections);
}

bool RunningCopyServer::listen() {
  const QString name = RunningCopyServerName();
  if (server_.listen(name)) return true;
  if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
  if (RunningCopyListens()) return false;
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void RunningCopyServer::acceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    if (!PeerIsThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Reads what has come: first the whole message, which is acknowledged, then the sender's
    // confirmation, on which alone the message is acted upon. A sender that went away instead
    // (it gave up waiting and opens the document itself) leaves only the end of the stream.
    auto take = [this, socket] {
      if (socket->property("done").toBool()) return;
      if (!socket->property("acknowledged").toBool()) {
        if (socket->bytesAvailable() < kHeaderBytes) return;
        const quint32 length = qFromBigEndian<quint32>(socket->peek(kHeaderBytes).constData());
        if (length > static_cast<quint32>(kMaxHandOverBytes)) {
          socket->setProperty("done", true);
          socket->abort();
          return;
        }
        if (socket->bytesAvailable() < kHeaderBytes + static_cast<qint64>(length)) return;
        socket->read(kHeaderBytes);
        socket->setProperty("message", QString::fromUtf8(socket->read(length)));
        socket->setProperty("acknowledged", true);
        socket->putChar(kAcknowledgement);
        socket->flush();
      }
      if (socket->bytesAvailable() < 1) return;
      char confirmation = 0;
      socket->getChar(&confirmation);
      socket->setProperty("done", true);
      socket->disconnectFromServer();
      if (confirmation != kConfirmation) return;
      // Opened from the event loop, so that the document's own questions do not run inside
      // this socket's handler.
      const QString message = socket->property("message").toString();
      QTimer::singleShot(0, this, [this, message] { emit messageReceived(message); });
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    // At the limit, whatever has already arrived still counts (this copy may have been busy
    // while the confirmation came); only then is the connection dropped.
    QTimer::singleShot(readLimitMs_, socket, [socket, take] {
      socket->waitForReadyRead(0);
      take();
      if (!socket->property("done").toBool()) socket->abort();
    });
    take();
  }
}

}  // namespace ruvx
