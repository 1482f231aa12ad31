/*
 * Builds a small fixed-size dialog that converts between net and metabolizable energy as the user
 * types. Each edit of a box runs one of two handlers, which passes the box's text and a fresh
 * reading of the buttons to the text conversions of EnergyConversion.h and puts the answer into
 * labels. A new unit rewrites the boxes and lets their change signals refresh the labels, while a
 * new NE type or the ionophore tick calls the handlers directly. No value is kept outside the
 * widgets.
 */
#include "app/shell/frmMEandNE.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/shell/EnergyConversion.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch 6000 by 2385 is 400 by 159 pixels. The frames must
// fit inside: Frame4 starts at 3120 and is 2760 wide, so it ends at 5880.
constexpr int kWidthTwips = 6000;
constexpr int kHeightTwips = 2385;

using ui::Place;

QLabel* BorderedLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

}  // namespace

frmMEandNE::frmMEandNE(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMEandNE");
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowStaysOnTopHint);
  setWindowTitle("ME and NE Conversion");
  setFixedSize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));

  Frame1 = new QGroupBox("Finding Metabolizable Energy", this);
  Place(Frame1, 60, 0, 3000, 1800);
  Place(new QLabel("NE value?", Frame1), 120, 300, 1000, 255);
  Text1 = new QLineEdit(Frame1);
  Place(Text1, 1200, 260, 900, 315);
  Place(new QLabel("ME value:", Frame1), 120, 700, 1000, 255);
  Label3 = BorderedLabel(Frame1);
  Place(Label3, 1200, 660, 900, 315);
  Frame3 = new QGroupBox("NE type", Frame1);
  Place(Frame3, 120, 1040, 2760, 660);
  // Radio buttons exclude each other within one parent, so Option1 holds two independent pairs: 2
  // and 3 here, 0 and 1 in Frame2.
  Option1[3] = new QRadioButton("Maintenance", Frame3);
  Place(Option1[3], 120, 300, 1300, 255);
  Option1[2] = new QRadioButton("Growth", Frame3);
  Place(Option1[2], 1500, 300, 1100, 255);

  Frame4 = new QGroupBox("Finding Net Energy", this);
  Place(Frame4, 3120, 0, 2760, 1260);
  Place(new QLabel("ME value?", Frame4), 120, 300, 1000, 255);
  Text2 = new QLineEdit(Frame4);
  Place(Text2, 1200, 260, 900, 315);
  Place(new QLabel("NEm value:", Frame4), 120, 640, 1000, 255);
  Label6 = BorderedLabel(Frame4);
  Place(Label6, 1200, 600, 900, 315);
  Place(new QLabel("NEg value:", Frame4), 120, 960, 1000, 255);
  Label8 = BorderedLabel(Frame4);
  Place(Label8, 1200, 920, 900, 315);

  Frame2 = new QGroupBox("Unit", this);
  Place(Frame2, 60, 1800, 3000, 500);
  Option1[0] = new QRadioButton("Mcal/kg", Frame2);
  Place(Option1[0], 120, 200, 1200, 255);
  Option1[1] = new QRadioButton("Mcal/lb", Frame2);
  Place(Option1[1], 1500, 200, 1200, 255);

  Check1 = new QCheckBox("Ionophore?", this);
  Place(Check1, 3240, 1380, 1500, 255);
  Command2 = new QPushButton("&Close", this);
  Place(Command2, 4560, 1800, 1200, 400);

  // Set before the signals are connected, so building the window runs no conversion.
  Option1[0]->setChecked(true);
  Option1[3]->setChecked(true);

  connect(Text1, &QLineEdit::textChanged, this, &frmMEandNE::ConvertNEToME);
  connect(Text2, &QLineEdit::textChanged, this, &frmMEandNE::ConvertMEToNE);
  connect(Check1, &QCheckBox::clicked, this, [this] {
    ConvertNEToME();
    ConvertMEToNE();
  });
  // A choice that is already made changes nothing: only a new choice converts.
  for (int i = 0; i < 4; ++i)
    connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // A switch toggles two buttons, the old one off and the new one on; without this test the
      // boxes would also be converted to the unit just left.
      if (on) ChangeEnergyUnit(i);
    });
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

void frmMEandNE::ShowModal(QWidget* parent) {
  frmMEandNE window(parent);
  ui::AskModal(window);
}

void frmMEandNE::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui::CentreOnScreen(*this);
}

// The ruvx:: prefix is needed: inside the class the plain name finds this method, which would then
// call itself without end.
double frmMEandNE::FindME(const double& NEm, const double& NEg) { return ruvx::FindME(NEm, NEg); }

namespace {

EnergyOptions OptionsOf(const frmMEandNE& window) {
  EnergyOptions options;
  options.perLb = window.Option1[1]->isChecked();
  options.maintenance = window.Option1[3]->isChecked();
  options.ionophore = window.Check1->isChecked();
  return options;
}

}  // namespace

// When the conversion returns nothing, Label3 keeps its last result.
void frmMEandNE::ConvertNEToME() {
  if (std::optional<std::string> me = ConvertNEToMEText(Text1->text().toStdString(), OptionsOf(*this)))
    Label3->setText(QString::fromStdString(*me));
}

void frmMEandNE::ConvertMEToNE() {
  if (std::optional<NetEnergyTexts> ne = ConvertMEToNEText(Text2->text().toStdString(), OptionsOf(*this))) {
    Label6->setText(QString::fromStdString(ne->NEm));
    Label8->setText(QString::fromStdString(ne->NEg));
  }
}

void frmMEandNE::ChangeEnergyUnit(int index) {
  if (index == 0 || index == 1) {
    // Rewriting a box runs its change handler, so the results follow in the new unit.
    for (QLineEdit* box : {Text1, Text2})
      box->setText(QString::fromStdString(ConvertEnergyUnitText(box->text().toStdString(), index == 0)));
  } else {
    // The NE type concerns the NE in Text1; the other side shows NEm and NEg together and is not
    // rerun.
    ConvertNEToME();
  }
}

}  // namespace ruvx
