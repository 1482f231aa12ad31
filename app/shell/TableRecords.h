// The records of one database table as an editable list for the table viewer: read whole from
// the table's record source, changed, added and deleted in memory, and written back together
// by UpdateBatch in one transaction, so that a failing change writes nothing.
//
// A typed value is kept as the field's type holds it: a number, a Yes/No as 1 or 0, a date as its
// serial number (dates are shown as "Mar/01/2024"); a text the field cannot take is refused with
// ValueRefused and the cell keeps its value. Numbers are read as the window's number boxes read
// them ("1,200" where the comma groups thousands), dates also as its date box reads them
// ("Mar/01/24", "3/4/24").
//
// The rows are read one by one, asking between them whether the user pressed "Cancel": a Cancel,
// a statement cancelled, or a bound of the database layer met while the rows are read (the memory
// their values take, above all) ends the reading there, and the rows read before are kept as
// the partial records of the table, the reason said by PartialReason().
//
// The record number the database gives a row (the table's whole-number key, which is its row
// number) is shown and never typed over: a row that names it (a weighing its animal) would name
// nothing afterwards. For the same reason Update refuses in words, writing nothing, a number typed
// into a field that names another table's row (kRecordReferences) when that table holds no such
// row, and the deletion of a row that rows of another table name.
//
// The record source is the viewer's query of one table, "SELECT * FROM <table>" with an
// optional "ORDER BY" of column names, or the table's name alone; the table must exist in the
// database. The table name and columns reach SQL only as quoted names that the database itself
// reported; every value is a bound parameter.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/OperationLimits.h"
#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

class TableRecords : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Reads the rows again, dropping every pending change; `cancelPressed` is asked between the
  // rows. Raises rt::Error (3265 for a record source that is not one table's, the database's
  // own errors otherwise, 3035 for rows beyond the free memory); the rows shown before stay then.
  void Load(db::Database& database, const std::string& recordSource, const CancelCheck& cancelPressed = {});
  // Writes all pending changes at once, asking `cancelPressed` between the records; on failure
  // or Cancel nothing is written, the changes stay pending and the error is raised (3059 for a
  // Cancel). The rows are read again afterwards, as Load reads them.
  void UpdateBatch(const CancelCheck& cancelPressed = {});

  // A new record with no field values, at the end.
  void AddNew();
  // Deletes the record of row (pending until UpdateBatch); no record there raises 3021.
  void Delete(int row);

  int RecordCount() const { return static_cast<int>(records_.size()); }
  // The records are the first rows of the table only: the reading ended early, for the reason
  // in words ("Reading the records was cancelled", or the bound the rows met).
  bool Partial() const { return !partialReason_.empty(); }
  const std::string& PartialReason() const { return partialReason_; }
  const std::string& Table() const { return table_; }
  bool Loaded() const { return database_ != nullptr; }
  // Row RecordCount() is the new-record row: typing into it adds a record.
  int NewRecordRow() const { return RecordCount(); }
  bool HasPendingChanges() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // A typed text the field cannot take; the text names the field and what it takes.
  void ValueRefused(const QString& message);

 private:
  // A field of this table naming another table's row, or another table's field naming a row
  // of this one: the table and the field on the other side.
  struct Reference {
    int column = -1;  // the field of this table
    std::string table, field;
  };
  // Raises, in words, when a record to be written names a row that is not there, or a record to
  // be deleted is named by rows of another table.
  void CheckReferences(db::Database& database, const CancelCheck& cancelPressed) const;

  struct Record {
    std::optional<double> rowid;  // none: a new record
    std::vector<rt::Variant> values;
    std::vector<bool> changed;
  };

  db::Database* database_ = nullptr;
  std::string recordSource_;
  std::string table_;
  std::vector<std::string> fields_;
  std::vector<db::FieldType> types_;
  int givenKey_ = -1;  // the column of the record number the database gives, if any
  std::vector<Reference> names_, namedBy_;
  std::vector<Record> records_;
  std::vector<double> deleted_;
  std::string partialReason_;
};

}  // namespace ruvx
