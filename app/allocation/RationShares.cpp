// The split of a pen's rations among its records' stays. Each ration's days are cut where a
// stay begins or ends; a piece of days on which an animal passed over was in the pen, or no
// record stayed, keeps its feed from the records; the rest of the ration's feed goes to the
// records that stayed on those days, by their predicted intake there.
#include "app/allocation/RationShares.h"

#include <algorithm>

namespace ruvx {

namespace {

// The part of a stay's predicted amount that falls on the days [from, to) of it.
double OnDays(double amount, const StayingRecord& record, double from, double to) {
  const double length = record.to - record.from;
  if (!(length > 0)) return 0;
  return amount * (std::min(to, record.to) - std::max(from, record.from)) / length;
}

bool Covers(double from, double to, double x, double y) { return from <= x && to >= y; }

}  // namespace

RationSplit SplitRations(const std::vector<RationFed>& rations, const std::vector<StayingRecord>& records,
                         const std::vector<PassedOverStay>& passedOver) {
  RationSplit split;
  split.records.resize(records.size());
  std::vector<UnsharedFeed> pieces;
  for (const RationFed& ration : rations) {
    if (!(ration.days > 0)) continue;
    const double start = ration.start, end = ration.start + ration.days;
    std::vector<double> cuts = {start, end};
    auto cut = [&](double day) {
      if (day > start && day < end) cuts.push_back(day);
    };
    for (const StayingRecord& r : records) {
      cut(r.from);
      cut(r.to);
    }
    for (const PassedOverStay& p : passedOver) {
      cut(p.from);
      cut(p.to);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Each record's predicted intake and cost on the days of the ration that are shared.
    std::vector<double> intake(records.size(), 0), cost(records.size(), 0);
    double sharedDays = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double x = cuts[k], y = cuts[k + 1];
      std::vector<std::string> there;
      for (const PassedOverStay& p : passedOver)
        if (Covers(p.from, p.to, x, y) && std::find(there.begin(), there.end(), p.animalID) == there.end())
          there.push_back(p.animalID);
      bool stayed = false;
      for (size_t i = 0; i < records.size(); ++i) {
        const StayingRecord& r = records[i];
        if (!Covers(r.from, r.to, x, y) || !(r.to > r.from)) continue;
        stayed = true;
        if (!there.empty()) {
          split.records[i].unsharedPredictedCost += OnDays(r.predictedCost, r, x, y);
        } else {
          intake[i] += OnDays(r.predictedDMI, r, x, y);
          cost[i] += OnDays(r.predictedCost, r, x, y);
        }
      }
      if (stayed && there.empty()) {
        sharedDays += y - x;
        continue;
      }
      pieces.push_back({x, y, ration.fed * (y - x) / ration.days, ration.fedCost * (y - x) / ration.days, there});
    }
    if (!(sharedDays > 0)) continue;
    const double fed = ration.fed * sharedDays / ration.days, fedCost = ration.fedCost * sharedDays / ration.days;
    double intakes = 0, costs = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      intakes += intake[i];
      costs += cost[i];
    }
    // Records that all predict nothing take nothing, as a pen whose records predict nothing.
    for (size_t i = 0; i < records.size(); ++i) {
      if (intakes > 0) split.records[i].fed += intake[i] / intakes * fed;
      if (costs > 0) split.records[i].fedCost += cost[i] / costs * fedCost;
    }
  }

  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const UnsharedFeed& a, const UnsharedFeed& b) { return a.from < b.from; });
  for (const UnsharedFeed& piece : pieces) {
    if (!split.unshared.empty()) {
      UnsharedFeed& last = split.unshared.back();
      // Days on which no record stayed join their neighbours of that kind; so do days on which
      // animals passed over were there, whichever they were.
      if (piece.from <= last.to && piece.passedOver.empty() == last.passedOver.empty()) {
        last.to = std::max(last.to, piece.to);
        last.fed += piece.fed;
        last.fedCost += piece.fedCost;
        for (const std::string& id : piece.passedOver)
          if (std::find(last.passedOver.begin(), last.passedOver.end(), id) == last.passedOver.end())
            last.passedOver.push_back(id);
        continue;
      }
    }
    split.unshared.push_back(piece);
  }
  return split;
}

}  // namespace ruvx
