#include "app/shell/frmDatabase.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include "app/shell/TableRecords.h"
#include "app/shell/frmStatus.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

constexpr int kWidthTwips = 9090;
constexpr int kHeightTwips = 4980;
constexpr int kDataControlHeight = 330;
constexpr int kButtonStripHeight = 300;
constexpr int kCaptionHeight = 285;
constexpr int kButtonWidth = 1095;
// The status window's step while the records are read or written and "Cancel" is in reach.
constexpr char kReadingStep[] = "Reading the records ...";
constexpr char kWritingStep[] = "Writing the changes ...";
constexpr char kUpdateCancelled[] = "The update was cancelled: nothing was written, and the changes stay pending.";
// Asked before Refresh or a close would drop changes typed and not yet written.
QString PendingChangesQuestion(const std::string& table) {
  return "The table " + QString::fromStdString(table) +
         " holds changes that are not written to the database.\n\nDo you want to write them now?";
}

// The grid, able to take an open cell editor's text into its record as leaving the cell would:
// a button's click or a close that does not take the focus from the editor would lose it.
class DataGrid : public QTableView {
 public:
  using QTableView::QTableView;
  void CommitOpenEditor() {
    if (state() != EditingState) return;
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!editor->isVisible()) continue;
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
      return;
    }
  }
};

QToolButton* MoveButton(QWidget* parent, QStyle::StandardPixmap picture) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setAutoRaise(true);
  return button;
}

}  // namespace

frmDatabase::frmDatabase(QWidget* parent) : QWidget(parent) {
  setObjectName("frmDatabase");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Table name: ");
  resize(sizeHint());

  records_ = new TableRecords(this);
  GridCaption = new QLabel("Database name", this);
  GridCaption->setAlignment(Qt::AlignCenter);
  GridCaption->setFrameStyle(QFrame::Panel | QFrame::Raised);
  grdDataGrid = new DataGrid(this);
  grdDataGrid->setModel(records_);
  grdDataGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);

  datPrimaryRS = new QWidget(this);
  moveFirst_ = MoveButton(datPrimaryRS, QStyle::SP_MediaSkipBackward);
  movePrevious_ = MoveButton(datPrimaryRS, QStyle::SP_MediaSeekBackward);
  datPrimaryRSCaption = new QLabel(datPrimaryRS);
  datPrimaryRSCaption->setAlignment(Qt::AlignCenter);
  moveNext_ = MoveButton(datPrimaryRS, QStyle::SP_MediaSeekForward);
  moveLast_ = MoveButton(datPrimaryRS, QStyle::SP_MediaSkipForward);
  connect(moveFirst_, &QToolButton::clicked, this, [this] { MoveTo(0); });
  connect(movePrevious_, &QToolButton::clicked, this, [this] { MoveTo(grdDataGrid->currentIndex().row() - 1); });
  connect(moveNext_, &QToolButton::clicked, this, [this] { MoveTo(grdDataGrid->currentIndex().row() + 1); });
  connect(moveLast_, &QToolButton::clicked, this, [this] { MoveTo(records_->RecordCount() - 1); });

  picButtons = new QWidget(this);
  cmdAdd = new QPushButton("&Add", picButtons);
  cmdUpdate = new QPushButton("&Update", picButtons);
  cmdDelete = new QPushButton("&Delete", picButtons);
  cmdRefresh = new QPushButton("&Refresh", picButtons);
  cmdClose = new QPushButton("&Close", picButtons);
  int left = 0;
  for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdRefresh, cmdClose}) {
    b->setGeometry(ui::TwipsToPixelsX(left), 0, ui::TwipsToPixelsX(kButtonWidth), ui::TwipsToPixelsY(kButtonStripHeight));
    left += kButtonWidth;
  }

  connect(cmdAdd, &QPushButton::clicked, this, &frmDatabase::cmdAdd_Click);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmDatabase::cmdUpdate_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmDatabase::cmdDelete_Click);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmDatabase::cmdRefresh_Click);
  connect(cmdClose, &QPushButton::clicked, this, [this] {
    // Inside the main window the frame goes with the viewer.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else close();
  });
  connect(records_, &QAbstractItemModel::modelReset, this, [this] {
    // Every field name and value in view at its first showing.
    grdDataGrid->resizeColumnsToContents();
    MoveComplete();
  });
  connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmDatabase::MoveComplete);
  // Shown once the grid has closed its editor: a message box inside the commit would take the
  // focus from the editor in the middle of its closing.
  connect(records_, &TableRecords::ValueRefused, this, [](const QString& message) { ui::MsgBox(message); },
          Qt::QueuedConnection);
  LayOut();
}

frmDatabase* frmDatabase::Open(QMdiArea* area, const QString& caption, const std::string& databasePath,
                               const std::string& recordSource, const QString& gridCaption) {
  auto* viewer = new frmDatabase();
  viewer->setWindowTitle(caption);
  viewer->SetConnection(databasePath);
  viewer->SetRecordSource(recordSource);
  viewer->Refresh();
  viewer->SetGridCaption(gridCaption);
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(viewer);
    connect(area, &QMdiArea::subWindowActivated, viewer, [viewer, sub](QMdiSubWindow* active) {
      if (active == sub) viewer->Form_Activate();
    });
    sub->show();
  } else {
    viewer->show();
  }
  return viewer;
}

QSize frmDatabase::sizeHint() const { return ui::TwipsToPixels(QSize(kWidthTwips, kHeightTwips)); }

void frmDatabase::SetConnection(const std::string& databasePath) {
  databasePath_ = databasePath;
  database_.close();
}

void frmDatabase::SetRecordSource(const std::string& recordSource) { recordSource_ = recordSource; }

void frmDatabase::Refresh() {
  try {
    ReadRecords();
  } catch (const rt::Error& e) {
    DataError(QString::fromStdString(e.description()));
  }
}

void frmDatabase::ReadRecords() {
  {
    // The rows of a large table take a while: "Cancel" is offered between them.
    CancellableOperation operation(kReadingStep);
    if (!database_.isOpen()) database_ = db::Database::Open(databasePath_);
    records_->Load(database_, recordSource_, operation.Check());
  }
  TellPartial();
}

void frmDatabase::TellPartial() {
  if (!records_->Partial()) return;
  const std::string shown = records_->RecordCount() == 0
                                ? "none of the records"
                                : "only the first " + rt::NumberText(records_->RecordCount()) + " records";
  ui::MsgBox(QString::fromStdString(records_->PartialReason() + ". The window shows " + shown + " of the table " +
                                    records_->Table() + "."),
             ui::Buttons::OK, ui::Icon::Exclamation);
}

void frmDatabase::SetGridCaption(const QString& caption) { GridCaption->setText(caption); }

void frmDatabase::DataError(const QString& description) {
  ui::MsgBox("Data error event hit err:" + description);
  // The data control's own report follows.
  ui::MsgBox(description);
}

void frmDatabase::Form_Activate() {
  // Rows that were not read make no empty table.
  if (records_->Loaded() && records_->RecordCount() == 0 && !records_->Partial()) {
    records_->AddNew();
    MoveTo(0);
  }
}

void frmDatabase::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Form_Activate();
}

void frmDatabase::MoveTo(int row) {
  if (row < 0 || row > records_->NewRecordRow()) return;
  const int column = std::max(grdDataGrid->currentIndex().column(), 0);
  grdDataGrid->setCurrentIndex(records_->index(row, column));
  MoveComplete();
}

void frmDatabase::MoveComplete() {
  const int row = grdDataGrid->currentIndex().isValid() ? grdDataGrid->currentIndex().row() : 0;
  QString caption = "Record: " + QString::fromStdString(rt::NumberText(row + 1));
  // Rows the reading did not reach are not in the grid; the caption says so while it shows.
  if (records_->Partial())
    caption += " (partial: the first " + QString::fromStdString(rt::NumberText(records_->RecordCount())) + " records)";
  datPrimaryRSCaption->setText(caption);
}

void frmDatabase::cmdAdd_Click() {
  // Down from the last record is the grid's new-record row.
  MoveTo(records_->RecordCount() - 1);
  grdDataGrid->setFocus();
  MoveTo(records_->NewRecordRow());
}

void frmDatabase::cmdUpdate_Click() {
  static_cast<DataGrid*>(grdDataGrid)->CommitOpenEditor();
  WriteChanges();
}

bool frmDatabase::WriteChanges() {
  try {
    // The records are read again after writing; the current record stays current.
    const QModelIndex current = grdDataGrid->currentIndex();
    {
      CancellableOperation operation(kWritingStep);
      records_->UpdateBatch(operation.Check());
    }
    if (current.isValid())
      grdDataGrid->setCurrentIndex(records_->index(std::min(current.row(), records_->NewRecordRow()), current.column()));
    MoveComplete();
    TellPartial();
    return true;
  } catch (const rt::Error& e) {
    // A Cancel between the records rolled back what was written before it.
    if (db::IsCancelled(e)) ui::MsgBox(kUpdateCancelled, ui::Buttons::OK, ui::Icon::Information);
    else ui::MsgBox(QString::fromStdString(e.description()));
    return false;
  }
}

bool frmDatabase::SettlePendingChanges() {
  static_cast<DataGrid*>(grdDataGrid)->CommitOpenEditor();
  if (!records_->HasPendingChanges()) return true;
  switch (ui::MsgBox(this, PendingChangesQuestion(records_->Table()), ui::Buttons::YesNoCancel, ui::Icon::Question)) {
    case ui::Answer::Yes: return WriteChanges();
    case ui::Answer::No: return true;
    default: return false;
  }
}

void frmDatabase::cmdDelete_Click() {
  try {
    const int row = grdDataGrid->currentIndex().row();
    records_->Delete(row);
    // The next record takes the deleted one's place; past the end, the last record.
    MoveTo(row < records_->RecordCount() ? row : records_->RecordCount() - 1);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()));
  }
}

void frmDatabase::cmdRefresh_Click() {
  // Refresh reads the records again: pending changes are written first, or dropped when the user
  // says so.
  if (!SettlePendingChanges()) return;
  try {
    ReadRecords();
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()));
  }
}

void frmDatabase::closeEvent(QCloseEvent* event) {
  if (!SettlePendingChanges()) {
    event->ignore();
    return;
  }
  // The window itself goes later, with the event loop; its hold on the database goes now, so
  // that what the close leads to (the document's compaction) finds the file free.
  database_.close();
  event->accept();
}

bool frmDatabase::CloseViewers(QMdiArea* area, const QObject* opener) {
  if (!area) return true;
  for (QMdiSubWindow* frame : area->subWindowList()) {
    auto* viewer = qobject_cast<frmDatabase*>(frame->widget());
    if (!viewer || (opener && viewer->opener_.data() != opener)) continue;
    // The viewer asks as its frame closes; one the user keeps open keeps its frame.
    if (!frame->close()) return false;
  }
  return true;
}

void frmDatabase::LayOut() {
  const int W = width();
  const int strip = ui::TwipsToPixelsY(kButtonStripHeight);
  const int control = ui::TwipsToPixelsY(kDataControlHeight);
  // The grid takes what the data control and the buttons leave, so both stay in view.
  const int gridHeight = std::max(0, height() - control - ui::TwipsToPixelsY(30) - strip);
  const int caption = std::min(ui::TwipsToPixelsY(kCaptionHeight), gridHeight);
  GridCaption->setGeometry(0, 0, W, caption);
  grdDataGrid->setGeometry(0, caption, W, gridHeight - caption);
  picButtons->setGeometry(0, height() - strip, W, strip);
  datPrimaryRS->setGeometry(0, height() - strip - control, W, control);
  moveFirst_->setGeometry(0, 0, control, control);
  movePrevious_->setGeometry(control, 0, control, control);
  moveNext_->setGeometry(W - 2 * control, 0, control, control);
  moveLast_->setGeometry(W - control, 0, control, control);
  datPrimaryRSCaption->setGeometry(2 * control, 0, std::max(0, W - 4 * control), control);
}

void frmDatabase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

}  // namespace ruvx
