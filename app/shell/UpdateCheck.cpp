// The update check drives its Download object only by member name, as a client that knows the
// class by its identifier alone; every failing step is passed over and the check goes on.
#include "app/shell/UpdateCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>

#include "app/shell/FileLocation.h"
#include "app/shell/OneCommand.h"
#include "app/shell/ProgramState.h"
#include "app/shell/UserSettings.h"
#include "app/shell/frmStatus.h"
#include "app/shell/frmUpdate.h"
#include "download/Download.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

using pulvane::CallByName;
using pulvane::CallType;

// The check's form of failure handling: a failing step is passed over.
void PassOver(const std::function<void()>& step) {
  try {
    step();
  } catch (const rt::Error&) {
  }
}

// The next line of the file: it ends at a carriage return, which may be followed by a line feed.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  if (in.peek() == std::char_traits<char>::eof()) return false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      break;
    }
    line += static_cast<char>(c);
  }
  return true;
}

float VersionPart(const std::string& text) {
  double value = 0;
  if (!rt::ParseNumber(text, value)) rt::Raise(rt::kTypeMismatch);
  return static_cast<float>(rt::CSng(value));
}

bool NewerThanRunning(bool& newer, std::ifstream& in, const std::string& key, std::string& newVersion,
                      const VersionNumber& running) {
  rt::Array<std::string> parts;
  std::string line;
  for (;;) {
    if (!ReadLine(in, line)) return false;
    // The last character of each line is not part of it; a line without one cannot be read.
    if (line.empty()) rt::Raise(rt::kInvalidCall);
    line.pop_back();
    SplitText(line, ",", parts);
    if (rt::SameText(parts(1), key)) break;
  }
  rt::Array<std::string> numbers;
  int32_t count = SplitText(parts(2), ".", numbers);
  if (count == 0 && !parts(2).empty()) {
    // A version too short to be cut, such as "3", is its major number alone.
    numbers.redim(0, 1);
    numbers(1) = parts(2);
    count = 1;
  }
  float version[3] = {0, 0, 0};
  for (int32_t i = 1; i <= std::min<int32_t>(count, 3); ++i) version[i - 1] = VersionPart(numbers(i));
  const float major = version[0], minor = version[1], revision = version[2];
  newer = major > running.major || (major == running.major && minor > running.minor) ||
          (major == running.major && minor == running.minor && revision > running.revision);
  newVersion = rt::NumberText(major) + "." + rt::NumberText(minor) + "." + rt::NumberText(revision);
  return true;
}

}  // namespace

UpdateServer UpdateServerFrom(QSettings& settings) {
  UpdateServer server;
  settings.beginGroup("Update");
  server.host = settings.value("Server").toString().toStdString();
  bool ok = false;
  const int port = settings.value("Port", 80).toInt(&ok);
  if (ok && port > 0 && port <= 65535) server.port = port;
  settings.endGroup();
  return server;
}

UpdateServer UpdateServerSetting() { return UpdateServerFrom(*UserSettings()); }

std::string InstallerFolder() { return DataFolder() + "/Update/"; }

pulvane::Download& DownloadLibrary() {
  static std::shared_ptr<pulvane::Download> object = rt::CreateObject<pulvane::Download>(pulvane::kDownloadClassId);
  return *object;
}

int32_t SplitText(const std::string& text, const std::string& delimiter, rt::Array<std::string>& parts) {
  if (text.empty() || delimiter.empty() || delimiter.size() >= text.size()) return 0;
  constexpr size_t kMax16 = std::numeric_limits<int16_t>::max();
  size_t at = text.find(delimiter);
  if (at == std::string::npos) {
    parts.redim(0, 1);
    parts(1) = text;
    return 1;
  }
  int32_t count = 0;
  size_t start = 0;
  for (;;) {
    if (at != std::string::npos && at + 1 > kMax16) rt::Raise(rt::kOverflow);
    const size_t end = at == std::string::npos ? text.size() : at;
    if (static_cast<size_t>(count) + 1 > kMax16) rt::Raise(rt::kOverflow);
    ++count;
    parts.redimPreserve(0, count);
    parts(count) = text.substr(start, end - start);
    if (at == std::string::npos) return count;
    start = at + delimiter.size();
    at = text.find(delimiter, start);
  }
}

bool IsNewerVersion(std::string& file, const std::string& key, std::string& newVersion) {
  return IsNewerVersion(file, key, newVersion, ProgramVersion());
}

bool IsNewerVersion(std::string& file, const std::string& key, std::string& newVersion, const VersionNumber& running) {
  std::string errText;
  if (!FileExistsOrFind(file, false, errText)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bool newer = false;
  std::string version;
  try {
    if (!NewerThanRunning(newer, in, key, version, running)) return false;
  } catch (const rt::Error&) {
    return false;  // a line or a version that cannot be read: no newer version
  }
  newVersion = version;
  return newer;
}

void CheckForUpdate() {
  PassOver([] { CheckForUpdate(UpdateServerSetting(), kUpdateWaitSeconds); });
}

// What the status window says while the check waits for its server.
constexpr char kCheckingText[] = "Checking for update...";

frmWebUpdate* CheckForUpdate(const UpdateServer& server, int waitSeconds) {
  // The information file goes into a folder of this check's own, removed with it.
  QTemporaryDir localFolder;
  if (!localFolder.isValid()) {
    ui::MsgBox("Could not retrieve update information from the web server", ui::Buttons::OK, ui::Icon::Critical,
               kUpdateTitle);
    return nullptr;
  }
  std::shared_ptr<rt::Object> download;
  PassOver([&] { download = rt::Registry::instance().create(pulvane::kDownloadClassId); });
  auto call = [&](const char* member, CallType type, std::vector<rt::Variant> args = {}) {
    rt::Variant result;
    PassOver([&] {
      if (!download) rt::Raise(rt::kObjectNotSet);
      result = CallByName(*download, member, type, args);
    });
    return result;
  };
  call("RemoteHost", CallType::Let, {server.host});
  call("RemotePort", CallType::Let, {static_cast<int>(server.port)});
  call("RemoteFile", CallType::Let, {kUpdateInformationFile});
  // A folder whose name cannot be carried whole takes no download: the check says it found nothing.
  call("LocalPath", CallType::Let,
       {ui::CarriedWhole(localFolder.path()) ? ui::FileNameBytes(localFolder.path()) : std::string()});
  call("StartDownload", CallType::Method);

  // Wait, serving window messages, so that the socket's events arrive; the timer wakes the
  // wait to look at the clock. The wait is a command like any other: the other windows take no
  // input meanwhile, and after a second the status window offers "Cancel", which ends the check
  // without a word.
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(100);
  const qint64 limitMs = static_cast<qint64>(waitSeconds) * 1000;
  bool cancelled = false;
  {
    CancellableOperation operation(kCheckingText);
    for (;;) {
      if (call("Finished", CallType::Get).toDouble() != 0) break;
      LetEventsThrough(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      if ((cancelled = operation.Cancelled())) break;
      if (clock.elapsed() >= limitMs) break;
    }
  }
  wake.stop();
  LetEventsThrough(QEventLoop::AllEvents);
  if (cancelled) {
    PassOver([&] { call("Cancel", CallType::Method); });
    download.reset();
    return nullptr;
  }

  std::string localCopy;
  PassOver([&] {
    localCopy = call("LocalPath", CallType::Get).toText() +
                DownloadLibrary().GetHostFilename(call("RemoteFile", CallType::Get).toText());
  });
  frmWebUpdate* window = nullptr;
  std::string errText;
  if (!localCopy.empty() && FileExistsOrFind(localCopy, false, errText)) {
    std::string newVersion;
    if (IsNewerVersion(localCopy, kUpdateProgramKey, newVersion)) {
      window = new frmWebUpdate;
      const std::string folder = InstallerFolder();
      if (ui::CarriedWhole(ui::FileNameText(folder))) QDir().mkpath(ui::FileNameText(folder, ui::NameUse::Opened));
      window->Label2[0]->setText(QString::fromStdString(server.host));
      window->Label2[1]->setText(kInstallerFile);
      window->Label2[2]->setText(ui::FileNameText(folder));
      window->Label2[3]->setText(QString::fromStdString(newVersion));
      window->RemotePort = server.port;
      const QString port = server.port == 80 ? QString() : ":" + QString::number(server.port);
      window->lblRemoteFile->setText("http://" + QString::fromStdString(server.host) + port + kInstallerFile);
      window->lblRemoteFile->adjustSize();
      AutoStartDownload = true;
      window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      window->show();
      window->raise();
      window->activateWindow();
      LetEventsThrough(QEventLoop::AllEvents);
      AutoStartDownload = false;
    } else {
      ui::MsgBox("There is no newer version available", ui::Buttons::OK, ui::Icon::Information, kUpdateTitle);
    }
    if (ui::CarriedWhole(ui::FileNameText(localCopy))) QFile::remove(ui::FileNameText(localCopy, ui::NameUse::Opened));
  } else {
    ui::MsgBox("Could not retrieve update information from the web server", ui::Buttons::OK, ui::Icon::Critical,
               kUpdateTitle);
  }
  download.reset();
  return window;
}

}  // namespace ruvx
