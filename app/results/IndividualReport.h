// The individual management report printout: the bound result view as a table in a fixed-pitch
// font, its fields cut into blocks of columns that fit on a line, each block running over all
// records on pages of its own under a header with the date, page number and database.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
  int PageLines;       // L; a page holds L - 1 records
};
IndividualLayout IndividualLayoutFor(bool smallFont);

// The page estimate of the question asked before printing.
int32_t IndividualPageEstimate(int32_t recordCount, const IndividualLayout& layout);
// "The report will have  12 pages. Do you want to proceed?"
std::string IndividualPageQuestion(int32_t estimate);

// Prints every block of the records, starting at the first record, with `stamp()` giving the
// date and time of each page header. An empty or Null value prints as blanks of its column's
// width.
void PrintIndividualReport(ReportRecords& records, const IndividualLayout& layout, const std::string& databasePath,
                           const std::function<std::string()>& stamp, Printout& out);

}  // namespace ruvx
