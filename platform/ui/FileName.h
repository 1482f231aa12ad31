// A file is named by its bytes. The program shows a file's name (in a box, a caption, a message,
// a dialog) as text and hands the system the bytes of the name, and the one conversion between
// the two, each way, is Qt's file-name encoding (QFile::encodeName, QFile::decodeName): every
// name taken from a dialog, a box, a document, the command line or the settings reaches the
// system through FileNameBytes, and every name the program holds as bytes is shown or given to
// Qt's file classes through FileNameText.
//
// A name whose bytes are no text in that encoding (not valid UTF-8) is shown with U+FFFD in their
// place, and the text cannot give those bytes back: it would name another file. Such a name is
// refused in words where it is turned into bytes, before anything is read or written; a name
// that really holds U+FFFD cannot be told from one, and is refused alike.
//
// Header only, on Qt's core alone, so that every library that names files uses it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include "platform/runtime/Error.h"

namespace ui {

inline constexpr char kFileNameSource[] = "File name";

// Whether the text `name` gives back the bytes of the name it was made of.
inline bool CarriedWhole(const QString& name) {
  return !name.contains(QChar(QChar::ReplacementCharacter)) && !name.contains(QChar(0));
}

// The words that refuse a name that cannot be carried whole.
inline std::string NotCarriedWhole(const QString& name) {
  return rt::StandardDescription(rt::kPathFileAccess) + ": '" + name.toStdString() +
         "' cannot be named: the name holds bytes that are no text (shown as \xEF\xBF\xBD), which this program "
         "cannot hand back to the system; nothing was read or written. Give the file a name of text and choose it "
         "again";
}

// The bytes of the file name `name`, as the system takes them; "" for "". A name that cannot be
// carried whole raises 75 in words.
inline std::string FileNameBytes(const QString& name) {
  if (!CarriedWhole(name)) rt::Raise(rt::kPathFileAccess, kFileNameSource, NotCarriedWhole(name));
  const QByteArray bytes = QFile::encodeName(name);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// What a name of bytes is used for as text: shown (in a box, a caption, a message), where bytes
// that are no text show as U+FFFD; or opened (by Qt's file classes, or handed to another
// program), where the text must name the file itself, and a name that cannot be carried whole
// raises 75 in words.
enum class NameUse { Shown, Opened };

// The text of the file name `bytes`.
inline QString FileNameText(const std::string& bytes, NameUse use = NameUse::Shown) {
  const QString name = QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (use == NameUse::Opened && QFile::encodeName(name) != QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
    rt::Raise(rt::kPathFileAccess, kFileNameSource, NotCarriedWhole(name));
  return name;
}

}  // namespace ui
