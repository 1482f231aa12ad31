/*
 * Turns the runtime's refusal text into a critical box; an empty text means no refusal, so nothing
 * is shown.
 */
#include "platform/ui/WriteRefusal.h"

#include "platform/runtime/SafeFile.h"
#include "platform/ui/Prompt.h"

namespace ui {

bool RefuseToWrite(const QString& path, QWidget* owner) {
  const std::string refusal = rt::WriteRefusalOf(path.toStdString());
  if (refusal.empty()) return false;
  MsgBox(owner, QString::fromStdString(refusal), Buttons::OK, Icon::Critical);
  return true;
}

}  // namespace ui
