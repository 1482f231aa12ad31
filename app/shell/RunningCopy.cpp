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

// Message: 4 bytes of length (big-endian), then the path in UTF-8. Answer: one byte.
constexpr char kAcknowledgement = 0x06;
constexpr int kHeaderBytes = 4;
// A connection that has not sent its whole message by then is dropped.
constexpr int kReadLimitMs = 5000;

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
  socket.write(packet);
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return HandOver::NoAnswer;
  while (socket.bytesAvailable() < 1)
    if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return HandOver::NoAnswer;
  char answer = 0;
  socket.getChar(&answer);
  return answer == kAcknowledgement ? HandOver::Delivered : HandOver::NoAnswer;
}

RunningCopyServer::RunningCopyServer(QObject* parent) : QObject(parent) {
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
    QTimer::singleShot(kReadLimitMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (socket->property("handled").toBool()) return;
      if (socket->bytesAvailable() < kHeaderBytes) return;
      const quint32 length = qFromBigEndian<quint32>(socket->peek(kHeaderBytes).constData());
      if (length > static_cast<quint32>(kMaxHandOverBytes)) {
        socket->abort();
        return;
      }
      if (socket->bytesAvailable() < kHeaderBytes + static_cast<qint64>(length)) return;
      socket->read(kHeaderBytes);
      const QString message = QString::fromUtf8(socket->read(length));
      socket->setProperty("handled", true);
      socket->putChar(kAcknowledgement);
      socket->flush();
      socket->disconnectFromServer();
      // Opened from the event loop, so that the document's own questions do not run inside
      // this socket's handler.
      QTimer::singleShot(0, this, [this, message] { emit messageReceived(message); });
    });
  }
}

}  // namespace ruvx
