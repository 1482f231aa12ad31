/*
 * Builds one fixed-size dialog from twip measures, fills in its texts and version, and swaps two
 * read-only boxes in the same place. The shared window is made at first use and again after it has
 * been deleted. OK, Esc and the title bar's close button all hide it and leave the deletion to the
 * event loop, so the window made next starts with the disclaimer. A stored tag carries the choice
 * between the two texts from one press to the next.
 */
#include "app/shell/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/StartUp.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

constexpr int kWidthTwips = 6100;
constexpr int kHeightTwips = 7485;
constexpr int kTextTop = 2160;
// Only 165 twips above the designed bottom of 7485, so a box placed here starts inside that height
// and has to be hidden as well.
constexpr int kPublicationHiddenTop = 7320;

// Shared and SharedExists read this one guarded pointer, which becomes null by itself when the
// window is deleted.
QPointer<frmAbout>& SharedPointer() {
  static QPointer<frmAbout> shared;
  return shared;
}

using ui::Place;

QPlainTextEdit* LockedText(QWidget* parent, const char* name) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return box;
}

QPushButton* PictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const QString& tip) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setToolTip(tip);
  // Otherwise a focused button would take Enter for itself in a dialog; this way Enter stays with
  // the default button, cmdOK.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

const char* const frmAbout::kDescription =
    "The Bovalyx (RUVX) is a program designed to predict performance and to allocate feed to pen fed "
    "individual cattle";

const char* const frmAbout::kPublications =
    " 1. Bovalyx development group. Energy and protein requirements in the Bovalyx growth model. Bovalyx "
    "technical note 1, pp. 1-38.\n\n"
    " 2. Bovalyx development group. Predicting dry matter intake of growing and finishing cattle from body "
    "weight, diet energy and environment. Bovalyx technical note 2, pp. 1-24.\n\n"
    " 3. Bovalyx development group. Body composition and the adjusted final shrunk body weight of feedlot "
    "cattle. Bovalyx technical note 3, pp. 1-30.\n\n"
    " 4. Bovalyx development group. Effects of cold and heat stress on maintenance requirements in the Bovalyx "
    "model. Bovalyx technical note 4, pp. 1-22.\n\n"
    " 5. Bovalyx development group. Dynamic prediction of empty body fat and carcass quality grade. Bovalyx "
    "technical note 5, pp. 1-27.\n\n"
    " 6. Bovalyx development group. Allocating pen feed intake and feed cost among individual animals. Bovalyx "
    "technical note 6, pp. 1-19.\n\n"
    " 7. Bovalyx development group. Evaluating predicted against observed intake and gain in individual "
    "management databases. Bovalyx technical note 7, pp. 1-21.";

const char* const frmAbout::kLegalNotice =
    "Warning: this program is protected by copyright. Reproducing or distributing it, or any part of it, "
    "without permission is not allowed.";

frmAbout& frmAbout::Shared() {
  if (!SharedPointer()) SharedPointer() = new frmAbout();
  return *SharedPointer();
}

bool frmAbout::SharedExists() { return !SharedPointer().isNull(); }

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmAbout");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Bovalyx");
  setFixedSize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));

  picIcon = new QLabel(this);
  picIcon->setObjectName("picIcon");
  picIcon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
  Place(picIcon, 240, 240, 540, 540);

  lblTitle = new QLabel("Bovalyx", this);
  lblTitle->setObjectName("lblTitle");
  lblTitle->setFont(QFont("Tahoma", 12, QFont::Bold));
  lblTitle->setStyleSheet("color: blue;");
  lblTitle->setAlignment(Qt::AlignCenter);
  Place(lblTitle, 1050, 240, 3885, 480);

  lblVersion = new QLabel("Version", this);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setFont(QFont("MS Sans Serif", 8, QFont::Bold));
  lblVersion->setAlignment(Qt::AlignCenter);
  Place(lblVersion, 1050, 780, 3885, 225);

  lblDescription = new QLabel("App Description", this);
  lblDescription->setObjectName("lblDescription");
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignCenter);
  Place(lblDescription, 1050, 1125, 3885, 810);

  for (int i = 0; i < 2; ++i) {
    auto* line = new QFrame(this);
    line->setObjectName(QString("Line1_%1").arg(i));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Raised);
    // At 96 dots per inch 15 twips are one pixel, so the sunken line at 2040 and the raised one at
    // 2055 touch and read as one groove.
    Place(line, 120, 2040 + i * 15, 5280, 15);
  }

  lblDisclaimer = LockedText(this, "lblDisclaimer");
  Place(lblDisclaimer, 120, kTextTop, 5280, 3628);
  lblPublication = LockedText(this, "lblPublication");
  // Same left edge and size as the disclaimer, so moving it to kTextTop is enough to cover the
  // same area.
  Place(lblPublication, 120, kPublicationHiddenTop, 5280, 3628);
  // The designed height counts the title bar, so the list would peek in at the bottom.
  lblPublication->hide();

  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Text1->setFrameShape(QFrame::NoFrame);
  Text1->setBackgroundRole(QPalette::Button);
  // The viewport paints the background behind the text, so the role is needed on it as well as on
  // the frame around it.
  Text1->viewport()->setBackgroundRole(QPalette::Button);
  Text1->setPlainText(kLegalNotice);
  Place(Text1, 120, 5880, 5280, 620);

  Command1 = PictureButton(this, "Command1", QStyle::SP_FileDialogDetailedView, "Publications/Disclaimer");
  Place(Command1, 5520, 2160, 450, 450);
  cmdOK = PictureButton(this, "cmdOK", QStyle::SP_DialogOkButton, "Return");
  cmdOK->setDefault(true);
  Place(cmdOK, 5520, 6600, 450, 450);
  cmdSysInfo = PictureButton(this, "cmdSysInfo", QStyle::SP_ComputerIcon, "System information");
  Place(cmdSysInfo, 5520, 6000, 450, 450);
  connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
  // The deletion waits for the event loop, since the button being clicked is a child of the window
  // and must outlive its own signal.
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    hide();
    deleteLater();  // the next use starts again with the disclaimer
  });
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

  // Load.
  const VersionNumber v = ProgramVersion();
  lblVersion->setText("Version " + QString::number(v.major) + "." + QString::number(v.minor) + "." +
                      QString::number(v.revision));
  lblDescription->setText(kDescription);
  lblDisclaimer->setPlainText(QString::fromStdString(DisclaimerText));
  lblPublication->setPlainText(kPublications);
  ui::CentreOnScreen(*this);
}

// The tag names the text the next press shows. It starts as Pub, so the first press hides the
// disclaimer, moves the list from 7320 up to 2160 and sets Dis; the second press takes the other
// branch and sets Pub again.
void frmAbout::Command1_Click() {
  if (Command1Tag == "Pub") {
    lblDisclaimer->hide();
    lblPublication->show();
    lblPublication->move(lblPublication->x(), ui::TwipsToPixelsY(kTextTop));
    Command1Tag = "Dis";
  } else {
    Command1Tag = "Pub";
    lblDisclaimer->show();
    lblPublication->hide();
  }
}

// QDialog also comes here when the title bar's close button is used, and ignores the close if the
// window is still visible afterwards; cmdOK hides it, so both ways end in the same deletion.
void frmAbout::reject() { cmdOK->click(); }

void frmAbout::StartSysInfo() {
  const QString program = SystemInformationProgram();
  // An empty name is caught before StartProgram is called, and a failed start ends in the same
  // message.
  if (program.isEmpty() || !StartProgram(program, {}))
    ui::MsgBox(this, "System Information Is Unavailable At This Time");
}

}  // namespace ruvx
