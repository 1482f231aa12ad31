/*
 * Switches only LC_NUMERIC and Qt's default locale, process-wide.
 */
#include "platform/ui/NumberForms.h"

#include <QLocale>
#include <clocale>

namespace ui {

void UseCNumbers() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

}  // namespace ui
