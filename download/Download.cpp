// Download: the object's properties, its requests and the handling of the socket's events.
// An answer is read piece by piece as the socket delivers it: the first piece of a download
// answer carries the status line and the header, every later piece is appended to the file.
#include "download/Download.h"

#include <QFile>
#include <QString>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "download/Socket.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace pulvane {

namespace fs = std::filesystem;

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kHeaderEnd[] = "\r\n\r\n";
// A header that grows beyond this without its blank line is not waited for any longer.
constexpr size_t kMaxHeaderLength = 64 * 1024;

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// 1-based position of `what` in `text` from the 1-based `start`, letter case ignored; 0 if absent.
size_t FindNoCase(const std::string& text, const std::string& what, size_t start = 1) {
  size_t at = Lowered(text).find(Lowered(what), start - 1);
  return at == std::string::npos ? 0 : at + 1;
}

size_t Find(const std::string& text, const std::string& what, size_t start = 1) {
  size_t at = text.find(what, start - 1);
  return at == std::string::npos ? 0 : at + 1;
}

// The status line of an accepted download answer: "HTTP/1.", one digit, " 200", anything.
bool IsStatusOk(const std::string& text) {
  return text.size() >= 12 && text.compare(0, 7, "HTTP/1.") == 0 &&
         std::isdigit(static_cast<unsigned char>(text[7])) && text.compare(8, 4, " 200") == 0;
}

// The announced length as text: from 16 characters past the start of "Content-Length:" (or
// from the 16th character of the answer when there is no such line) to the line's end. A line
// too short to reach that far is an invalid call (5).
std::string LengthText(const std::string& text) {
  const size_t p = FindNoCase(text, "Content-Length:");
  const size_t lineEnd = Find(text, kLineEnd, std::max<size_t>(p, 1));
  const long long length = static_cast<long long>(lineEnd) - static_cast<long long>(p + 16);
  if (lineEnd == 0 || length < 0) rt::Raise(rt::kInvalidCall);
  return text.substr(p + 15, static_cast<size_t>(length));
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
  const std::string target = localPath_ + GetHostFilename(remoteFile_);
  std::string errorText;
  bool exists = false;
  LocalFileExists(target, errorText, exists);
  std::error_code ec;
  if (exists && !fs::remove(fs::u8path(target), ec)) rt::Raise(rt::kPathFileAccess, kDownloadErrorSource);
  CloseLocalFile();
  auto file = std::make_unique<QFile>(QString::fromStdString(target));
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) rt::Raise(rt::kPathFileAccess, kDownloadErrorSource);
  localFile_ = std::move(file);
}

void Download::CloseLocalFile() {
  if (localFile_) {
    localFile_->close();
    localFile_.reset();
  }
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
        Raise(events.Error, 1, std::string("2"), std::string("Not Found"));
      } else {
        double length = 0;
        if (!rt::ParseNumber(LengthText(piece), length)) rt::Raise(rt::kTypeMismatch);
        fileLength_ = rt::CLng(length);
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
  if (fileLength_ == 0) {
    // The status line, the length and the blank line may come in several pieces: wait for them,
    // unless the status line has already failed.
    piece = pendingHeader_ + piece;
    pendingHeader_.clear();
    const bool headerWhole = piece.find(kHeaderEnd) != std::string::npos;
    const bool statusKnown = piece.size() >= 12;
    if (!headerWhole && !(statusKnown && !IsStatusOk(piece)) && piece.size() < kMaxHeaderLength) {
      pendingHeader_ = std::move(piece);
      return;
    }
    if (!IsStatusOk(piece)) rt::Raise(kErrorStartingDownload, kDownloadErrorSource, "Error starting download.");
    OpenLocalFile();
    fileLength_ = rt::CLng(rt::Val(LengthText(piece)));
    Raise(events.FileInfoRetrieved);
    if (alive.expired()) return;
    const size_t bodyAt = piece.find(kHeaderEnd);
    piece = bodyAt == std::string::npos ? std::string() : piece.substr(bodyAt + 4);
    Raise(events.DownloadStarted);
    if (alive.expired()) return;
  }
  if (piece.empty() || fileLength_ <= 0) return;
  // A handler may have stopped the transfer meanwhile: nothing more is written then.
  if (!localFile_) return;
  if (localFile_->write(piece.data(), static_cast<qint64>(piece.size())) != static_cast<qint64>(piece.size()) ||
      !localFile_->flush())
    rt::Raise(57, kDownloadErrorSource);
  const qint64 written = localFile_->size();
  if (written > std::numeric_limits<int32_t>::max()) rt::Raise(rt::kOverflow, kDownloadErrorSource);
  const int32_t length = static_cast<int32_t>(written);
  bytesReceived_ = length;
  Raise(events.DownloadProgress, length, fileLength_ - length);
  if (alive.expired()) return;
  if (length >= fileLength_) {
    Raise(events.DownloadCompleted);
    if (alive.expired()) return;
    CloseConnection();
  }
}

void Download::Socket_Disconnected() { CloseConnection(); }

void Download::Socket_Error(int32_t number, const std::string& source, const std::string& description) {
  const std::weak_ptr<bool> alive = alive_;
  Raise(events.Error, number, source, description);
  if (alive.expired()) return;
  CloseConnection();
}

}  // namespace pulvane
