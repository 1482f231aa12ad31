// The table viewer: one table of an individual management database in an editable grid, a
// child window of the main window, with buttons to add, write, delete and reload records.
// Changes stay pending until "&Update" writes them all at once. Nothing typed goes without a
// word: Refresh and every close (its Close, its frame's, the document's that opened it, the
// program's) ask first whether to write pending changes (Yes, No, Cancel). The viewer keeps its
// own connection to the database while it is open.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/db/Database.h"

class QLabel;
class QMdiArea;
class QPushButton;
class QTableView;
class QToolButton;

namespace ruvx {

class TableRecords;

class frmDatabase : public QWidget {
  Q_OBJECT
 public:
  explicit frmDatabase(QWidget* parent = nullptr);

  // What the database tab does for a table button: a new viewer in the main window's area with
  // its caption, the database and the table's record source (read at once) and the grid's
  // caption, shown. A failure to read the table shows "Data error event hit err:" and leaves
  // an empty viewer.
  static frmDatabase* Open(QMdiArea* area, const QString& caption, const std::string& databasePath,
                           const std::string& recordSource, const QString& gridCaption);
  // Closes the viewers of the main window's area, or those `opener` opened (Open's caller names
  // itself with SetOpener), each asking about its pending changes; false when one stays open
  // (the user cancelled, or writing the changes failed).
  static bool CloseViewers(QMdiArea* area, const QObject* opener = nullptr);
  void SetOpener(const QObject* opener) { opener_ = opener; }

  // The data control: the database and the record source, then Refresh reads the records.
  void SetConnection(const std::string& databasePath);
  void SetRecordSource(const std::string& recordSource);
  void Refresh();
  void SetGridCaption(const QString& caption);

  // Window activated: an empty table starts a new record.
  void Form_Activate();

  void cmdAdd_Click();
  void cmdUpdate_Click();
  void cmdDelete_Click();
  void cmdRefresh_Click();

  TableRecords* Records() const { return records_; }
  // With pending changes (an open cell editor's text first taken into its record), asks whether
  // to write them: Yes writes them (a failure is shown), No leaves them to be dropped. True when
  // the caller may go on: nothing was pending, the changes were written, or the user said No.
  bool SettlePendingChanges();

  // The designed 9090 x 4980 twips, which the frame in the main window takes as its first size.
  QSize sizeHint() const override;

  QLabel* GridCaption = nullptr;
  QTableView* grdDataGrid = nullptr;
  QWidget* datPrimaryRS = nullptr;  // the data control: moves and the record position
  QLabel* datPrimaryRSCaption = nullptr;
  QWidget* picButtons = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdRefresh = nullptr;
  QPushButton* cmdClose = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void DataError(const QString& description);
  // Writes the pending changes with "Cancel" in reach; false (the error shown) when they stay
  // pending.
  bool WriteChanges();
  // Reads the records, with "Cancel" in reach; raises what Load raises.
  void ReadRecords();
  // Tells the user when the records shown are the table's first ones only, and why.
  void TellPartial();
  void MoveComplete();
  void MoveTo(int row);
  void LayOut();

  std::string databasePath_;
  std::string recordSource_;
  db::Database database_;
  TableRecords* records_ = nullptr;
  QToolButton* moveFirst_ = nullptr;
  QToolButton* movePrevious_ = nullptr;
  QToolButton* moveNext_ = nullptr;
  QToolButton* moveLast_ = nullptr;
  QPointer<const QObject> opener_;  // compared only, never followed
};

}  // namespace ruvx
