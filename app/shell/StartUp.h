// What the start-up computes without a window: the program's version and caption, the whole
// command line, the disclaimer and the data folder.
#pragma once

#include <QStringList>
#include <string>

namespace ruvx {

struct VersionNumber {
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// The program's version, kept in one place: the project version of the build.
VersionNumber ProgramVersion();

// "Bovalyx: v. 1.0.30"; below major version 1, "Bovalyx: BETA v. 0.9.3".
std::string MainCaption(const VersionNumber& version);

// The whole command line as one path: the arguments after the program's name, as the bytes the
// system gave them (so that a file's name is carried whole), joined by single blanks, nothing
// split off and no quotes removed. Kept as the command line the program started with.
std::string CommandLineOf(int argc, const char* const argv[]);
// The command line CommandLineOf made when the program started; "" before.
const std::string& StartedCommandLine();

// A name from the command line made whole against the folder the program was started in, which
// it never leaves: a name that does not begin with "/" is that folder, "/" and the name. Empty
// and "." parts are dropped (".." parts stay: through a link they lead elsewhere than the text
// says). So the name means the file beside the copy that was started, whichever copy, window or
// document takes it later. "" stays "", and so does a name when the folder cannot be known.
std::string WholeName(const std::string& name);

// True when the command line begins with the ration-information option /F'…': it names no
// document, and the windows of the copy started with it read the option themselves.
bool NamesOnlyTheRationOption(const std::string& commandLine);

// The no-warranty disclaimer of the splash and about windows.
extern const char* const kDisclaimerText;

// Creates the data folder with any missing parents; true when it exists afterwards. Nothing is
// made while the documents folder is unknown, so that no folder lands at the file-system root.
bool MakeDataFolder();

}  // namespace ruvx
