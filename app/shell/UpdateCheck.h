// Help > "Check for update": fetches the update information file from the update server, and
// when it names a newer version of the program, opens the update window, which downloads the
// installer into the data folder. The installer is only saved: the program never starts it.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "app/shell/StartUp.h"
#include "platform/runtime/Array.h"

class QSettings;

namespace pulvane { class Download; }

namespace ruvx {

class frmWebUpdate;

inline constexpr char kUpdateInformationFile[] = "/download/update.txt";
inline constexpr char kInstallerFile[] = "/download/ruvx_setup.zip";
inline constexpr char kUpdateTitle[] = "RUVX WebUpdate";
inline constexpr char kUpdateProgramKey[] = "RUVX";
// The check gives up once the minutes of the time it has waited exceed 1.
inline constexpr int kUpdateWaitSeconds = 120;

// The update server, from the program's settings (UserSettings): section "Update", key "Server" (no default:
// an empty host name finds no server) and key "Port" (80 when not set).
struct UpdateServer {
  std::string host;
  int32_t port = 80;
};
UpdateServer UpdateServerSetting();
UpdateServer UpdateServerFrom(QSettings& settings);

// The installer's local folder: the folder "Update" in the data folder, ending with "/".
std::string InstallerFolder();

// The check of the Help menu, with the server from the settings. It waits for the update
// information on the window thread, processing window messages meanwhile.
void CheckForUpdate();
// The same against a given server and waiting limit. Returns the update window it opened, or
// nullptr when it opened none.
frmWebUpdate* CheckForUpdate(const UpdateServer& server, int waitSeconds = kUpdateWaitSeconds);

// True when the update information file `file` gives `key` (letter case not told apart) a
// version newer than the running program's; `newVersion` receives the version the file gives,
// as "2.1.15". A missing or unreadable file, or a line that cannot be read, counts as not newer.
bool IsNewerVersion(std::string& file, const std::string& key, std::string& newVersion);
bool IsNewerVersion(std::string& file, const std::string& key, std::string& newVersion, const VersionNumber& running);

// Cuts `text` at each `delimiter` into parts(1) to parts(count), resizing parts to 0..count;
// element 0 is not used. 0, with parts unchanged, for an empty text or delimiter or a delimiter
// not shorter than the text. Error 6 beyond the 16-bit positions and counts it keeps.
int32_t SplitText(const std::string& text, const std::string& delimiter, rt::Array<std::string>& parts);

// The program-wide Download object, made on first use and kept; it serves GetHostFilename.
pulvane::Download& DownloadLibrary();

}  // namespace ruvx
