#include "app/shell/frmStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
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

// The progress bar's place, and its end when "Cancel" stands beside it.
constexpr int kBarLeft = 720, kBarTop = 420, kBarWidth = 4572, kBarHeight = 432;
constexpr int kCancelWidth = 900, kCancelGap = 60;

// While a long statement lets the window's events through, only the status window takes the
// user's input: another window must not start work, least of all on the database, in the
// middle of a statement. The window system hands the user's input to a window first, which
// passes it on to the widget under the pointer or with the focus: both steps must let the
// status window's input through.
class StatusInputOnly : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::Close:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        break;
      default:
        return false;
    }
    const frmStatus* status = SharedPointer().data();
    if (!status) return true;
    if (const auto* window = qobject_cast<const QWindow*>(target)) return window != status->windowHandle();
    const auto* widget = qobject_cast<const QWidget*>(target);
    return !(widget && widget->window() == status);
  }
};

// The frame at `frame` moved up until it covers no button of the program's other windows: its
// designed place, the lower right of the screen, is where a document window filling the screen
// has its Close button. Nor does it go under another window that stays on top (the splash while
// the program starts, when a document given to the program may already run a long statement
// whose "Cancel" must be seen). A frame that would leave the screen keeps its designed place.
QRect ClearOfButtons(const QWidget& status, QRect frame) {
  std::vector<QRect> buttons;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == &status || !top->isVisible()) continue;
    if (top->windowFlags() & Qt::WindowStaysOnTopHint) buttons.push_back(top->frameGeometry());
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
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->hide();
  connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelRequested = true; });

  Place(PictureInfo, 120, 120, 480, 480);
  Place(TextInfo, 720, 60, 4575, 288);
  Place(ProgressBar, kBarLeft, kBarTop, kBarWidth, kBarHeight);
  Place(Command1, 120, 660, 540, 330);
  Place(cmdCancel, kBarLeft + kBarWidth - kCancelWidth, kBarTop, kCancelWidth, kBarHeight);
}

frmStatus& frmStatus::Shared() {
  QPointer<frmStatus>& shared = SharedPointer();
  // The events it lets through while it is painted may close the new window; another is made.
  while (!shared) {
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

void frmStatus::ShowCancel(bool shown) {
  Place(ProgressBar, kBarLeft, kBarTop, shown ? kBarWidth - kCancelWidth - kCancelGap : kBarWidth, kBarHeight);
  cmdCancel->setVisible(shown);
  if (!shown) CancelRequested = false;
  repaint();
}

// ---- the watch over long statements ----

LongStatementWatch::LongStatementWatch() { previous_ = db::SetStatementWatch(this); }

LongStatementWatch::~LongStatementWatch() {
  StepEnded();
  db::SetStatementWatch(previous_);
}

bool LongStatementWatch::Cancel(double secondsRunning) {
  // A statement that an event starts while this one waits runs to its end as it would.
  if (secondsRunning < cancelAfterSeconds || working_ || !QCoreApplication::instance()) return false;
  const auto now = std::chrono::steady_clock::now();
  const auto requested = [] { return frmStatus::IsLoaded() && frmStatus::Shared().CancelRequested; };
  if (shown_ && now - lastEvents_ < std::chrono::milliseconds(40)) return requested();
  working_ = true;
  StatusInputOnly inputOnly;
  QCoreApplication::instance()->installEventFilter(&inputOnly);
  if (!shown_) {
    shown_ = true;
    // An operation that had no status window of its own gets one only while it waits.
    loadedHere_ = !frmStatus::IsLoaded();
    frmStatus& status = frmStatus::Shared();
    status.CancelRequested = false;
    status.ShowCancel(true);
    status.ShowWindow();
    status.raise();
  }
  // What another copy of the program sends (a document to open) waits for the statement too.
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  QCoreApplication::instance()->removeEventFilter(&inputOnly);
  lastEvents_ = std::chrono::steady_clock::now();
  working_ = false;
  return requested();
}

void LongStatementWatch::StepEnded() {
  if (!shown_) return;
  shown_ = false;
  if (!frmStatus::IsLoaded()) return;
  if (loadedHere_) frmStatus::Unload();
  else frmStatus::Shared().ShowCancel(false);
}

}  // namespace ruvx
