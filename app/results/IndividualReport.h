// The individual management report printout: the bound result view as a table in a fixed-pitch
// font, its fields cut into blocks of columns that fit on a line, each block running over all
// records on pages of its own under a header with the date, page number and database.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/results/Printout.h"

namespace ruvx {

// What the printout needs of a record set.
class ReportRecords {
 public:
  virtual ~ReportRecords() = default;
  virtual void MoveLast() = 0;  // raises on a set without records
  virtual void MoveFirst() = 0;
  virtual void MoveNext() = 0;
  virtual bool Eof() const = 0;
  virtual int32_t RecordCount() const = 0;
  virtual int FieldCount() const = 0;
  virtual std::string FieldName(int field) const = 0;
  // The current record's value as text; nullopt for an empty (Null) value.
  virtual std::optional<std::string> FieldText(int field) const = 0;
};

// The layout chosen by "Use small font to print the simulation results".
struct IndividualLayout {
  int FontSize;       // points
  int FieldsPerBlock;  // F
  int LineWidth;       // w, characters
  int PageLines;       // L; a page holds at most L - 1 records
};
IndividualLayout IndividualLayoutFor(bool smallFont);

// How the records go onto the printer's pages, worked out before anything is printed so that
// the pages announced are the pages printed. A field's column is as wide as its name or its
// widest value, so no value is cut; a block holds at most F fields, fewer when their columns
// would not fit across the line; a page holds the records that fit under its header on the
// printer's page, at most L - 1.
struct IndividualPlan {
  int LineWidth = 1;                         // w, or less when the page holds fewer characters
  std::vector<int> Widths;                   // by field
  std::vector<std::pair<int, int>> Blocks;   // the fields [from, to) of each block
  int RecordsPerPage = 1;
  int32_t Records = 0;
  int32_t Pages() const;
};
// Reads every record once; leaves the records at the end.
IndividualPlan PlanIndividualReport(ReportRecords& records, const IndividualLayout& layout, const PrintedPage& page);

// "The report will have  12 pages. Do you want to proceed?"
std::string IndividualPageQuestion(int32_t pages);

// Prints every block of the records, starting at the first record, with `stamp()` giving the
// date and time of each page header. An empty or Null value prints as blanks of its column's
// width.
void PrintIndividualReport(ReportRecords& records, const IndividualPlan& plan, const std::string& databasePath,
                           const std::function<std::string()>& stamp, Printout& out);

}  // namespace ruvx
