/*
 * Wraps a QTcpSocket so that its signals reach the owner as plain callbacks in `events`. The
 * constructor wires each signal to a lambda that goes through Report, which holds the object alive
 * and stops standard exceptions before they enter Qt. SendData raises sendTotal_, and the
 * bytesWritten handler moves sendDone_ towards it, so the two counts describe the sends still
 * under way. Connect clears both.
 */
#include "download/Socket.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <algorithm>
#include <limits>

namespace pulvane {

namespace {

// Narrows a 64-bit count for the events: 3000000000 becomes 2147483647, and a negative count
// becomes 0.
int32_t Clamped(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

int32_t NumberOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return Socket::kConnectionRefused;
    case QAbstractSocket::HostNotFoundError: return Socket::kHostNotFound;
    case QAbstractSocket::SocketTimeoutError: return Socket::kTimedOut;
    case QAbstractSocket::NetworkError: return Socket::kConnectionReset;
    default: return Socket::kSocketFailure;
  }
}

struct Registration {
  Registration() {
    rt::Registry::instance().registerClass(kSocketClassId, "Socket", [] { return std::make_shared<Socket>(); });
  }
} gRegistration;

}  // namespace

template <class Call>
void Socket::Report(Call call) {
  // Empty when no shared_ptr owns the socket; the handler then runs without this protection.
  const std::shared_ptr<Socket> keep = weak_from_this().lock();
  try {
    call();
  } catch (const std::exception&) {
    // A failing handler hands its failure back to the socket, and the event loop cannot carry
    // it further: the socket goes on with its next event.
  }
}

Socket::Socket() : socket_(new QTcpSocket) {
  QObject::connect(socket_, &QTcpSocket::connected, [this] {
    Report([this] { if (events.Connected) events.Connected(); });
  });
  QObject::connect(socket_, &QTcpSocket::readyRead, [this] {
    // The count is all unread bytes, not just the new ones: 100 left unread plus 50 arriving
    // reports 150.
    Report([this] { if (events.DataArrival) events.DataArrival(Clamped(socket_->bytesAvailable())); });
  });
  QObject::connect(socket_, &QTcpSocket::disconnected, [this] {
    Report([this] { if (events.Disconnected) events.Disconnected(); });
  });
  QObject::connect(socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
    // A peer that closes is a disconnection, reported as such once the data read so far is in.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    const std::string description = socket_->errorString().toStdString();
    Report([&] { if (events.Error) events.Error(NumberOf(error), "Socket", description); });
  });
  QObject::connect(socket_, &QTcpSocket::bytesWritten, [this](qint64 written) {
    if (sendTotal_ == 0) return;
    sendDone_ = std::min<int64_t>(sendTotal_, sendDone_ + written);
    const bool complete = sendDone_ == sendTotal_;
    const int64_t done = sendDone_, total = sendTotal_;
    // Cleared before the handlers run, so a SendData from SendCompleted starts a fresh count; the
    // handlers get the copies. With 100 bytes queued, writes of 60 and 40 report (60, 40), then
    // (100, 0) and completion.
    if (complete) sendTotal_ = sendDone_ = 0;
    Report([&] {
      if (events.SendProgress) events.SendProgress(Clamped(done), Clamped(total - done));
      if (complete && events.SendCompleted) events.SendCompleted();
    });
  });
}

Socket::~Socket() {
  // Released from inside one of its own signals, the Qt socket must outlive that signal.
  QObject::disconnect(socket_, nullptr, nullptr, nullptr);
  // With the signals cut first, closing here reports no Disconnected.
  socket_->abort();
  socket_->deleteLater();
}

bool Socket::SocketConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

std::string Socket::RemoteIP() const {
  return SocketConnected() ? socket_->peerAddress().toString().toStdString() : std::string();
}

void Socket::Connect(const std::string& host, int32_t port) {
  const std::shared_ptr<Socket> keep = weak_from_this().lock();  // a failure may be reported at once
  // Drops an earlier connection along with its unsent bytes, which must not count towards the new
  // one's progress.
  socket_->abort();
  sendTotal_ = sendDone_ = 0;
  socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(std::clamp(port, 0, 65535)));
}

void Socket::Disconnect() {
  const std::shared_ptr<Socket> keep = weak_from_this().lock();
  socket_->disconnectFromHost();
}

void Socket::SendData(const std::string& text) {
  const std::shared_ptr<Socket> keep = weak_from_this().lock();
  // Added, not assigned: sends of 100 and 50 queued together share one total of 150 and one
  // SendCompleted.
  sendTotal_ += static_cast<int64_t>(text.size());
  Report([this] { if (events.SendingData) events.SendingData(); });
  socket_->write(text.data(), static_cast<qint64>(text.size()));
}

void Socket::GetData(std::string& data) {
  // Empties the receive buffer, so the next call returns only later bytes; `data` is replaced, not
  // extended.
  const QByteArray bytes = socket_->readAll();
  data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace pulvane
