#include "app/shell/DocumentOpening.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/ui/FileName.h"

namespace ruvx {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBlankOrLineEnd(char c) { return IsBlank(c) || c == '\r' || c == '\n'; }
}  // namespace

bool ReadFirstField(const std::string& path, std::string& field) {
  field.clear();
  if (!ui::CarriedWhole(ui::FileNameText(path))) return false;
  QFile file(ui::FileNameText(path, ui::NameUse::Opened));
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  // The kind is decided from the file's first bytes alone: a document's first field is a short
  // word, and a file that holds nothing like one there is no document, however long it is.
  const QByteArray head = file.read(kFirstReadBytes);
  // The first field lies on the first line that holds more than blanks.
  qsizetype start = 0;
  while (start < head.size() && IsBlankOrLineEnd(head[start])) ++start;
  if (start == head.size()) return false;
  if (head[start] == '"') {
    const qsizetype close = head.indexOf('"', start + 1);
    const qsizetype lineEnd = [&] {
      for (qsizetype at = start + 1; at < head.size(); ++at)
        if (head[at] == '\r' || head[at] == '\n') return at;
      return head.size();
    }();
    // A quoted field ends at its closing quote, or without one at its line's end.
    const qsizetype end = close < 0 ? lineEnd : close;
    field = head.mid(start + 1, end - start - 1).toStdString();
    return true;
  }
  qsizetype end = start;
  while (end < head.size() && head[end] != ',' && head[end] != '\r' && head[end] != '\n') ++end;
  while (end > start && IsBlank(head[end - 1])) --end;
  field = head.mid(start, end - start).toStdString();
  return true;
}

std::string DocumentRefusal(const std::string& path) {
  const QString shown = ui::FileNameText(path);
  if (!ui::CarriedWhole(shown)) return ui::NotCarriedWhole(shown);
  return IsGrowingDocument(path) ? std::string() : std::string(kNotAGrowingDocument);
}

bool IsGrowingDocument(const std::string& path) {
  std::string field;
  if (!ReadFirstField(path, field)) return false;
  return QString::fromStdString(field).toUpper() == "GROWING";
}

}  // namespace ruvx
