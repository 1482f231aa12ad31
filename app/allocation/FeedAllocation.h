// The allocation of each pen's fed feed and feed cost among its records (the animals'
// projections, or the animal periods in feed-requirement mode) in proportion to their predicted
// intake and cost. The shares and allocated amounts are written back into the individual
// management database, optionally with each record's economics corrected for the allocated
// cost, and a predicted-against-fed summary per pen and for the whole database is logged.
//
// Widget-free: the window supplies the options, the log and the progress display; the
// overlapping-period warning goes through the prompt service.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace ruvx {

struct AllocationOptions {
  bool gainProjection = false;   // Option1(0): Projection rows, else Period rows
  bool adjustEconomics = true;   // Check17 ticked
  bool computeFeedFed = true;    // Check31 ticked: the feed-fed queries before the first pen
  double feedInterestRate = 0;   // InputCell(26), % per year
  double kilogramsPerPound = 0.4536;  // ModelSettings(15): kg and lb diets, records and pens added
  bool metricWindow = true;           // the window's units: a result group of both units is shown in them
};

struct AllocationHooks {
  // Appends a piece of text to the calculation log (pieces carry their own CR LF).
  std::function<void(const std::string&)> appendLog;
  // The progress window: shown once the pen count is known, then the fraction of pens done.
  std::function<void()> showProgress;
  std::function<void(double)> setProgress;
  // Asked before each pen: true once the user pressed "Cancel", which ends the allocation.
  std::function<bool()> cancelPressed;
  // Each line of feed fed that went to no animal (naming the pen, its days and the amount), for
  // the notice of the command that allocated; the log holds them as well.
  std::function<void(const std::string&)> tell;
};

// Runs the allocation on the database `databasePath`: brings the database's result queries to
// the template's text, drops and re-creates ResultTemp, then allocates pen by pen in the order
// of SelectPen. Returns the number of pens; 0 means the database has no pen and nothing was
// shown or logged.
//
// Each animal takes its share once, by one record: in gain projection its last record of the
// last calculation, in feed requirement its last period computed, which covers its stay from
// its arrival. Each ration's fed feed and cost go to the records that stayed in the pen on its
// days (RationShares.h); feed of days on which no such record stayed, or on which an animal of
// the pen without one was there, goes to no animal and is told. The records' shares
// (pPercentDMI, pPercentFeedCost) are their shares of the pen's predicted intake and cost.
//
// The economics adjustment starts each time from the economics the simulation left, so a
// second run gives the figures of the first; a pen whose diets record no feed fed keeps the
// economics the calculation wrote, and the log names it. A failure (database missing, a
// missing SelectPen or DietFedCostSummary, named in the description, an empty predicted
// value, a diet whose fed feed or unit is not a number, which names its pen, records that need
// more memory than is free, ...) raises rt::Error, with the source
// "UpdateDataResult" where the failure named none. The pens allocated before the failure stay
// allocated; the failing pen is left as it was. A record the allocation writes that its table
// passes over is such a failure. A cancel, of a statement or between two pens, raises
// db::kCanceled and leaves the database as it was before the allocation, as the engine leaves it
// when it cancels a statement that writes; so does a failure with which the engine ended the
// allocation's transaction (out of memory or disk, an I/O error), whose description then says
// so. The log keeps what was appended.
int AllocateFeed(const std::string& databasePath, const AllocationOptions& options, const AllocationHooks& hooks);

// Marks the start of a gain projection that adds Projection records: the allocations after it
// share each pen's feed among the animals of that calculation, each by its last record (the one
// that covers its feeding); its other records and those kept from earlier calculations take no
// share. Makes the table ProjectionRun when the database lacks it.
void MarkProjectionRun(db::Database& database);

// The notice of the lines of feed that went to no animal (AllocationHooks::tell): a heading, then
// the lines, the first 20 of them named.
std::string AllocationNotice(const std::vector<std::string>& told);

// What the user is told of an allocation taken back whole, after the words of what ended it.
inline std::string AllocationEndedText(const rt::Error& ending) {
  return ending.description() + ". The allocation ends here; the database is as it was before it.";
}

}  // namespace ruvx
