#include "app/shell/frmStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "app/shell/OneCommand.h"
#include "platform/ui/Prompt.h"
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

// Who offers "Cancel": the statement step in hand that runs long, and the operations that live.
// "Cancel" shows while either does; a press holds until neither does, and for as long as an
// operation lives, so that the operation ends with the statement it cancelled.
struct CancelOffer {
  bool statement = false;        // the statement step in hand offers it
  int operations = 0;            // CancellableOperations alive, one inside another
  bool operationsOffer = false;  // the outermost one has run long enough to offer it
  std::chrono::steady_clock::time_point operationsStarted{};
  QString step;                  // the outermost one's text, for a status window loaded for it
  bool loadedHere = false;       // the status window was loaded to offer "Cancel"
  bool pressed = false;
  bool working = false;          // inside the events let through
  std::chrono::steady_clock::time_point lastEvents{};
};

CancelOffer& Offer() {
  static CancelOffer offer;
  return offer;
}

// The events are let through this often while "Cancel" is offered.
constexpr std::chrono::milliseconds kEventsEvery(40);

bool Offered() { return Offer().statement || Offer().operationsOffer; }

bool Pressed() {
  CancelOffer& offer = Offer();
  if (frmStatus::IsLoaded() && frmStatus::Shared().CancelRequested) offer.pressed = true;
  return offer.pressed;
}

// "Cancel" in the status window, which shows: loaded for it when nothing had it loaded, shown
// again when it was hidden, so that "Cancel" stays in reach.
void ShowOffer() {
  CancelOffer& offer = Offer();
  if (!frmStatus::IsLoaded()) {
    offer.loadedHere = true;
    frmStatus& status = frmStatus::Shared();
    if (!offer.step.isEmpty()) status.ShowStep(offer.step);
  }
  frmStatus& status = frmStatus::Shared();
  if (!status.CancelOffered()) {
    status.CancelRequested = false;
    status.ShowCancel(true);
  }
  // A minimised window counts as visible: it is shown normal again, and raised above whatever
  // covers it, each time the events are let through.
  if (status.isMinimized()) status.showNormal();
  if (!status.isVisible()) status.ShowWindow();
  status.raise();
}

// The status window's events, and only its input (another window must not start work, least of
// all on the database, in the middle of a statement); what another copy of the program sends (a
// document to open) waits too.
void LetStatusEventsThrough() {
  CancelOffer& offer = Offer();
  offer.working = true;
  ShowOffer();
  LetEventsThrough();
  ShowOffer();
  offer.lastEvents = std::chrono::steady_clock::now();
  offer.working = false;
}

// "Cancel" goes once nothing offers it, with the status window when it was loaded for it.
void WithdrawOffer() {
  CancelOffer& offer = Offer();
  if (Offered()) return;
  if (offer.operations == 0) offer.pressed = false;
  const bool loadedHere = std::exchange(offer.loadedHere, false);
  if (!frmStatus::IsLoaded()) return;
  if (loadedHere) frmStatus::Unload();
  else frmStatus::Shared().ShowCancel(false);
}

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
  ui::MarkPassingWindow(*this);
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
    LetEventsThrough();  // painted before the operation goes on
  }
  return *shared;
}

bool frmStatus::IsLoaded() { return !SharedPointer().isNull(); }

void frmStatus::Unload() {
  if (QPointer<frmStatus>& shared = SharedPointer()) {
    shared->unloading_ = true;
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
  // Hidden, the window would take "Cancel" with it while its statement or operation goes on.
  Command1->setVisible(!shown);
  if (!shown) CancelRequested = false;
  repaint();
}

bool frmStatus::CancelOffered() const { return !cmdCancel->isHidden(); }

void frmStatus::closeEvent(QCloseEvent* event) {
  // Closed, "Cancel" would be out of reach while what it stops goes on.
  if (CancelOffered() && !unloading_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// ---- the watch over long statements ----

LongStatementWatch::LongStatementWatch() { previous_ = db::SetStatementWatch(this); }

LongStatementWatch::~LongStatementWatch() {
  StepEnded();
  db::SetStatementWatch(previous_);
}

bool LongStatementWatch::Cancel(double secondsRunning) {
  CancelOffer& offer = Offer();
  // A statement that an event starts while another one waits runs to its end as it would.
  if (offer.working || !QCoreApplication::instance()) return false;
  const auto now = std::chrono::steady_clock::now();
  // An operation offers Cancel for its statements too, from the time it offers it between them.
  if (offer.operations > 0 &&
      now - offer.operationsStarted >= std::chrono::duration<double>(CancellableOperation::offerAfterSeconds))
    offer.operationsOffer = true;
  if (secondsRunning < cancelAfterSeconds && !offer.operationsOffer) return false;
  if (offer.statement && now - offer.lastEvents < kEventsEvery) return Pressed();
  offer.statement = true;
  LetStatusEventsThrough();
  return Pressed();
}

void LongStatementWatch::StepEnded() {
  CancelOffer& offer = Offer();
  if (!offer.statement) return;
  offer.statement = false;
  WithdrawOffer();
}

// ---- long operations ----

double CancellableOperation::offerAfterSeconds = 1;

CancellableOperation::CancellableOperation(const QString& step) {
  CancelOffer& offer = Offer();
  if (offer.operations++ > 0) return;
  offer.operationsStarted = std::chrono::steady_clock::now();
  offer.operationsOffer = false;
  offer.step = step;
}

CancellableOperation::~CancellableOperation() {
  CancelOffer& offer = Offer();
  if (--offer.operations > 0) return;
  offer.operationsOffer = false;
  offer.step.clear();
  WithdrawOffer();
}

bool CancellableOperation::Cancelled() {
  CancelOffer& offer = Offer();
  if (!offer.working && QCoreApplication::instance()) {
    const auto now = std::chrono::steady_clock::now();
    const bool due = offer.operationsOffer
                         ? now - offer.lastEvents >= kEventsEvery
                         : now - offer.operationsStarted >= std::chrono::duration<double>(offerAfterSeconds);
    if (due) {
      offer.operationsOffer = true;
      LetStatusEventsThrough();
    }
  }
  return Pressed();
}

CancelCheck CancellableOperation::Check() {
  return [this] { return Cancelled(); };
}

}  // namespace ruvx
