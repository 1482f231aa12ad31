// One running copy of the program per user. The running copy listens on a local socket in the
// user's own runtime folder (reachable by no other user, and each side checks the other's user
// besides); a starting copy hands its command line over as one bounded message, which the
// running copy treats only as a document path. The running copy acknowledges the message as
// soon as it has it whole, and then opens it; a starting copy that gets no acknowledgement in
// time keeps the document and opens it itself.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace ruvx {

// The longest message a running copy accepts, in bytes of UTF-8.
inline constexpr int kMaxHandOverBytes = 32768;

// The socket's full path.
QString RunningCopyServerName();

// True when a copy of this user listens.
bool RunningCopyListens();

enum class HandOver { NoRunningCopy, Delivered, NoAnswer };

// Hands `message` (a path, or "" to bring the running copy to the front) to the running copy and
// waits up to `timeoutMs` for its acknowledgement.
HandOver HandOverToRunningCopy(const QString& message, int timeoutMs);

class RunningCopyServer : public QObject {
  Q_OBJECT
 public:
  explicit RunningCopyServer(QObject* parent = nullptr);
  // Starts listening. False when another copy listens already or the socket cannot be made; a
  // socket left behind by a copy that ended is replaced.
  bool listen();
  bool isListening() const { return server_.isListening(); }

 signals:
  // One whole message from another copy of this user.
  void messageReceived(const QString& message);

 private:
  void acceptConnections();
  QLocalServer server_;
};

}  // namespace ruvx
