/*
 * Joins the program's arguments into one string, keeps it for later readers and turns names into
 * whole paths. CommandLineOf has to run before StartedCommandLine gives anything but an empty
 * string, since both use one static string that each CommandLineOf call replaces. WholeName and
 * NamesOnlyTheRationOption work on the text passed to them and do not read that string.
 * MakeDataFolder depends on DocumentsFolder having been set first.
 */
#include "app/shell/StartUp.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <filesystem>

#include "app/shell/ProgramState.h"
#include "platform/ui/FileName.h"

namespace ruvx {

VersionNumber ProgramVersion() { return {RUVX_VERSION_MAJOR, RUVX_VERSION_MINOR, RUVX_VERSION_PATCH}; }

std::string MainCaption(const VersionNumber& v) {
  std::string prefix = v.major >= 1 ? "Bovalyx: v. " : "Bovalyx: BETA v. ";
  return prefix + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

namespace {
std::string& Started() {
  static std::string commandLine;
  return commandLine;
}
}  // namespace

std::string CommandLineOf(int argc, const char* const argv[]) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  return Started() = commandLine;
}

const std::string& StartedCommandLine() { return Started(); }

std::string WholeName(const std::string& name) {
  if (name.empty()) return name;
  std::string joined = name;
  if (name.front() != '/') {
    // With an error code, current_path reports a failure here instead of throwing.
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    if (ec || folder.empty()) return name;
    joined = folder + "/" + name;
  }
  std::string whole;
  // Rebuilds the path part by part: "./a//b" started in "/home/u" becomes "/home/u/a/b". The last
  // part has no slash after it, so end is capped at the length; at then passes the length and the
  // loop stops. A trailing slash yields an empty part and is dropped.
  for (size_t at = 0; at <= joined.size();) {
    const size_t end = std::min(joined.find('/', at), joined.size());
    const std::string part = joined.substr(at, end - at);
    if (!part.empty() && part != ".") whole += "/" + part;
    at = end + 1;
  }
  return whole.empty() ? "/" : whole;
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
bool NamesOnlyTheRationOption(const std::string& commandLine) { return commandLine.rfind("/F'", 0) == 0; }

const char* const kDisclaimerText =
    "Bovalyx (RUVX) and its documentation are provided \"as-is\", without any warranty, expressed or "
    "implied. Choosing the inputs, reading the outputs and applying the results of this program involve "
    "many variables and technical judgments that lie beyond the control of the people who made it; for "
    "that reason the makers and the authors of Bovalyx accept no responsibility for any problem, damage "
    "or loss that arises, directly or indirectly, from the use of the model, whether in feeding, buying "
    "or selling cattle or in any other decision. The predictions of growth, intake, body composition, "
    "carcass traits and every other measure of animal performance that Bovalyx gives are estimates; they "
    "are not guaranteed, and actual results will differ from them. The authors may revise the model, its "
    "equations and its content at any time and without notice. The makers and the authors make no "
    "representation and give no warranty of any kind concerning the model or its documentation, "
    "including any warranty of merchantability, of fitness for a particular purpose or of "
    "non-infringement. All rights reserved.";

bool MakeDataFolder() {
  if (DocumentsFolder.empty()) return false;
  return QDir().mkpath(ui::FileNameText(DataFolder(), ui::NameUse::Opened));
}

}  // namespace ruvx
