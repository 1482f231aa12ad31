// The split of a pen's rations among the records that stayed in the pen while each was fed.
// Each ration's fed feed and cost go to the records whose stay overlaps the ration's days, in
// proportion to their predicted intake and cost on those days. Only a record's totals are
// stored, so its intake on a ration's days is its predicted total pro rata by the days of its
// stay. A ration's feed is taken to be fed evenly over its days: the part fed on days on which
// no record stayed in the pen, or on which an animal without a record (one the calculation
// passed over) was there, goes to no record and is named, with its dates.
//
// Days are date serials; a span [from, to) holds the days from `from` up to, not including, `to`.
// Plain values in, plain values out: the allocation reads and writes the database.
#pragma once

#include <string>
#include <vector>

namespace ruvx {

struct RationFed {
  double start = 0, days = 0;   // the ration's days: [start, start + days)
  double fed = 0, fedCost = 0;  // dry matter fed (in the pen's unit) and its cost
};

struct StayingRecord {
  double from = 0, to = 0;                     // the record's stay in the pen
  double predictedDMI = 0, predictedCost = 0;  // over the whole stay
};

// Days on which an animal without a record of its own was in the pen.
struct PassedOverStay {
  double from = 0, to = 0;
  std::string animalID;
};

// What one record is given.
struct RecordFed {
  double fed = 0, fedCost = 0;
  // The record's predicted cost on days whose feed went to no record because an animal passed
  // over was there: its economics keep the predicted cost of those days.
  double unsharedPredictedCost = 0;
};

// A stretch of days whose feed went to no record.
struct UnsharedFeed {
  double from = 0, to = 0;
  double fed = 0, fedCost = 0;
  // The animals passed over that were in the pen on those days; none when no record stayed.
  std::vector<std::string> passedOver;
};

struct RationSplit {
  std::vector<RecordFed> records;  // in the order of the records given
  std::vector<UnsharedFeed> unshared;  // by date; neighbouring days of one kind joined
};

RationSplit SplitRations(const std::vector<RationFed>& rations, const std::vector<StayingRecord>& records,
                         const std::vector<PassedOverStay>& passedOver);

}  // namespace ruvx
