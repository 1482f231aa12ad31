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
// The record source is the viewer's query of one table, "SELECT * FROM <table>" with an
// optional "ORDER BY" of column names, or the table's name alone; the table must exist in the
// database. The table name and columns reach SQL only as quoted names that the database itself
// reported; every value is a bound parameter.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

class TableRecords : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Reads the rows again, dropping every pending change. Raises rt::Error (3265 for a record
  // source that is not one table's, the database's own errors otherwise).
  void Load(db::Database& database, const std::string& recordSource);
  // Writes all pending changes at once; on failure nothing is written, the changes stay
  // pending and the error is raised. The rows are read again afterwards.
  void UpdateBatch();

  // A new record with no field values, at the end.
  void AddNew();
  // Deletes the record of row (pending until UpdateBatch); no record there raises 3021.
  void Delete(int row);

  int RecordCount() const { return static_cast<int>(records_.size()); }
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
  std::vector<Record> records_;
  std::vector<double> deleted_;
};

}  // namespace ruvx
