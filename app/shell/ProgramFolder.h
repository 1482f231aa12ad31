// The program's own folder and the files the program keeps beside itself. Where that folder's
// name cannot be carried whole, no file in it can be named, and none elsewhere is taken for it.
#pragma once

#include <QString>

#include <string>

namespace ruvx {

// The folder that holds the program's executable, as the bytes of its name; "" when that name
// cannot be carried whole (ui::CarriedWhole): no file there can be named then.
std::string ProgramFolder();
// The file `name` beside the program (the settings file, the template database, the earlier
// queries, the help file); "" when the program's folder cannot be named, so that no file
// elsewhere (at the file system's root, in the current folder, in a folder named with the
// shown text) is read or written in its place: the caller finds no file, and says so.
std::string FileBesideProgram(const std::string& name);
// The program's folder as it is shown (bytes that are no text as U+FFFD).
QString ProgramFolderShown();
// Why no file beside the program can be named, in words that name the folder as it is shown.
std::string ProgramFolderNotNamed();

}  // namespace ruvx
