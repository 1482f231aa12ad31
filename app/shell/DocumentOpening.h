// The document-opening rule shared by File > Open, the recent files, dropped files, the command
// line and a handed-over path: a file opens in a growing/finishing window when its first field
// reads GROWING in any letter case; any other file is refused with a message. The window's own
// loader applies its stricter test.
#pragma once

#include <QtGlobal>

#include <string>

namespace ruvx {

// What opening a file that is not a growing/finishing document says; the window's own loader
// says the same of a file whose first field is not exactly "Growing".
inline constexpr char kNotAGrowingDocument[] = "The file you are trying to load is not for Growing/Finishing Cattle.";

// The most of a file read to decide its kind.
inline constexpr qint64 kFirstReadBytes = 64 * 1024;

// Reads the first field of a sequential text file as its reader takes a field: leading blanks
// and empty lines skipped; a quoted field without its quotes; otherwise up to the first comma or
// the end of the line, trailing blanks dropped. Only the first kFirstReadBytes of the file are
// read, so a field that runs past them is cut there. False when the file cannot be opened or
// holds no field there.
bool ReadFirstField(const std::string& path, std::string& field);

// True when the file exists and its first field, in upper case, is "GROWING".
bool IsGrowingDocument(const std::string& path);

// Why the file at `path` does not open as a growing/finishing document, in words: "" when it is
// one; that its name holds bytes that are no text (ui::NotCarriedWhole); else
// kNotAGrowingDocument.
std::string DocumentRefusal(const std::string& path);

}  // namespace ruvx
