// The files no command may write over: the template database beside the program, whatever
// path names it, and every database a window of the program has open. A document, a text or
// a workbook written there would leave a file that is no database where the template, or a
// window's database, stood, and every later command on it would fail.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace ruvx {

// True while a window of the program has the database `path` open: a connection of the
// program holds it (a table window, a run), a document window's Database box names it, even
// with no connection open at the moment, or the import/export or evaluation window works on it.
// Any path to the same file counts.
bool DatabaseOpenInAWindow(const std::string& path);

// The words that refuse writing over `path`; empty when a command may write it. The rule of
// every write of a file: installed as rt::SetWriteRefusalRule when the program's library is
// loaded, so that every rt::SafeFile asks it, whichever command writes.
QString WriteRefusal(const std::string& path);

// Tells the rule's words (rt::WriteRefusalOf, links followed) in a box asked by `owner` (none:
// the active window); true when `path` may not be written. Called before the overwrite
// question, in place of it (ui::RefuseToWrite).
bool RefuseToWrite(const std::string& path, QWidget* owner = nullptr);

}  // namespace ruvx
