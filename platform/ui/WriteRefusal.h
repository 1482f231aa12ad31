// The refusal of a write in words, asked before a command's question about replacing a file:
// the one rule of the files no write may replace (rt::WriteRefusalOf), told in a box.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Tells the words of rt::WriteRefusalOf(`path`) in a box with the critical icon, asked by
// `owner` (none: the active window); true when `path` may not be written. Called before the
// overwrite question, in place of it; the write itself checks the same rule again.
bool RefuseToWrite(const QString& path, QWidget* owner = nullptr);

}  // namespace ui
