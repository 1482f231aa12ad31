/*
 * Builds two independent dialogs, a calendar and a choice of simulation type, each held by a
 * guarded pointer inside its own accessor. Closing a window deletes it and so clears that pointer,
 * and the next call makes a new one in its initial state. Neither dialog acts on what is picked in
 * it.
 */
#include "app/shell/frmCalendar.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/Twips.h"

namespace ruvx {

frmCalendar& frmCalendar::Shared() {
  static QPointer<frmCalendar> shared;
  if (!shared) shared = new frmCalendar();
  return *shared;
}

// With CustomizeWindowHint only the hints listed are used, so the title bar is given no close
// button.
frmCalendar::frmCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmCalendar");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Calendar");
  Calendar1 = new QCalendarWidget(this);
  Calendar1->setObjectName("Calendar1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Calendar1);
  setFixedSize(ui::TwipsToPixelsX(3615), ui::TwipsToPixelsY(2655));
  ui::CentreOnScreen(*this);
}

frmSimulation& frmSimulation::Shared() {
  static QPointer<frmSimulation> shared;
  if (!shared) shared = new frmSimulation();
  return *shared;
}

frmSimulation::frmSimulation(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSimulation");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Simulation selection");
  Frame1 = new QGroupBox("Select the type of the simulation ... ", this);
  auto* options = new QVBoxLayout(Frame1);
  const char* captions[] = {"Growing/Finishing cattle", "Replacement heifer", "Lactating dairy cow", "Beef Cow-Calf"};
  // Runs over the buttons, so captions needs an entry for each of the four in Option1.
  for (size_t i = 0; i < Option1.size(); ++i) {
    Option1[i] = new QRadioButton(captions[i], Frame1);
    options->addWidget(Option1[i]);
  }
  Option1[0]->setChecked(true);
  // The dairy and cow-calf types are shown but cannot be picked.
  Option1[2]->setEnabled(false);
  Option1[3]->setEnabled(false);
  Command1 = new QPushButton("&Ok", this);
  Command2 = new QPushButton("&Cancel", this);
  Command1->setDefault(true);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  // The chosen option has no further effect: both buttons only close the window.
  connect(Command1, &QPushButton::clicked, this, &QDialog::close);
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
  // Sized before it is centred, since the centred position depends on the size.
  adjustSize();
  ui::CentreOnScreen(*this);
}

}  // namespace ruvx
