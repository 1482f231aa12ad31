// The socket that Download drives: one TCP connection in the Qt event loop, with the few
// operations and the seven events the download exchange needs. Everything happens on the thread
// that made the socket; connecting and receiving are reported by events, never awaited.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Registry.h"

class QTcpSocket;

namespace pulvane {

inline constexpr char kSocketClassId[] = "5e0c7b1d-8a42-4f96-b3d1-7c9e2a6f0b58";

// What the socket reports, in the order of its event interface.
struct SocketEvents {
  std::function<void()> Connected;
  std::function<void(int32_t bytesTotal)> DataArrival;
  std::function<void()> Disconnected;
  std::function<void(int32_t number, const std::string& source, const std::string& description)> Error;
  std::function<void()> SendCompleted;
  std::function<void()> SendingData;
  std::function<void(int32_t bytesSent, int32_t bytesRemaining)> SendProgress;
};

class Socket : public rt::Object, public std::enable_shared_from_this<Socket> {
 public:
  Socket();
  ~Socket() override;  // no event is reported once the socket is released

  SocketEvents events;

  bool SocketConnected() const;
  // The peer's address while connected; "" otherwise.
  std::string RemoteIP() const;
  // Starts connecting and returns at once: Connected or Error follows.
  void Connect(const std::string& host, int32_t port);
  void Disconnect();
  // Queues the text, one byte per character: SendingData at once, then SendProgress as it goes
  // out and SendCompleted at the end.
  void SendData(const std::string& text);
  // Everything received so far, one character per byte.
  void GetData(std::string& data);

  // The numbers the Error event uses, in the numbering sockets have long used for them.
  static constexpr int32_t kConnectionRefused = 10061;
  static constexpr int32_t kHostNotFound = 11001;
  static constexpr int32_t kTimedOut = 10060;
  static constexpr int32_t kConnectionReset = 10054;
  static constexpr int32_t kSocketFailure = 10050;

 private:
  // Runs a handler with this socket kept alive, so a handler may release its reference.
  template <class Call>
  void Report(Call call);

  QTcpSocket* socket_;
  int64_t sendTotal_ = 0;
  int64_t sendDone_ = 0;
};

}  // namespace pulvane
