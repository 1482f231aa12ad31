// Download: the object's properties, its requests and the handling of the socket's events.
// An answer is read piece by piece as the socket delivers it: the header, which may come in
// several pieces, is read first; every later piece is appended to a file beside the target,
// which takes the target's name once exactly the announced length has arrived. A body shorter
// or longer than announced is a failure, and its partial file is removed. Every download ends
// in DownloadCompleted or in Error: an answer without a length, or whose body is framed in
// chunks, or a server that closes before its answer has come, is refused.
#include "download/Download.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "download/HttpAnswer.h"
#include "download/Socket.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Text.h"

namespace pulvane {

namespace fs = std::filesystem;

namespace {

constexpr char kLineEnd[] = "\r\n";

// 1-based position of `what` in `text` from the 1-based `start`, letter case ignored; 0 if absent.
size_t FindNoCase(const std::string& text, const std::string& what, size_t start = 1) {
  size_t at = rt::LowerCase(text).find(rt::LowerCase(what), start - 1);
  return at == std::string::npos ? 0 : at + 1;
}

// The announced length of an accepted header, or the failure it stands for.
int32_t AcceptedLength(const AnswerHeader& header) {
  // Chunks carry their own lengths between the file's bytes: saved as they come they are no file.
  if (header.transferEncoded)
    rt::Raise(kErrorUnreadableAnswer, kDownloadErrorSource,
              "The server's answer comes in a transfer coding (chunks), which a download does not read.");
  switch (header.lengthState) {
    case AnnouncedLength::None:
      // Without a length, a file cut short by a closed connection could pass for the whole.
      rt::Raise(kErrorInvalidLength, kDownloadErrorSource, "The server's answer gives no length.");
    case AnnouncedLength::Valid:
      return static_cast<int32_t>(header.length);
    case AnnouncedLength::Invalid:
      rt::Raise(kErrorInvalidLength, kDownloadErrorSource, "The server's answer gives no valid length.");
    case AnnouncedLength::TooLarge:
      break;
  }
  rt::Raise(kErrorFileTooLarge, kDownloadErrorSource, "The file is larger than 2147483647 bytes, the most a download takes.");
}

std::string LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  fs::path file = fs::absolute(fs::u8path(info.dli_fname), ec);
  return file.parent_path().string();
}

}  // namespace

Download::Download() { LocalPath(LibraryFolder()); }

Download::~Download() {
  try {
    CloseConnection();
  } catch (...) {
    // A destructor reports nothing; the connection and file are gone either way.
  }
}

void Download::RemoteHost(const std::string& host) { remoteHost_ = host; }
std::string Download::RemoteHost() const { return remoteHost_; }
void Download::RemotePort(int32_t port) { remotePort_ = port; }
int32_t Download::RemotePort() const { return remotePort_; }

void Download::RemoteFile(const std::string& path) {
  remoteFile_ = (!path.empty() && path.front() == '/') ? path : "/" + path;
}
std::string Download::RemoteFile() const { return remoteFile_; }

void Download::LocalPath(const std::string& folder) {
  std::string path = folder;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path.back() != '/') path += '/';
  localPath_ = path;
}
std::string Download::LocalPath() const { return localPath_; }

bool Download::IsConnected() const { return mobjSocket && mobjSocket->SocketConnected(); }

std::string Download::RemoteHostIP() const {
  if (!mobjSocket) rt::Raise(rt::kObjectNotSet);
  return mobjSocket->RemoteIP();
}

int32_t Download::FileLength() const { return fileLength_; }
int32_t Download::BytesReceived() const { return bytesReceived_; }
int32_t Download::BytesRemaining() const { return rt::SubL(fileLength_, bytesReceived_); }
bool Download::Finished() const { return finished_; }

void Download::Cancel() {
  try {
    CloseConnection();
  } catch (const rt::Error&) {
    CloseLocalFile();
    throw;
  }
}

void Download::GetFileInformation() {
  try {
    mode_ = Mode::FileInformation;
    if (IsConnected()) SendServerRequest(RequestText("HEAD"));
    else ConnectToServer();
  } catch (const rt::Error&) {
    CloseConnection();
    throw;
  }
}

void Download::StartDownload() {
  try {
    finished_ = false;
    mode_ = Mode::Download;
    if (IsConnected()) SendServerRequest(RequestText("GET"));
    else ConnectToServer();
  } catch (const rt::Error&) {
    CloseConnection();
    throw;
  }
}

std::string Download::GetHostFilename(const std::string& pstrRemoteFile) const {
  const size_t slash = pstrRemoteFile.rfind('/');
  return slash == std::string::npos ? pstrRemoteFile : pstrRemoteFile.substr(slash + 1);
}

std::string Download::RequestText(const char* method) const {
  return std::string(method) + " " + remoteFile_ + " HTTP/1.0" + kLineEnd + "Host: " + remoteHost_ + kLineEnd +
         "User-Agent: blah blah..." + kLineEnd + kLineEnd;
}

void Download::ConnectToServer() {
  fileLength_ = 0;
  pendingHeader_.clear();
  headerRead_ = false;
  const std::weak_ptr<bool> alive = alive_;
  Raise(events.ContactingServer);
  if (alive.expired()) return;
  mobjSocket = rt::CreateObject<Socket>(kSocketClassId);
  SocketEvents& socket = mobjSocket->events;
  socket.Connected = [this] { Socket_Connected(); };
  socket.DataArrival = [this](int32_t) { Socket_DataArrival(); };
  socket.Disconnected = [this] { Socket_Disconnected(); };
  socket.Error = [this](int32_t n, const std::string& t1, const std::string& t2) { Socket_Error(n, t1, t2); };
  socket.SendCompleted = [this] { Raise(events.SendCompleted); };
  socket.SendingData = [this] { Raise(events.SendingServerRequest); };
  socket.SendProgress = [this](int32_t sent, int32_t remaining) { Raise(events.SendProgress, sent, remaining); };
  mobjSocket->Connect(remoteHost_, remotePort_);
}

void Download::SendServerRequest(const std::string& text) {
  pendingHeader_.clear();
  headerRead_ = false;
  const std::weak_ptr<bool> alive = alive_;
  Raise(events.SendingServerRequest);
  if (alive.expired() || !mobjSocket) return;
  mobjSocket->SendData(text);
}

void Download::CloseConnection() {
  if (mobjSocket && !closing_) {
    closing_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{closing_};
    CloseLocalFile();
    if (mobjSocket->SocketConnected()) mobjSocket->Disconnect();
    mobjSocket.reset();
    const std::weak_ptr<bool> alive = alive_;
    Raise(events.Disconnected);
    if (alive.expired()) return;
  }
  finished_ = true;
}

void Download::OpenLocalFile() {
  if (!DirectoryExists(localPath_)) rt::Raise(rt::kPathNotFound, kDownloadErrorSource);
  // A file already at the target stays until the new one has come whole and replaces it.
  const std::string target = localPath_ + GetHostFilename(remoteFile_);
  CloseLocalFile();
  try {
    localFile_ = std::make_unique<rt::SafeFile>(target);
  } catch (const rt::Error& e) {
    rt::Raise(e.number(), kDownloadErrorSource, e.description());
  }
}

void Download::CloseLocalFile() {
  // Unless it was put in place, what was written goes.
  if (localFile_) localFile_.reset();
}

bool Download::DirectoryExists(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  std::error_code ec;
  return fs::is_directory(fs::u8path(path), ec);
}

bool Download::LocalFileExists(const std::string& path, std::string& errorText, bool& result) {
  result = false;
  if (path.empty()) return result;
  std::error_code ec;
  result = fs::is_regular_file(fs::u8path(path), ec);
  if (ec && ec != std::errc::no_such_file_or_directory) errorText = ec.message();
  return result;
}

void Download::ReportFailure(int32_t number, const std::string& source, const std::string& description) {
  const std::weak_ptr<bool> alive = alive_;
  Raise(events.Error, number, source.empty() ? std::string(kDownloadErrorSource) : source, description);
  if (alive.expired()) return;
  CloseConnection();
}

void Download::Socket_Connected() {
  const std::weak_ptr<bool> alive = alive_;
  try {
    Raise(events.Connected);
    if (alive.expired()) return;
    if (mode_ == Mode::FileInformation) GetFileInformation();
    else if (mode_ == Mode::Download) StartDownload();
  } catch (const rt::Error& e) {
    if (!alive.expired()) ReportFailure(e.number(), e.source(), e.description());
  }
}

void Download::Socket_DataArrival() {
  const std::weak_ptr<bool> alive = alive_;
  try {
    std::string piece;
    if (mobjSocket) mobjSocket->GetData(piece);
    if (mode_ == Mode::FileInformation) {
      if (FindNoCase(piece, "404 Not Found") > 0) {
        headerRead_ = true;
        Raise(events.Error, 1, std::string("2"), std::string("Not Found"));
      } else {
        // The header may come in several pieces: wait for its blank line.
        piece = pendingHeader_ + piece;
        pendingHeader_.clear();
        const AnswerHeader header = ParseAnswerHeader(piece);
        if (!header.complete && piece.size() < kMaxHeaderBytes) {
          pendingHeader_ = std::move(piece);
          return;
        }
        headerRead_ = true;
        if (header.lengthState == AnnouncedLength::None || header.lengthState == AnnouncedLength::Invalid)
          rt::Raise(rt::kTypeMismatch);
        if (header.length > std::numeric_limits<int32_t>::max()) rt::Raise(rt::kOverflow);
        fileLength_ = static_cast<int32_t>(header.length);
        Raise(events.FileInfoRetrieved);
      }
      if (!alive.expired()) CloseConnection();
      return;
    }
    if (mode_ == Mode::Download) ReceivePiece(piece);
  } catch (const rt::Error& e) {
    if (!alive.expired()) ReportFailure(e.number(), e.source(), e.description());
  }
}

void Download::ReceivePiece(std::string& piece) {
  const std::weak_ptr<bool> alive = alive_;
  if (!headerRead_) {
    // The status line, the length and the blank line may come in several pieces: wait for them,
    // unless the status line has already failed.
    piece = pendingHeader_ + piece;
    pendingHeader_.clear();
    const AnswerHeader header = ParseAnswerHeader(piece);
    const bool statusKnown = piece.size() >= 13 || piece.find("\r\n") != std::string::npos;
    if (!header.complete && !(statusKnown && !header.statusOk) && piece.size() < kMaxHeaderBytes) {
      pendingHeader_ = std::move(piece);
      return;
    }
    headerRead_ = true;
    if (!header.statusOk) rt::Raise(kErrorStartingDownload, kDownloadErrorSource, "Error starting download.");
    if (!header.complete)
      rt::Raise(kErrorUnreadableAnswer, kDownloadErrorSource, "The header of the server's answer has no end.");
    OpenLocalFile();
    fileLength_ = AcceptedLength(header);
    Raise(events.FileInfoRetrieved);
    if (alive.expired()) return;
    piece = piece.substr(header.bodyStart);
    Raise(events.DownloadStarted);
    if (alive.expired()) return;
    // An empty file is complete at once; a byte after its header is one more than announced.
    if (fileLength_ == 0 && piece.empty() && localFile_) {
      CompleteDownload();
      return;
    }
  }
  // A handler may have stopped the transfer meanwhile: nothing more is written then.
  if (piece.empty() || !localFile_) return;
  if (static_cast<int64_t>(piece.size()) > static_cast<int64_t>(fileLength_) - localFile_->size())
    rt::Raise(kErrorAnswerLength, kDownloadErrorSource, "The server sent more than the file's announced length.");
  localFile_->write(piece);
  const int32_t length = static_cast<int32_t>(localFile_->size());
  bytesReceived_ = length;
  Raise(events.DownloadProgress, length, fileLength_ - length);
  if (alive.expired()) return;
  if (length >= fileLength_ && localFile_) CompleteDownload();
}

void Download::CompleteDownload() {
  const std::weak_ptr<bool> alive = alive_;
  localFile_->commit();
  localFile_.reset();
  Raise(events.DownloadCompleted);
  if (alive.expired()) return;
  CloseConnection();
}

void Download::Socket_Disconnected() {
  if (!closing_) {
    // The server closed before its answer had come: nothing arrived that could be taken.
    if (mode_ != Mode::None && !headerRead_) {
      ReportFailure(kErrorUnreadableAnswer, kDownloadErrorSource, "The server closed the connection before its answer arrived.");
      return;
    }
    // The server closed before the announced length had come: what came is no file.
    if (mode_ == Mode::Download && localFile_ && localFile_->size() < fileLength_) {
      ReportFailure(kErrorAnswerLength, kDownloadErrorSource, "The connection closed before the whole file arrived.");
      return;
    }
  }
  CloseConnection();
}

void Download::Socket_Error(int32_t number, const std::string& source, const std::string& description) {
  const std::weak_ptr<bool> alive = alive_;
  Raise(events.Error, number, source, description);
  if (alive.expired()) return;
  CloseConnection();
}

}  // namespace pulvane
