// The stored result views of the individual management database and the data control that
// feeds the window's result grid with one of them.
//
// The data control keeps a connection text and a record source (a stored view's name or a
// statement) as the window sets them; Refresh reads the rows whole and lets go of the database
// at once, so the grid never holds the file open.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// The connection text of the result grid for a database path.
inline constexpr char kResultGridConnection[] = "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=";
inline constexpr char kDefaultResultView[] = "ResultPerformance_Individual";

// The 31 views: the three per-record views, then the grouped ones of each kind.
std::vector<std::string> ResultViewNames();

// The output controls that choose the view: the values of the four "Sort by ?" boxes
// (Animal, Pen, Owner, Sex; 1 is checked), the mode, "Sum" or "Average", and the value of
// "Simulate complete period only?".
struct ResultViewChoice {
  int sortBy[4] = {1, 0, 0, 0};
  bool gainProjection = false;
  bool sum = true;
  int completePeriodOnly = 1;
};
// The chosen view; "" when no row of the rule matches (a box that is neither 0 nor 1).
std::string ChooseResultView(const ResultViewChoice& choice);

// The path after "Data Source=" of a connection text, up to the next ";".
std::string DataSourceOf(const std::string& connection);

// How the grid shows the values of one field of a view.
struct ResultColumnFormat {
  bool Date = false;  // a date serial, shown as "mmm/dd/yyyy" (and its time, when it has one)
  int Decimals = -1;  // a number's decimals; -1: the value as it is (texts, whole-number fields)
};
// The format of a field from its declared type, its Description and its values: dates as dates;
// whole-number fields and columns holding only whole numbers as they are; money ("$" in the
// Description) to the cent; other numbers to three significant digits of the column's largest
// value, one decimal at least and three at most (1211.5, 300.5, 1.48, 0.153).
ResultColumnFormat ResultColumnFormatOf(db::FieldType type, const std::string& description,
                                        const std::vector<rt::Variant>& values);
// A value as the grid shows it in `format`.
QString ResultCellText(const rt::Variant& value, const ResultColumnFormat& format);

class ResultDataControl : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  std::string ConnectionString;
  std::string RecordSource;
  // Reads the rows of the record source again, asking `cancelPressed` between rows. Raises
  // rt::Error (a database that cannot be opened, a view it lacks, the user's Cancel, rows that
  // need more memory than is free); the earlier rows are dropped first, so the grid is then
  // empty.
  void Refresh(const std::function<bool()>& cancelPressed = {});

  int RecordCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<std::string>& FieldNames() const { return fields_; }
  rt::Variant Value(int row, int column) const;
  // The cell's text as the grid shows it.
  QString Text(int row, int column) const;
  void SetAlignment(int column, Qt::Alignment alignment);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::string> fields_;
  std::vector<ResultColumnFormat> formats_;
  std::vector<std::vector<rt::Variant>> rows_;
  std::vector<Qt::Alignment> alignments_;
};

}  // namespace ruvx
