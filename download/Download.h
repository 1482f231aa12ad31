// The class Download of the library pulvane: fetches one file from a web server with HTTP/1.0,
// either only its announced length (a HEAD request) or the whole file into a local folder (a
// GET request), and reports every stage of the exchange by events. Nothing waits for the
// network: the socket's events, delivered by the Qt event loop, drive each step.
// Paths use "/"; a "\" given in a local path is read as "/".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Registry.h"
#include "platform/runtime/Variant.h"

namespace rt { class SafeFile; }

namespace pulvane {

class Socket;

inline constexpr char kDownloadClassId[] = "9a3d6e21-4c7b-4f08-a5e2-1b8f3c0d7e64";
inline constexpr char kDownloadInterfaceId[] = "2f7c1a98-6e35-4b4d-9c07-5d8a0e3b1f26";
inline constexpr char kDownloadEventsInterfaceId[] = "d81b4e5c-0a96-4e2f-8b73-3c6f9a1d2e05";

// The failure of an answer to a download request that is not "HTTP/1.x 200".
inline constexpr int32_t kErrorStartingDownload = -2147221504;
// A body shorter or longer than the length its header announced.
inline constexpr int32_t kErrorAnswerLength = -2147221503;
// A header without a Content-Length, or one that is not a plain whole number; a length beyond
// what the 32-bit length and progress counts hold.
inline constexpr int32_t kErrorInvalidLength = -2147221502;
inline constexpr int32_t kErrorFileTooLarge = -2147221501;
// An answer that cannot be read as the file: the server closed before its header was whole, the
// header has no end, or the body comes in a transfer coding (chunks).
inline constexpr int32_t kErrorUnreadableAnswer = -2147221500;
// The source the library gives the failures it raises itself.
inline constexpr char kDownloadErrorSource[] = "Pulvane.Download";

// The outgoing interface, in dispatch order 1 to 11.
struct DownloadEvents {
  std::function<void()> ContactingServer;
  std::function<void()> Connected;
  std::function<void()> Disconnected;
  std::function<void()> SendingServerRequest;
  std::function<void(int32_t BytesSent, int32_t BytesRemaining)> SendProgress;
  std::function<void()> SendCompleted;
  std::function<void()> DownloadStarted;
  std::function<void(int32_t BytesReceived, int32_t BytesRemaining)> DownloadProgress;
  std::function<void()> DownloadCompleted;
  std::function<void()> FileInfoRetrieved;
  std::function<void(int32_t ErrNumber, const std::string& Source, const std::string& Description)> Error;
};

class Download : public rt::Object {
 public:
  Download();   // the local path starts as the folder that holds the library
  ~Download() override;  // closes any open connection and local file

  DownloadEvents events;

  // Members in interface order.
  void RemoteHost(const std::string& host);
  std::string RemoteHost() const;
  void RemotePort(int32_t port);
  int32_t RemotePort() const;
  void RemoteFile(const std::string& path);  // "/" put in front when missing
  std::string RemoteFile() const;
  void LocalPath(const std::string& folder);  // "/" appended when missing
  std::string LocalPath() const;
  bool IsConnected() const;
  std::string RemoteHostIP() const;  // error 91 while no socket exists
  int32_t FileLength() const;
  int32_t BytesReceived() const;
  int32_t BytesRemaining() const;  // error 6 when the difference leaves 32 bits
  void Cancel();
  void GetFileInformation();
  void StartDownload();
  std::string GetHostFilename(const std::string& pstrRemoteFile) const;
  bool Finished() const;

 private:
  enum class Mode : int32_t { None = 0, FileInformation = 1, Download = 2 };

  void ConnectToServer();
  void CloseConnection();
  void OpenLocalFile();
  void CloseLocalFile();
  void SendServerRequest(const std::string& text);
  std::string RequestText(const char* method) const;
  static bool DirectoryExists(std::string path);
  static bool LocalFileExists(const std::string& path, std::string& errorText, bool& result);

  // Handlers of the socket's events.
  void Socket_Connected();
  void Socket_DataArrival();
  void Socket_Disconnected();
  void Socket_Error(int32_t number, const std::string& source, const std::string& description);
  void ReceivePiece(std::string& piece);
  void CompleteDownload();
  void ReportFailure(int32_t number, const std::string& source, const std::string& description);

  template <class Event, class... Args>
  void Raise(const Event& event, Args... args) {
    if (event) event(args...);
  }

  std::string remoteHost_;
  int32_t remotePort_ = 0;
  std::string remoteFile_;
  std::string localPath_;
  int32_t fileLength_ = 0;
  int32_t bytesReceived_ = 0;
  // Open only while a download writes: the body goes to a file beside the target, which takes
  // the target's name only once the whole announced length has arrived, so that a partial file
  // is never found in its place.
  std::unique_ptr<rt::SafeFile> localFile_;
  Mode mode_ = Mode::None;
  bool finished_ = false;
  std::shared_ptr<Socket> mobjSocket;
  bool closing_ = false;
  // The start of an answer whose header has not yet come in whole.
  std::string pendingHeader_;
  // The header of the answer to the last request has been read (and accepted or refused).
  bool headerRead_ = false;
  // Cleared by the destructor, so a handler that outlives a call can tell.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Late-bound calls by member name, as a client without the class's declaration makes them.
enum class CallType { Method, Get, Let };

// Calls `member` (letter case not told apart) of a Download with `args`; flags come back as -1
// (true) or 0. Error 438 when the object is no Download or has no such member of that call
// type, 450 when the number of arguments is wrong, 13 when an argument does not convert.
// Failures of the member itself pass through unchanged.
rt::Variant CallByName(rt::Object& object, const std::string& member, CallType type,
                       const std::vector<rt::Variant>& args = {});

}  // namespace pulvane
