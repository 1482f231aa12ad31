#include "app/shell/frmStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <vector>

#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

constexpr int kWidthTwips = 5415;
constexpr int kHeightTwips = 1050;
// The bar's steps: the fractions of the work are shown to a thousandth.
constexpr int kBarSteps = 1000;

QPointer<frmStatus>& SharedPointer() {
  static QPointer<frmStatus> shared;
  return shared;
}

using ui::Place;

// The frame at `frame` moved up until it covers no button of the program's other windows: its
// designed place, the lower right of the screen, is where a document window filling the screen
// has its Close button. A frame that would leave the screen keeps its designed place.
QRect ClearOfButtons(const QWidget& status, QRect frame) {
  std::vector<QRect> buttons;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == &status || !top->isVisible()) continue;
    for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
      if (button->isVisible()) buttons.emplace_back(button->mapToGlobal(QPoint(0, 0)), button->size());
  }
  const QRect designed = frame;
  for (bool moved = true; moved;) {
    moved = false;
    for (const QRect& button : buttons) {
      if (!frame.intersects(button)) continue;
      frame.moveBottom(button.top() - 1);
      moved = true;
    }
    if (frame.top() < 0) return designed;
  }
  return frame;
}

}  // namespace

frmStatus::frmStatus() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmStatus");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Task status");
  setFixedSize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));

  TextInfo = new QLineEdit(this);
  TextInfo->setReadOnly(true);
  TextInfo->setFrame(false);
  TextInfo->setStyleSheet("background-color: palette(button);");
  TextInfo->hide();
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, kBarSteps);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  PictureInfo = new QLabel(this);
  PictureInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  PictureInfo->adjustSize();
  PictureInfo->hide();
  Command1 = new QPushButton("Hide", this);
  connect(Command1, &QPushButton::clicked, this, &QWidget::hide);

  Place(PictureInfo, 120, 120, 480, 480);
  Place(TextInfo, 720, 60, 4575, 288);
  Place(ProgressBar, 720, 420, 4572, 432);
  Place(Command1, 120, 660, 540, 330);
}

frmStatus& frmStatus::Shared() {
  QPointer<frmStatus>& shared = SharedPointer();
  if (!shared) {
    shared = new frmStatus();
    shared->show();
    // Placed by its outer edges, which the window system knows once the window shows.
    const QSize screen = ui::ScreenSizeTwips();
    const QSize outer(ui::PixelsToTwipsX(shared->frameGeometry().width()),
                      ui::PixelsToTwipsY(shared->frameGeometry().height()));
    const QPoint designed(ui::TwipsToPixelsX(screen.width() - outer.width() - 100),
                          ui::TwipsToPixelsY(screen.height() - outer.height() - 500));
    const QRect frame = ClearOfButtons(*shared, QRect(designed, shared->frameGeometry().size()));
    shared->move(frame.topLeft());
    QCoreApplication::processEvents();  // painted before the operation goes on
  }
  return *shared;
}

bool frmStatus::IsLoaded() { return !SharedPointer().isNull(); }

void frmStatus::Unload() {
  if (QPointer<frmStatus>& shared = SharedPointer()) {
    shared->close();
    delete shared.data();
  }
}

void frmStatus::ShowIndicators() {
  ProgressBar->show();
  ProgressBar->repaint();
  PictureInfo->show();
  PictureInfo->repaint();
}

void frmStatus::ShowStep(const QString& text) {
  TextInfo->show();
  TextInfo->setText(text);
  TextInfo->repaint();
}

void frmStatus::SetProgress(double fraction) {
  const double bounded = std::clamp(fraction, 0.0, 1.0);
  ProgressBar->setValue(static_cast<int>(std::lround(bounded * kBarSteps)));
  ProgressBar->repaint();
}

double frmStatus::Progress() const { return static_cast<double>(ProgressBar->value()) / kBarSteps; }

void frmStatus::ShowWindow() {
  show();
  repaint();
}

}  // namespace ruvx
