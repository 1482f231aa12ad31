/*
 * Builds, lays out and times one self-closing window. The constructor creates the child widgets,
 * fills their texts and starts the timer, while positions are set later in resizeEvent. A tick
 * derives the remaining time from StartTime instead of counting ticks, so restarting the countdown
 * only means storing a new StartTime. Ticks, keys, clicks and Unload end in close(), which has Qt
 * delete the object, and the guarded pointer then turns null so that Shared() builds a fresh
 * window.
 */
#include "app/shell/frmSplash.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "app/shell/ProgramState.h"
#include "app/shell/StartUp.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

constexpr int kLogoWidthTwips = 9000;
constexpr int kLogoHeightTwips = 6750;

// QPointer clears itself when the window is destroyed, so no closing path has to reset it.
QPointer<frmSplash>& SharedPointer() {
  static QPointer<frmSplash> shared;
  return shared;
}

// The program's picture: a field under an evening sky, drawn rather than shipped.
QPixmap LogoPicture(QSize size) {
  QPixmap picture(size);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0.0, QColor(38, 70, 120));
  sky.setColorAt(0.55, QColor(214, 170, 96));
  // Two stops only 0.01 apart make a sharp horizon instead of a gradual blend from sky to field.
  sky.setColorAt(0.56, QColor(86, 122, 58));
  sky.setColorAt(1.0, QColor(52, 84, 36));
  painter.fillRect(picture.rect(), sky);
  painter.setPen(QPen(QColor(245, 235, 210), 2));
  // Six posts at sevenths of the width: 600 pixels give x = 85, 171, 257, 342, 428 and 514, and
  // the rail below runs from the first to the last.
  for (int i = 0; i < 6; ++i) {
    const int x = size.width() * (i + 1) / 7;
    painter.drawLine(x, size.height() * 62 / 100, x, size.height() * 72 / 100);
  }
  painter.drawLine(size.width() / 7, size.height() * 65 / 100, size.width() * 6 / 7, size.height() * 65 / 100);
  return picture;
}

// windowWidth is in pixels but top is in twips. The label must already have its final width.
void Centre(QLabel* label, int windowWidth, int top) {
  label->move((windowWidth - label->width()) / 2, ui::TwipsToPixelsY(top));
}

}  // namespace

frmSplash& frmSplash::Shared() {
  if (!SharedPointer()) SharedPointer() = new frmSplash();
  return *SharedPointer();
}

bool frmSplash::SharedExists() { return !SharedPointer().isNull(); }

void frmSplash::Unload() {
  if (SharedPointer()) SharedPointer()->close();
}

QString frmSplash::VersionCaption(int major, int minor, int revision) {
  return QString(major >= 1 ? "Version " : "BETA Version ") + QString::number(major) + "." +
         QString::number(minor) + "." + QString::number(revision);
}

int frmSplash::ElapsedSecondsField(const QTime& start, const QTime& now) {
  int seconds = start.secsTo(now);
  // secsTo goes negative past midnight: 23:59:55 to 00:00:03 gives -86392, and adding a day makes
  // it 8.
  if (seconds < 0) seconds += 24 * 60 * 60;
  return seconds % 60;
}

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmSplash");
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing this window must not count as the last window closing, which would end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  ui::MarkPassingWindow(*this);
  // The selector by object name keeps the border off the child widgets.
  setStyleSheet("#frmSplash { border: 1px solid black; }");

  const QSize logo(ui::TwipsToPixelsX(kLogoWidthTwips), ui::TwipsToPixelsY(kLogoHeightTwips));
  imgLogo = new QLabel(this);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setPixmap(LogoPicture(logo));
  imgLogo->setGeometry(0, 0, logo.width(), logo.height());
  imgLogo->installEventFilter(this);

  auto label = [this](const char* name, const QString& text, const QFont& font) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet("color: white; background: transparent;");
    return l;
  };
  lblCompanyProduct = label("lblCompanyProduct", "Bovalyx", QFont("Arial", 24, QFont::Bold));
  lblCompanyProduct->setAlignment(Qt::AlignCenter);
  lblCompanyProduct->setWordWrap(true);
  lblVersion = label("lblVersion", "Version", QFont("Arial", 12, QFont::Bold));
  lblVersion->setAlignment(Qt::AlignCenter);
  lblDisclaimer = label("lblDisclaimer", QString(), QFont("Arial", 6.75));
  lblDisclaimer->setWordWrap(true);
  lblDisclaimer->installEventFilter(this);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->resize(ui::TwipsToPixelsX(1000), ui::TwipsToPixelsY(150));
  // A drag over the bar starts the countdown again.
  ProgressBar1->setAcceptDrops(true);
  ProgressBar1->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

  // Load.
  setFixedSize(logo);
  const VersionNumber v = ProgramVersion();
  lblVersion->setText(VersionCaption(v.major, v.minor, v.revision));
  // Both labels need their final size before the first resizeEvent, which Qt holds back until the
  // window is shown, because Centre reads their widths.
  lblCompanyProduct->adjustSize();
  lblVersion->adjustSize();
  ui::CentreOnScreen(*this);
  // The countdown runs from construction, even while the window is still hidden.
  StartTime = clock();
  CountdownSeconds = 10;
  // The maximum must match CountdownSeconds, since QProgressBar ignores values outside its range.
  ProgressBar1->setMaximum(10);
  ProgressBar1->setValue(10);
  lblDisclaimer->setText(QString::fromStdString(DisclaimerText));
  Timer1->start();
}

void frmSplash::Timer1_Timer() {
  const int elapsed = ElapsedSecondsField(StartTime, clock());
  ProgressBar1->setValue(std::max(CountdownSeconds - elapsed, 0));
  // The elapsed value wraps at 60, so CountdownSeconds must stay below 60 for this to be reached.
  if (elapsed >= CountdownSeconds) close();
}

void frmSplash::keyPressEvent(QKeyEvent*) { close(); }

void frmSplash::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width();
  const int h = height();
  Centre(lblCompanyProduct, w, 500);
  Centre(lblVersion, w, 1650);
  ProgressBar1->move(w - ProgressBar1->width() - ui::TwipsToPixelsX(240),
                     h - ProgressBar1->height() - ui::TwipsToPixelsY(240));
  // The height is nine lines of the window's own font, not of the label's.
  const int labelHeight = 9 * QFontMetrics(font()).height();
  const int labelWidth = w - ui::TwipsToPixelsX(480);
  if (labelWidth <= 0) return;
  // Anchored to the lower right, leaving about 230 twips on the left. The bar overlaps this area
  // and stays on top because it was created later.
  lblDisclaimer->setGeometry(w - labelWidth - ui::TwipsToPixelsX(250), h - labelHeight - ui::TwipsToPixelsY(250),
                             labelWidth, labelHeight);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == imgLogo || watched == lblDisclaimer) && event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  if (watched == ProgressBar1 && event->type() == QEvent::DragEnter) {
    StartTime = clock();
    // The bar still receives the drag, and its value changes only at the next tick.
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ruvx
