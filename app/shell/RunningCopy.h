// One running copy of the program per user. The running copy listens on a local socket in the
// user's own runtime folder (reachable by no other user, and each side checks the other's user
// besides); a starting copy hands its command line over as one bounded message, which the
// running copy treats only as a document path.
//
// Exactly one of the two opens the document, however late either side is: the running copy
// acknowledges a whole message, the starting copy answers that acknowledgement with a
// confirmation only while it is still waiting, and the running copy acts only on a confirmed
// message. A starting copy that got no acknowledgement in time sends no confirmation and opens
// the document itself; the running copy, once it wakes, finds the request withdrawn and drops
// it.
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
  // A connection that has not brought its message and confirmation within `readLimitMs` is
  // dropped.
  explicit RunningCopyServer(QObject* parent = nullptr, int readLimitMs = 5000);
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
  int readLimitMs_;
};

}  // namespace ruvx
