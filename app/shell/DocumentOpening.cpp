#include "app/shell/DocumentOpening.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/ui/FileName.h"

namespace ruvx {

bool ReadFirstField(const std::string& path, std::string& field) {
  field.clear();
  if (!ui::CarriedWhole(ui::FileNameText(path))) return false;
  QFile file(ui::FileNameText(path, ui::NameUse::Opened));
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  // The first field lies on the first line that holds more than blanks.
  QByteArray line;
  while (!file.atEnd()) {
    line = file.readLine();
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    int start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    line = line.mid(start);
    if (!line.isEmpty()) break;
  }
  if (line.isEmpty()) return false;
  if (line.front() == '"') {
    const int close = line.indexOf('"', 1);
    field = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).toStdString();
    return true;
  }
  const int comma = line.indexOf(',');
  QByteArray text = comma < 0 ? line : line.left(comma);
  while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) text.chop(1);
  field = text.toStdString();
  return true;
}

bool IsGrowingDocument(const std::string& path) {
  std::string field;
  if (!ReadFirstField(path, field)) return false;
  return QString::fromStdString(field).toUpper() == "GROWING";
}

}  // namespace ruvx
