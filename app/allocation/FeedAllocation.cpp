// Feed allocation: pen totals divided among the pen's records by their predicted shares. The
// economics adjustment starts every time from the calculation's own figures, so the stored
// figures are the same after one run or many; each pen is written whole or not at all, and a
// failed run keeps the pens it allocated before the failure. A pen may hold kg and lb records
// and diets: their intakes and its fed feed are added in the pen's unit, and each record gets its
// amounts in its own. In gain projection each animal takes its share once, by the last record
// the last calculation added for it.
#include "app/allocation/FeedAllocation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/allocation/RationShares.h"
#include "app/allocation/TemplateQueries.h"
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/DatabaseKeys.h"
#include "app/growing/PeriodWeighing.h"
#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "app/shell/OperationLimits.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

constexpr char kSource[] = "UpdateDataResult";
constexpr int kInvalidUseOfNull = 94;
constexpr char kCrLf[] = "\r\n";

// A field that may be empty; empty operands make empty results, as the stored values' own
// arithmetic does.
using Nullable = std::optional<double>;

Nullable ValueOf(const rt::Variant& v) { return v.isEmpty() ? Nullable() : Nullable(v.toDouble()); }


// A value that must take part in a sum or a whole-number conversion: empty is an error.
double Required(const Nullable& value, const std::string& field) {
  if (!value) rt::Raise(kInvalidUseOfNull, kSource, "Invalid use of Null (" + field + ")");
  return *value;
}

bool IsTrue(const rt::Variant& v) { return !v.isEmpty() && v.toDouble() != 0; }

rt::Variant ToField(const Nullable& value) { return value ? rt::Variant(*value) : rt::Variant(); }

Nullable Quotient(const Nullable& a, const Nullable& b) {
  if (!a || !b) return std::nullopt;
  return rt::Div(*a, *b);
}

// One allocated record: its key and the values summed over the pen, its predicted intake in
// the pen's unit.
struct PenRecord {
  double key = 0;
  Nullable predictedDMI, predictedCost;
  double animalRecord = 0;
  std::string animalID;
  bool metric = true;  // the record's own unit
  // A period's days on feed and date, which place its stay in the pen; a projection's stay is
  // its animal's.
  Nullable days, date;
};

struct PenTotals {
  double predictedDMI = 0;  // P
  double predictedCost = 0; // C
  double fed = 0;           // F, in the pen's unit
  double fedCost = 0;       // FC
  bool fedRecords = false;  // the pen's diets record feed fed
  std::string unit;
  // The pen's unit, that of its first record, in which its intakes and its fed feed are added; a
  // pen may also hold records in the other unit.
  bool metric = true;
  double kilogramsPerPound = 0.4536;
  // Each diet that records feed fed, with its days, the feed in the pen's unit; `rationsDated`
  // false when one of them lacks its start or its days.
  std::vector<RationFed> rations;
  bool rationsDated = true;
};

// An amount in kg (`fromMetric`) or lb, in the unit `toMetric`; one already in that unit is
// taken as it stands.
double InUnit(double amount, bool fromMetric, bool toMetric, const PenTotals& pen) {
  if (fromMetric == toMetric) return amount;
  return fromMetric ? amount / pen.kilogramsPerPound : amount * pen.kilogramsPerPound;
}

// The pen's unit, before its records are read.
void SetPenUnit(PenTotals& pen, bool metric, const AllocationOptions& options) {
  pen.metric = metric;
  pen.kilogramsPerPound = options.kilogramsPerPound > 0 ? options.kilogramsPerPound : 0.4536;
}

// The dry matter fed to the pen, in kg: each diet's fed feed converted by the diet's own unit (a
// diet whose unit is empty is in pounds, as the calculation reads it). A diet whose fed feed,
// fed cost or unit is not a number cannot be added to the others: the pen is refused, by name.
// Each diet that records feed fed or its cost is a ration of the pen's (`rations`).
double FedKilograms(db::Database& database, int32_t penID, PenTotals& pen) {
  db::RecordSet diets = database.openRecordSet(
      "SELECT Diet.* FROM Pen INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Pen.PenID = ? "
      "ORDER BY Diet.DietRecord",
      {penID});
  const int fedField = diets.fieldIndex("FeedFed"), metricField = diets.fieldIndex("Metric");
  const int keyField = diets.fieldIndex("DietRecord"), costField = diets.fieldIndex("FeedFedCost");
  const int startField = diets.fieldIndex("iDate"), daysField = diets.fieldIndex("Days");
  auto refuse = [&](const std::string& why) {
    rt::Raise(rt::kTypeMismatch, kSource,
              "The feed fed to pen " + std::to_string(penID) + " cannot be added up: " + why +
                  "; the pen is not allocated");
  };
  double kilograms = 0;
  for (; !diets.eof(); diets.moveNext()) {
    if (fedField < 0 || metricField < 0) refuse("its diets do not say their feed fed and its unit (FeedFed, Metric)");
    const rt::Variant fed = diets.field(fedField), metric = diets.field(metricField);
    const rt::Variant cost = costField < 0 ? rt::Variant() : diets.field(costField);
    const std::string diet = keyField < 0 ? std::string("?") : diets.field(keyField).toText();
    if (!cost.isEmpty() && !cost.isNumber())
      refuse("diet " + diet + " holds no number as the cost of its feed fed (FeedFedCost " + cost.toText() + ")");
    if (fed.isEmpty() && cost.isEmpty()) continue;
    RationFed ration;
    if (!fed.isEmpty()) {
      if (!fed.isNumber() || !(metric.isEmpty() || metric.isNumber()))
        refuse("diet " + diet + " holds no number as its feed fed or its unit (FeedFed " + fed.toText() +
               ", Metric " + metric.toText() + ")");
      const double kg = InUnit(fed.toDouble(), IsTrue(metric), true, pen);
      kilograms += kg;
      ration.fed = InUnit(kg, true, pen.metric, pen);
    }
    ration.fedCost = cost.isEmpty() ? 0 : cost.toDouble();
    const rt::Variant start = startField < 0 ? rt::Variant() : diets.field(startField);
    const rt::Variant days = daysField < 0 ? rt::Variant() : diets.field(daysField);
    if (start.isNumber() && days.isNumber() && days.toDouble() > 0) {
      ration.start = start.toDouble();
      ration.days = days.toDouble();
    } else {
      pen.rationsDated = false;
    }
    pen.rations.push_back(ration);
  }
  return kilograms;
}

// A weight of a record as a break-even price is based: in kg, as the calculation writes the
// break-evens (per 100 kg, in English records too).
Nullable BreakEvenWeight(const Nullable& weight, bool recordMetric, const PenTotals& pen) {
  if (!weight) return weight;
  return InUnit(*weight, recordMetric, true, pen);
}

constexpr char kPoundUnit[] = " Lb";

void LogLines(const AllocationHooks& hooks, double fed, double predicted, const std::string& unit) {
  std::string text = "    Total <F>ed   : " + rt::Format(fed, "0.000") + unit + kCrLf;
  text += "    Total <P>red. : " + rt::Format(predicted, "0.000") + unit + kCrLf;
  if (fed > 0) {
    text += "    Ratio P/F     : " + rt::Format(predicted / fed, "0.00") + kCrLf;
    text += "    Bias,%        : " + rt::Format((predicted / fed - 1) * 100, "0.00") + kCrLf + kCrLf;
  }
  hooks.appendLog(text);
}

// The economics of a record as the database simulation left them, before any allocation
// adjusted them. The adjustment always starts from these, so that running the allocation again
// (every Results click and document load runs it) gives the same figures as running it once.
// They are kept in a table of the allocation's own, with the figures the adjustment wrote: a
// record that still holds those figures is still adjusted, and its kept figures are its base;
// a record whose figures differ was written anew (by a calculation or an import), and what it
// holds now is its base.
constexpr char kBaseTable[] = "AllocationEconomics";

// The first key of the Projection records the last gain projection added, kept by the
// calculation for the allocations after it.
constexpr char kRunTable[] = "ProjectionRun";

// Fields of a row taken by position as the row is read. A field the statement lacks, or a row
// that is not there, raises when the field is wanted, as reading it by name from the record set
// does. The positions are found once for all the rows of one statement.
template <int N>
class RowFields {
 public:
  struct Positions {
    int fieldCount = -1;  // of the record set they were found in
    int index[N];
  };

  RowFields(const db::RecordSet& record, const char* const (&names)[N], Positions& positions)
      : row_(!record.eof()) {
    if (positions.fieldCount != record.fieldCount()) {
      for (int f = 0; f < N; ++f) positions.index[f] = record.fieldIndex(names[f]);
      positions.fieldCount = record.fieldCount();
    }
    for (int f = 0; f < N; ++f) {
      index_[f] = positions.index[f];
      if (row_ && index_[f] >= 0) values_[f] = record.field(index_[f]);
    }
  }

  const rt::Variant& field(int f) const {
    if (index_[f] < 0) rt::Raise(db::kItemNotFound, db::kErrorSource, "Item not found in this collection.");
    if (!row_) rt::Raise(db::kItemNotFound, db::kErrorSource, "No current record.");
    return values_[f];
  }
  Nullable read(int f) const { return ValueOf(field(f)); }

 private:
  bool row_;
  int index_[N];
  rt::Variant values_[N];
};

// The fields of a record that the economics adjustment reads.
enum RecordField { kPFeedCost, kIntFeed, kTotalCost, kNetReturn, kFeedCostPerGain, kTotalCostPerGain, kBrkEven,
                   kStartBW, kEndBW, kPurchaseCost, kGrossSale, kDOF, kRecordFieldCount };
constexpr const char* kRecordFieldNames[kRecordFieldCount] = {
    "pFeedCost", "IntFeed", "TotalCost", "NetReturn", "FeedCostperGain", "TotalCostperGain",
    "BrkEven",   "StartBW", "EndBW",     "PurchaseCost", "grosssale", "DOF"};
using RecordFields = RowFields<kRecordFieldCount>;

// The fields of a kept row of the base table.
enum KeptField { kAdjustedIntFeed, kAdjustedTotalCost, kAdjustedNetReturn, kKeptIntFeed, kKeptTotalCost,
                 kKeptNetReturn, kKeptFeedCostPerGain, kKeptTotalCostPerGain, kKeptBrkEven, kKeptFieldCount };
constexpr const char* kKeptFieldNames[kKeptFieldCount] = {
    "AdjustedIntFeed", "AdjustedTotalCost", "AdjustedNetReturn", "IntFeed", "TotalCost",
    "NetReturn",       "FeedCostperGain",   "TotalCostperGain",  "BrkEven"};
using KeptFields = RowFields<kKeptFieldCount>;
static_assert(kBrkEven - kIntFeed == 5 && kKeptBrkEven - kKeptIntFeed == 5, "economics fields run in one order");

// The base table's rows, read once when the allocation starts rather than looked up for every
// record: a record the allocation has not kept figures for yet is looked up in what was read,
// one it has kept figures for in this run (a record listed twice) in the table itself.
class KeptEconomics {
 public:
  explicit KeptEconomics(db::Database& database) {
    try {
      db::RecordSet rows = database.openRecordSet(std::string("SELECT * FROM ") + kBaseTable + " ORDER BY rowid");
      const int table = rows.fieldIndex("TableName"), key = rows.fieldIndex("RecordKey");
      if (table < 0 || key < 0) return;
      for (; !rows.eof(); rows.moveNext()) {
        const rt::Variant name = rows.field(table), number = rows.field(key);
        // A lookup binds a text and a number: other values match none.
        if (!name.isText() || !number.isNumber()) continue;
        rows_.emplace(Key{name.toText(), number.toDouble()}, KeptFields(rows, kKeptFieldNames, positions_));
      }
      read_ = true;
    } catch (const rt::Error&) {
      rows_.clear();  // a table this read cannot take: every record is looked up
    }
  }

  // The kept row of the record, as looking it up in the table now finds it; none when there is
  // no row.
  std::optional<KeptFields> find(db::Database& database, const std::string& table, double key) {
    if (read_ && !written_.count(Key{table, key})) {
      const auto it = rows_.find(Key{table, key});
      if (it == rows_.end()) return std::nullopt;
      return it->second;
    }
    db::RecordSet kept = database.openRecordSet(
        std::string("SELECT * FROM ") + kBaseTable + " WHERE TableName = ? AND RecordKey = ?", db::Params{table, key});
    if (kept.eof()) return std::nullopt;
    return KeptFields(kept, kKeptFieldNames, positions_);
  }

  void written(const std::string& table, double key) { written_.insert(Key{table, key}); }

 private:
  using Key = std::pair<std::string, double>;
  bool read_ = false;
  KeptFields::Positions positions_;
  std::map<Key, KeptFields> rows_;
  std::set<Key> written_;
};

struct Economics {
  Nullable intFeed, totalCost, netReturn, feedCostPerGain, totalCostPerGain;
  rt::Variant brkEven;
};

// The economics fields of a record or of its kept base: both field lists hold them in this
// order, from intFeed on.
template <class Fields>
Economics ReadEconomics(const Fields& fields, int intFeed) {
  Economics economics;
  economics.intFeed = fields.read(intFeed);
  economics.totalCost = fields.read(intFeed + 1);
  economics.netReturn = fields.read(intFeed + 2);
  economics.feedCostPerGain = fields.read(intFeed + 3);
  economics.totalCostPerGain = fields.read(intFeed + 4);
  economics.brkEven = fields.field(intFeed + 5);
  return economics;
}

void MakeBaseTable(db::Database& database) {
  database.execute(std::string("CREATE TABLE IF NOT EXISTS ") + kBaseTable +
                   " (TableName TEXT NOT NULL, RecordKey INTEGER NOT NULL, IntFeed DOUBLE, TotalCost DOUBLE,"
                   " NetReturn DOUBLE, FeedCostperGain DOUBLE, TotalCostperGain DOUBLE, BrkEven INTEGER,"
                   " AdjustedIntFeed DOUBLE, AdjustedTotalCost DOUBLE, AdjustedNetReturn DOUBLE,"
                   " PRIMARY KEY (TableName, RecordKey))");
  // Records that are gone take their kept figures with them.
  database.execute(std::string("DELETE FROM ") + kBaseTable +
                   " WHERE (TableName = 'Projection' AND RecordKey NOT IN (SELECT ProjectionRecord FROM Projection))"
                   " OR (TableName = 'Period' AND RecordKey NOT IN (SELECT PeriodRecord FROM Period))");
}

bool SameEconomics(const Economics& a, const Economics& b) {
  return a.intFeed == b.intFeed && a.totalCost == b.totalCost && a.netReturn == b.netReturn &&
         a.feedCostPerGain == b.feedCostPerGain && a.totalCostPerGain == b.totalCostPerGain &&
         a.brkEven == b.brkEven;
}

// The record's base economics: the kept ones while the record holds what the adjustment wrote,
// else its present ones.
Economics BaseEconomics(const std::optional<KeptFields>& kept, const Economics& present) {
  if (!kept) return present;
  if (kept->read(kAdjustedIntFeed) != present.intFeed || kept->read(kAdjustedTotalCost) != present.totalCost ||
      kept->read(kAdjustedNetReturn) != present.netReturn)
    return present;
  return ReadEconomics(*kept, kKeptIntFeed);
}

// One record the allocation writes that its table passed over (a rule of the file's own) or that
// is gone: an error, not a figure silently left as it was.
void RequireOneRecord(int64_t changed, const std::string& table, double key) {
  if (changed != 1)
    rt::Raise(db::kEngineError, db::kErrorSource,
              "The record " + rt::Str(key) + " of " + table + " was not written: the table passed it over or no longer "
              "holds it");
}

void KeepBaseEconomics(db::Database& database, const std::string& table, double key, const Economics& base,
                       double intFeed, const Nullable& totalCost, double netReturn) {
  // The record's row is changed where it is: the database layer refuses a statement that deletes
  // a row it replaces on conflict.
  const int64_t changed = database.executeOnRecord(std::string("INSERT INTO ") + kBaseTable +
                       " (TableName, RecordKey, IntFeed, TotalCost, NetReturn, FeedCostperGain, TotalCostperGain,"
                       " BrkEven, AdjustedIntFeed, AdjustedTotalCost, AdjustedNetReturn)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET IntFeed = excluded.IntFeed,"
                       " TotalCost = excluded.TotalCost, NetReturn = excluded.NetReturn,"
                       " FeedCostperGain = excluded.FeedCostperGain, TotalCostperGain = excluded.TotalCostperGain,"
                       " BrkEven = excluded.BrkEven, AdjustedIntFeed = excluded.AdjustedIntFeed,"
                       " AdjustedTotalCost = excluded.AdjustedTotalCost,"
                       " AdjustedNetReturn = excluded.AdjustedNetReturn",
                   db::Params{table, key, ToField(base.intFeed), ToField(base.totalCost), ToField(base.netReturn),
                              ToField(base.feedCostPerGain), ToField(base.totalCostPerGain), base.brkEven, intFeed,
                              ToField(totalCost), netReturn});
  RequireOneRecord(changed, kBaseTable, key);
}

// Whether a record takes part in its pen's share.
enum class Share { Taken, None };

// Writes the four allocation fields of one record and, when asked, corrects its economics for
// the difference between the allocated and the predicted feed cost. `table` and `keyField`
// are the program's own names. `share` and `costShare` are the record's shares of the pen's
// predicted intake and cost; `given` what it was allocated, the intake in the pen's unit, which
// is written in the record's own unit (`recordMetric`). A record that takes no share (an earlier
// period of an animal whose last one covers its stay) says so with shares of 0 and no
// allocated amounts, and keeps the economics its calculation wrote. `fields`: the record's
// fields when they were read already.
void WriteAllocation(db::Database& database, const std::string& table, const std::string& keyField, double key,
                     bool recordMetric, Share taken, double share, double costShare, const RecordFed& given,
                     const PenTotals& pen, const AllocationOptions& options, RecordFields::Positions& positions,
                     KeptEconomics* kept, const RecordFields* fields = nullptr) {
  std::vector<std::pair<std::string, rt::Variant>> sets;
  const double cFeedCost = RoundHalfEven(given.fedCost, 2);
  // The feed cost the economics are corrected to: the allocated cost, and the predicted cost of
  // the record's days whose feed was left unshared.
  const double feedCost = cFeedCost + given.unsharedPredictedCost;
  if (taken == Share::Taken) {
    sets.emplace_back("pPercentDMI", RoundHalfEven(share, 5));
    sets.emplace_back("cTotalDMI", RoundHalfEven(InUnit(given.fed, pen.metric, recordMetric, pen), 2));
    sets.emplace_back("pPercentFeedCost", RoundHalfEven(costShare, 5));
    sets.emplace_back("cFeedCost", cFeedCost);
  } else {
    sets.emplace_back("pPercentDMI", 0.0);
    sets.emplace_back("cTotalDMI", rt::Variant());
    sets.emplace_back("pPercentFeedCost", 0.0);
    sets.emplace_back("cFeedCost", rt::Variant());
  }

  if (options.adjustEconomics && (taken == Share::None || !pen.fedRecords)) {
    // No allocated cost to correct the economics for: nothing fed is recorded for the pen, or the
    // record takes no share. They stay as the calculation wrote them, and figures an earlier
    // allocation adjusted go back to those.
    std::optional<RecordFields> read;
    if (!fields) {
      db::RecordSet record =
          database.openRecordSet("SELECT * FROM " + table + " WHERE " + keyField + " = ?", db::Params{key});
      fields = &read.emplace(record, kRecordFieldNames, positions);
    }
    const Economics present = ReadEconomics(*fields, kIntFeed);
    const std::optional<KeptFields> keptRow = kept->find(database, table, key);
    const Economics base = BaseEconomics(keptRow, present);
    if (keptRow && !SameEconomics(base, present)) {
      const Nullable endBW = BreakEvenWeight(fields->read(kEndBW), recordMetric, pen);
      const Nullable startBW = BreakEvenWeight(fields->read(kStartBW), recordMetric, pen);
      const Nullable purchaseCost = fields->read(kPurchaseCost), grossSale = fields->read(kGrossSale);
      Nullable purchaseBrkEven;
      if (grossSale && base.totalCost && purchaseCost)
        purchaseBrkEven = Quotient(Nullable((*grossSale - (*base.totalCost - *purchaseCost)) * 100), startBW);
      sets.emplace_back("IntFeed", ToField(base.intFeed));
      sets.emplace_back("TotalCost", ToField(base.totalCost));
      sets.emplace_back("NetReturn", ToField(base.netReturn));
      sets.emplace_back("FeedCostperGain", ToField(base.feedCostPerGain));
      sets.emplace_back("TotalCostperGain", ToField(base.totalCostPerGain));
      sets.emplace_back("BrkEven", base.brkEven);
      sets.emplace_back("SaleBrkEven",
                        ToField(Quotient(base.totalCost ? Nullable(*base.totalCost * 100) : std::nullopt, endBW)));
      sets.emplace_back("PurchaseBrkEven", ToField(purchaseBrkEven));
    }
    // The record holds its own base again.
    if (keptRow)
      RequireOneRecord(database.executeOnRecord(std::string("DELETE FROM ") + kBaseTable +
                                                    " WHERE TableName = ? AND RecordKey = ?",
                                                db::Params{table, key}),
                       kBaseTable, key);
    kept->written(table, key);
  } else if (options.adjustEconomics) {
    std::optional<RecordFields> read;
    if (!fields) {
      db::RecordSet record =
          database.openRecordSet("SELECT * FROM " + table + " WHERE " + keyField + " = ?", db::Params{key});
      fields = &read.emplace(record, kRecordFieldNames, positions);
    }
    const RecordFields& f = *fields;
    const Nullable pFeedCost = f.read(kPFeedCost);
    const Economics present = ReadEconomics(f, kIntFeed);
    const Nullable startBW = f.read(kStartBW);
    const Nullable endBW = f.read(kEndBW);
    const Nullable purchaseCost = f.read(kPurchaseCost);
    const Nullable grossSale = f.read(kGrossSale);
    const Nullable dof = f.read(kDOF);
    const Economics base = BaseEconomics(kept->find(database, table, key), present);

    const double days = rt::CLng(Required(dof, "DOF"));

    const double dF = feedCost - Required(pFeedCost, "pFeedCost");
    const double interest = feedCost * days * (options.feedInterestRate / 100) / 730;
    const double dI = interest - Required(base.intFeed, "IntFeed");
    Nullable newTotal;
    if (base.totalCost) newTotal = *base.totalCost + (dF + dI);
    const double oldReturn = Required(base.netReturn, "NetReturn");
    const double newReturn = oldReturn - (dF + dI);
    // The gain in the record's own unit: the costs per gain are per kg or per lb of it.
    Nullable gain;
    if (endBW && startBW) gain = *endBW - *startBW;
    const bool gainPasses = gain && (options.gainProjection ? *gain != 0 : *gain > 0);
    Nullable perGain = base.feedCostPerGain, totalPerGain = base.totalCostPerGain;
    if (gainPasses) {
      perGain = (*pFeedCost + dF + dI) / *gain;
      totalPerGain = newTotal && purchaseCost ? Nullable((*newTotal - *purchaseCost) / *gain) : std::nullopt;
    }
    rt::Variant newBrkEven = base.brkEven;
    if ((newReturn > 0 && oldReturn < 0) || (newReturn < 0 && oldReturn > 0)) newBrkEven = 99999;
    // The break-evens keep the basis the calculation gave them: per 100 kg of the weights.
    const Nullable saleBrkEven = Quotient(newTotal ? Nullable(*newTotal * 100) : std::nullopt,
                                          BreakEvenWeight(endBW, recordMetric, pen));
    Nullable purchaseBrkEven;
    if (grossSale && newTotal && purchaseCost)
      purchaseBrkEven = Quotient(Nullable((*grossSale - (*newTotal - *purchaseCost)) * 100),
                                 BreakEvenWeight(startBW, recordMetric, pen));

    sets.emplace_back("IntFeed", interest);
    sets.emplace_back("TotalCost", ToField(newTotal));
    sets.emplace_back("NetReturn", newReturn);
    sets.emplace_back("FeedCostperGain", ToField(perGain));
    sets.emplace_back("TotalCostperGain", ToField(totalPerGain));
    sets.emplace_back("BrkEven", newBrkEven);
    sets.emplace_back("SaleBrkEven", ToField(saleBrkEven));
    sets.emplace_back("PurchaseBrkEven", ToField(purchaseBrkEven));
    KeepBaseEconomics(database, table, key, base, interest, newTotal, newReturn);
    kept->written(table, key);
  }

  std::string sql = "UPDATE " + table + " SET ";
  db::Params params;
  for (size_t i = 0; i < sets.size(); ++i) {
    sql += (i ? ", " : "") + sets[i].first + " = ?";
    params.add(sets[i].second);
  }
  sql += " WHERE " + keyField + " = ?";
  params.add(key);
  RequireOneRecord(database.executeOnRecord(sql, params), table, key);
}

void AddSums(PenTotals& pen, const std::vector<PenRecord>& records) {
  for (const PenRecord& r : records) {
    if (!r.predictedDMI) continue;
    pen.predictedDMI += *r.predictedDMI;
    pen.predictedCost += Required(r.predictedCost, "pFeedCost");
  }
}

// The pen's predicted and fed totals, and its lines of the log (`mark`: <P> or <R>).
void SumPen(db::Database& database, int32_t penID, bool metric, const std::vector<PenRecord>& records,
            const char* mark, const AllocationHooks& hooks, PenTotals& pen) {
  pen.unit = metric ? " kg" : kPoundUnit;
  AddSums(pen, records);
  // The pen's fed cost is in dollars whatever the units of its diets; its fed feed is added diet
  // by diet, each in its own unit.
  double mixedFed = 0;
  pen.fedRecords = GetTotalDMIInThisPen(penID, database, mixedFed, pen.fedCost);
  if (pen.fedRecords) pen.fed = InUnit(FedKilograms(database, penID, pen), true, pen.metric, pen);
  hooks.appendLog(std::string(mark) + " Pen #         : " + rt::Str(penID) + kCrLf);
  LogLines(hooks, pen.fed, pen.predictedDMI, pen.unit);
  if (!pen.fedRecords)
    hooks.appendLog("    Pen " + std::to_string(penID) +
                    " has no record of feed fed: nothing is allocated to it and its economics stay as calculated." +
                    kCrLf + kCrLf);
}

double ShareOf(const Nullable& value, double sum) { return value && sum > 0 ? *value / sum : 0; }

// The animals of a pen, each with its arrival and its last weighing, which bound its stay.
struct PenAnimal {
  double record = 0;
  std::string id;
  Nullable start, lastWeighing;
};

std::vector<PenAnimal> PenAnimals(db::Database& database, int32_t penID) {
  std::vector<PenAnimal> animals;
  for (db::RecordSet rs = database.openRecordSet(
           "SELECT AnimalRecord, AnimalID, iDate, (SELECT Max(PerDate) FROM Period WHERE Period.AnimalRecord = "
           "Animal.AnimalRecord) FROM Animal WHERE PenID = ? ORDER BY AnimalRecord",
           {penID});
       !rs.eof(); rs.moveNext()) {
    auto number = [&](int field) {
      return rs.field(field).isNumber() ? Nullable(rs.field(field).toDouble()) : Nullable();
    };
    animals.push_back({rs.field(0).toDouble(), rs.field(1).toText(), number(2), number(3)});
  }
  return animals;
}

// A day the calendar holds (the years 100 to 9999): one that is not cannot place a stay.
bool OnCalendar(double serial) { return rt::DateTime(serial).inProgramYears(); }

// Animals named in a line: the first few, then how many more.
std::string AnimalList(const std::vector<std::string>& ids) {
  constexpr size_t kMostNamed = 5;
  std::string list;
  for (size_t i = 0; i < ids.size() && i < kMostNamed; ++i) list += (i ? ", " : "") + ids[i];
  if (ids.size() > kMostNamed) list += " and " + std::to_string(ids.size() - kMostNamed) + " more";
  return list;
}

// The pen's fed feed and cost divided among its sharing records (those that take their
// animal's share, with their predicted intake in the pen's unit), each ration among the
// records that stayed in the pen on its days (RationShares). A period stays from its animal's
// arrival for its days on feed, to its weighing. A projection, which runs past the weighings to
// an end point, stays from the arrival to the animal's last weighing and through every ration
// begun before it; a ration begun after it is another group's. An animal not weighed after its
// arrival stays to the end of the pen's last ration. An animal of the pen without a sharing
// record (passed over by the calculation) was in the pen the same way; in feed requirement, so
// was an animal from the end of its sharing record to a later weighing. Feed that goes to no
// record is logged and told, naming the pen, its days and the amount. A pen whose rations or
// animals carry no dates is shared as a whole by the predicted totals, or, when an animal of it
// was passed over, not shared at all.
std::vector<RecordFed> SharePenFeed(db::Database& database, int32_t penID, const std::vector<PenRecord>& sharing,
                                    bool projection, const AllocationHooks& hooks, const PenTotals& pen) {
  std::vector<RecordFed> given(sharing.size());
  if (!pen.fedRecords) return given;
  const std::vector<PenAnimal> animals = PenAnimals(database, penID);
  std::map<double, size_t> recordOf;  // an animal's sharing record
  for (size_t i = 0; i < sharing.size(); ++i) recordOf.emplace(sharing[i].animalRecord, i);

  bool dated = pen.rationsDated;
  std::vector<std::string> passedOver;
  for (const PenAnimal& animal : animals) {
    if (!animal.start || !OnCalendar(*animal.start) || (animal.lastWeighing && !OnCalendar(*animal.lastWeighing)))
      dated = false;
    if (!recordOf.count(animal.record)) passedOver.push_back(animal.id);
  }
  for (const RationFed& ration : pen.rations)
    if (!OnCalendar(ration.start) || !OnCalendar(ration.start + ration.days)) dated = false;
  std::map<double, const PenAnimal*> animalOf;
  for (const PenAnimal& animal : animals) animalOf.emplace(animal.record, &animal);
  for (const PenRecord& r : sharing) {
    const auto animal = animalOf.find(r.animalRecord);
    if (animal == animalOf.end()) {
      dated = false;
    } else if (!projection) {
      const Nullable& start = animal->second->start;
      if (!(r.days && *r.days > 0) || !start || !OnCalendar(*start + *r.days)) dated = false;
    }
  }

  const std::string unit = pen.metric ? " kg" : " lb";
  auto tell = [&](const std::string& line) {
    hooks.appendLog("    " + line + kCrLf);
    if (hooks.tell) hooks.tell(line);
  };
  if (!dated) {
    if (passedOver.empty()) {
      for (size_t i = 0; i < sharing.size(); ++i) {
        given[i].fed = ShareOf(sharing[i].predictedDMI, pen.predictedDMI) * pen.fed;
        given[i].fedCost = ShareOf(sharing[i].predictedCost, pen.predictedCost) * pen.fedCost;
      }
      return given;
    }
    for (size_t i = 0; i < sharing.size(); ++i) given[i].unsharedPredictedCost = sharing[i].predictedCost.value_or(0);
    if (pen.fed == 0 && pen.fedCost == 0) return given;
    tell("Pen " + std::to_string(penID) + ": its " + rt::Format(pen.fed, "0.00") + unit + " of feed fed ($" +
         rt::Format(pen.fedCost, "0.00") +
         ") went to no animal: animals the calculation passed over were in the pen (" + AnimalList(passedOver) +
         "), and the dates of its rations and animals do not show on which days.");
    hooks.appendLog(kCrLf);
    return given;
  }

  double penEnd = -1e308;
  for (const RationFed& ration : pen.rations) penEnd = std::max(penEnd, ration.start + ration.days);
  auto stayEnd = [&](const PenAnimal& animal) {
    if (!animal.lastWeighing || !(*animal.lastWeighing > *animal.start)) return penEnd;
    const double weighed = *animal.lastWeighing;
    if (!projection) return weighed;
    // A projection's animal was fed each ration begun before it was weighed out to the ration's
    // end: the pen's feed is recorded ration by ration.
    double end = weighed;
    for (const RationFed& ration : pen.rations)
      if (ration.start < weighed) end = std::max(end, ration.start + ration.days);
    return end;
  };
  std::vector<StayingRecord> stays;
  for (const PenRecord& r : sharing) {
    const PenAnimal& animal = *animalOf.at(r.animalRecord);
    const double from = *animal.start;
    stays.push_back({from, projection ? stayEnd(animal) : from + *r.days, r.predictedDMI.value_or(0),
                     r.predictedCost.value_or(0)});
  }
  std::vector<PassedOverStay> away;
  for (const PenAnimal& animal : animals) {
    const auto own = recordOf.find(animal.record);
    if (own == recordOf.end())
      away.push_back({*animal.start, stayEnd(animal), animal.id});
    else if (!projection && animal.lastWeighing && *animal.lastWeighing > stays[own->second].to)
      away.push_back({stays[own->second].to, *animal.lastWeighing, animal.id});
  }
  const RationSplit split = SplitRations(pen.rations, stays, away);
  for (size_t i = 0; i < sharing.size(); ++i) given[i] = split.records[i];
  bool told = false;
  for (const UnsharedFeed& feed : split.unshared) {
    if (feed.fed == 0 && feed.fedCost == 0) continue;
    told = true;
    const std::string what = "Pen " + std::to_string(penID) + ": the " + rt::Format(feed.fed, "0.00") + unit +
                             " fed from " + rt::DateText(feed.from) + " to " + rt::DateText(feed.to - 1) + " ($" +
                             rt::Format(feed.fedCost, "0.00") + ") went to no animal: ";
    tell(what + (feed.passedOver.empty()
                     ? std::string("no animal's calculated stay covers those days.")
                     : "animals the calculation passed over were in the pen on those days (" +
                           AnimalList(feed.passedOver) + ")."));
  }
  if (told) hooks.appendLog(kCrLf);
  return given;
}

// A pen none of whose animals has a record to share its feed (the calculation passed them all
// over, or none of their weighings follows a diet): what it was fed goes to no animal, and is told.
void TellPenNotShared(db::Database& database, int32_t penID, const AllocationOptions& options,
                      const AllocationHooks& hooks) {
  PenTotals pen;
  SetPenUnit(pen, true, options);
  double mixedFed = 0, fedCost = 0, kg = 0;
  if (!GetTotalDMIInThisPen(penID, database, mixedFed, fedCost)) return;
  try {
    kg = FedKilograms(database, penID, pen);
  } catch (const rt::Error&) {
    // Feed that cannot be added up is refused where it is to be allocated; here none is.
    return;
  }
  if (kg == 0 && fedCost == 0) return;
  const std::string line = "Pen " + std::to_string(penID) + ": its " + rt::Format(kg, "0.00") + " kg of feed fed ($" +
                           rt::Format(fedCost, "0.00") +
                           ") went to no animal: none of its animals has a record of the last calculation to take it.";
  hooks.appendLog("    " + line + kCrLf + kCrLf);
  if (hooks.tell) hooks.tell(line);
}

// Gain projection: the projection rows of every pen's animals, read once for the run. Reading
// them pen by pen makes the engine index the whole Projection table for each pen. The rows
// come in the order the pen's own query gave them: by animal, and the projections of an animal
// in the order of that index (all of the projection's other fields in table order, then the
// record number).
class ProjectionRows {
 public:
  struct Row {
    rt::Variant key, predictedDMI, predictedCost, metric, animal;
  };

  explicit ProjectionRows(db::Database& database) {
    db::RecordSet rows = database.openRecordSet(
        "SELECT * FROM (Projection INNER JOIN Animal ON Animal.AnimalRecord = Projection.AnimalRecord) "
        "INNER JOIN Pen ON Animal.PenID = Pen.PenID ORDER BY Animal.PenID, Animal.AnimalRecord, " +
        ProjectionOrder(database) + "Projection.ProjectionRecord");
    if (rows.eof()) return;
    const int pen = rows.fieldIndex("Animal.PenID");
    key_ = rows.fieldIndex("ProjectionRecord");
    predictedDMI_ = rows.fieldIndex("pTotalDMI");
    predictedCost_ = rows.fieldIndex("pFeedCost");
    metric_ = rows.fieldIndex("Projection.Metric");
    const int animal = rows.fieldIndex("Animal.AnimalRecord");
    auto at = [&rows](int index) { return index < 0 ? rt::Variant() : rows.field(index); };
    for (; !rows.eof(); rows.moveNext()) {
      const rt::Variant penID = at(pen);
      // A pen is asked for by its number: a pen field that holds none matches no pen.
      if (!penID.isNumber()) continue;
      pens_[penID.toDouble()].push_back({at(key_), at(predictedDMI_), at(predictedCost_), at(metric_), at(animal)});
    }
  }

  // The pen's rows; none when the pen has no projection.
  const std::vector<Row>& ofPen(int32_t penID) const {
    static const std::vector<Row> none;
    const auto it = pens_.find(penID);
    return it == pens_.end() ? none : it->second;
  }

  // The value of a row's field, which the table must have.
  const rt::Variant& metric(const Row& row) const { return Present(metric_, row.metric); }
  const rt::Variant& key(const Row& row) const { return Present(key_, row.key); }
  const rt::Variant& predictedDMI(const Row& row) const { return Present(predictedDMI_, row.predictedDMI); }
  const rt::Variant& predictedCost(const Row& row) const { return Present(predictedCost_, row.predictedCost); }

 private:
  // The Projection fields after the animal's in that order, by their positions among the
  // selected fields (Projection's come first): every field but AnimalRecord and the record
  // number when the record number is the table's row number, as in the template.
  static std::string ProjectionOrder(db::Database& database) {
    std::vector<std::pair<std::string, bool>> fields;  // name, whether it is the row number
    int keys = 0;
    for (db::RecordSet rs =
             database.openRecordSet("SELECT name, type, pk FROM pragma_table_info('Projection') ORDER BY cid");
         !rs.eof(); rs.moveNext()) {
      const bool key = rs.field(2).toDouble() > 0;
      keys += key ? 1 : 0;
      fields.emplace_back(rs.field(0).toText(), key && SameFieldName(rs.field(1).toText(), "INTEGER"));
    }
    std::string order;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (SameFieldName(fields[i].first, "AnimalRecord") || (fields[i].second && keys == 1)) continue;
      order += std::to_string(i + 1) + ", ";
    }
    return order;
  }

  static const rt::Variant& Present(int index, const rt::Variant& value) {
    if (index < 0) rt::Raise(db::kItemNotFound, db::kErrorSource, "Item not found in this collection.");
    return value;
  }

  std::map<double, std::vector<Row>> pens_;
  int key_ = -1, predictedDMI_ = -1, predictedCost_ = -1, metric_ = -1;
};

// What the pens of one allocation share.
struct AllocationRun {
  std::optional<ProjectionRows> projections;  // read with the first pen
  double firstOfRun = 0;                      // the first Projection record of the last calculation
  std::optional<db::Statement> markResult;    // marks a projection's row of ResultTemp
  std::set<int32_t> pensDone;
  bool feedFedComputed = false;
  RecordFields::Positions positions;
  std::optional<KeptEconomics> kept;  // read once the base table is there
};

bool ProjectionPen(db::Database& database, int32_t penID, AllocationRun& run, const AllocationOptions& options,
                   const AllocationHooks& hooks, PenTotals& pen) {
  // A pen listed twice finds its rows as its first allocation left them.
  const bool again = !run.pensDone.insert(penID).second;
  if (!run.projections || again) run.projections.emplace(database);
  const ProjectionRows& projections = *run.projections;
  const std::vector<ProjectionRows::Row>& rows = projections.ofPen(penID);
  // The records of the last calculation, each animal's in the order they were added: its last
  // one covers its feeding (the last period's projection, or its only one) and takes the
  // animal's share. Records kept from earlier calculations keep their figures.
  struct RunRecord {
    const ProjectionRows::Row* row;
    double key;
    int period;  // 1 for the animal's first record of the calculation
  };
  std::map<double, std::vector<RunRecord>> ofAnimal;
  for (const ProjectionRows::Row& row : rows) {
    const double key = projections.key(row).toDouble();
    if (key < run.firstOfRun) continue;
    ofAnimal[row.animal.isNumber() ? row.animal.toDouble() : -1].push_back({&row, key, 0});
  }
  if (ofAnimal.empty()) {
    TellPenNotShared(database, penID, options, hooks);
    return false;
  }
  std::vector<const RunRecord*> sharing, others;
  for (auto& [animal, records] : ofAnimal) {
    std::sort(records.begin(), records.end(), [](const RunRecord& a, const RunRecord& b) { return a.key < b.key; });
    for (size_t i = 0; i < records.size(); ++i) {
      records[i].period = static_cast<int>(i) + 1;
      (i + 1 == records.size() ? sharing : others).push_back(&records[i]);
    }
  }
  // In the order the pen's rows came.
  auto byRow = [](const RunRecord* a, const RunRecord* b) { return a->row < b->row; };
  std::sort(sharing.begin(), sharing.end(), byRow);
  std::sort(others.begin(), others.end(), byRow);
  const bool metric = IsTrue(projections.metric(*sharing.front()->row));
  SetPenUnit(pen, metric, options);
  std::vector<PenRecord> records;
  records.reserve(sharing.size());
  for (const RunRecord* record : sharing) {
    PenRecord r;
    r.key = record->key;
    r.animalRecord = record->row->animal.isNumber() ? record->row->animal.toDouble() : -1;
    r.metric = IsTrue(projections.metric(*record->row));
    // Every record that shares takes part in the sums: an empty prediction is an error.
    r.predictedDMI =
        InUnit(Required(ValueOf(projections.predictedDMI(*record->row)), "pTotalDMI"), r.metric, pen.metric, pen);
    r.predictedCost = Required(ValueOf(projections.predictedCost(*record->row)), "pFeedCost");
    records.push_back(r);
  }
  SumPen(database, penID, metric, records, "<P>", hooks, pen);
  const std::vector<RecordFed> given = SharePenFeed(database, penID, records, true, hooks, pen);
  for (size_t i = 0; i < records.size(); ++i) {
    const PenRecord& r = records[i];
    WriteAllocation(database, "Projection", "ProjectionRecord", r.key, r.metric, Share::Taken,
                    ShareOf(r.predictedDMI, pen.predictedDMI), ShareOf(r.predictedCost, pen.predictedCost), given[i],
                    pen, options, run.positions, run.kept ? &*run.kept : nullptr);
  }
  for (const RunRecord* record : others)
    WriteAllocation(database, "Projection", "ProjectionRecord", record->key, IsTrue(projections.metric(*record->row)),
                    Share::None, 0, 0, RecordFed(), pen, options, run.positions, run.kept ? &*run.kept : nullptr);
  // The result views count each animal once, by the record that takes its share.
  if (run.markResult) {
    for (const RunRecord* record : sharing) run.markResult->run(db::Params{record->period, 1, record->key});
    for (const RunRecord* record : others) run.markResult->run(db::Params{record->period, 0, record->key});
  }
  return true;
}

// Feed requirement: the animal periods of the pen.
bool PerformancePen(db::Database& database, int32_t penID, AllocationRun& run, const AllocationOptions& options,
                    const AllocationHooks& hooks, PenTotals& pen) {
  // The diets' fed totals follow from the feeds alone, which the allocation does not change:
  // computed before the first pen, they hold for every pen.
  if (options.computeFeedFed && !run.feedFedComputed) {
    run.feedFedComputed = true;
    // A database holds no TEMP between operations: one found here was left by an operation cut
    // short (or an earlier version) and would stand in for the table the next query makes.
    if (database.tableExists("TEMP")) database.execute("Drop Table TEMP");
    CheckANDExecuteDB(database, "UpdateFeedFedAndCost");
    CheckANDExecuteDB(database, "UpdateFeedFedCost");
    CheckANDExecuteDB(database, "UpdateFeedFed");
    database.execute("Drop Table TEMP");
  }
  std::vector<PenRecord> records;
  // The records' own rows, read once: to see that each period is there once, for its unit and
  // for its economics.
  struct PeriodRow {
    int found = 0;
    std::optional<RecordFields> fields;
  };
  std::vector<PeriodRow> periodRows;
  bool metric = false;
  {
    db::RecordSet rows =
        OpenStoredQuery(database, "SelectDistinctPenAnimalPeriodDiet", db::Params().set("PenRecordID", penID));
    if (rows.eof()) {
      TellPenNotShared(database, penID, options, hooks);
      return false;
    }
    static const char* const kNames[] = {"animal.metric", "PeriodRecord", "pTotalDMI", "pFeedCost",
                                         "Animal.AnimalRecord", "Animal.AnimalID"};
    RowFields<6>::Positions positions;
    RowFields<6> first(rows, kNames, positions);
    metric = IsTrue(first.field(0));
    SetPenUnit(pen, metric, options);
    for (; !rows.eof(); rows.moveNext()) {
      const RowFields<6> f(rows, kNames, positions);
      PenRecord r;
      r.key = rt::CLng(f.field(1).toDouble());
      r.predictedDMI = f.read(2);
      r.predictedCost = f.read(3);
      r.animalRecord = f.field(4).toDouble();
      r.animalID = f.field(5).toText();
      r.metric = IsTrue(f.field(0));
      records.push_back(r);
    }
  }
  periodRows.resize(records.size());
  int metricField = -1, dateField = -1, daysField = -1, periodFields = -1;
  for (size_t i = 0; i < records.size(); ++i) {
    PenRecord& r = records[i];
    PeriodRow& own = periodRows[i];
    db::RecordSet period = database.openRecordSet("SELECT * FROM PERIOD WHERE PeriodRecord = ?", db::Params{r.key});
    if (options.adjustEconomics) own.fields.emplace(period, kRecordFieldNames, run.positions);
    // The period's intake is in the period's own unit; the animal's stands for a period that
    // is not there.
    if (periodFields != period.fieldCount()) {
      periodFields = period.fieldCount();
      metricField = period.fieldIndex("Metric");
      dateField = period.fieldIndex("PerDate");
      daysField = period.fieldIndex("DOF");
    }
    if (!period.eof() && metricField >= 0) r.metric = PeriodIsMetric(period.field(metricField));
    auto number = [&](int field) {
      return !period.eof() && field >= 0 && period.field(field).isNumber() ? Nullable(period.field(field).toDouble())
                                                                             : Nullable();
    };
    r.date = number(dateField);
    r.days = number(daysField);
    for (; !period.eof() && own.found < 2; period.moveNext()) ++own.found;
    if (r.predictedDMI) r.predictedDMI = InUnit(*r.predictedDMI, r.metric, pen.metric, pen);
  }
  // Each animal shares once, by the period of its whole stay: its last weighing computed (of two
  // on that date, the later record), which runs from its arrival. Its earlier periods, each a
  // part of that stay, keep their own figures.
  std::map<double, size_t> stayOf;  // by animal
  for (size_t i = 0; i < records.size(); ++i) {
    const PenRecord& r = records[i];
    if (periodRows[i].found != 1 || !r.predictedDMI) continue;
    const auto [it, first] = stayOf.emplace(r.animalRecord, i);
    const PenRecord& best = records[it->second];
    const double date = r.date.value_or(-1e308), bestDate = best.date.value_or(-1e308);
    if (!first && (date > bestDate || (date == bestDate && r.key > best.key))) it->second = i;
  }
  std::vector<PenRecord> sharing;
  std::map<double, size_t> sharingOf;  // by record
  for (size_t i = 0; i < records.size(); ++i)
    if (stayOf.count(records[i].animalRecord) && stayOf.at(records[i].animalRecord) == i) {
      sharingOf.emplace(records[i].key, sharing.size());
      sharing.push_back(records[i]);
    }
  SumPen(database, penID, metric, sharing, "<R>", hooks, pen);
  const std::vector<RecordFed> given = SharePenFeed(database, penID, sharing, false, hooks, pen);

  bool warned = false;
  std::set<double> written;
  for (size_t i = 0; i < records.size(); ++i) {
    const PenRecord& r = records[i];
    if (periodRows[i].found == 1) {
      // A period the list names twice is read again for its second write.
      const bool again = !written.insert(r.key).second;
      const std::optional<RecordFields>& fields = periodRows[i].fields;
      const auto own = sharingOf.find(r.key);
      if (own == sharingOf.end()) {
        WriteAllocation(database, "Period", "PeriodRecord", r.key, r.metric, Share::None, 0, 0, RecordFed(), pen,
                        options, run.positions, run.kept ? &*run.kept : nullptr, fields && !again ? &*fields : nullptr);
        continue;
      }
      WriteAllocation(database, "Period", "PeriodRecord", r.key, r.metric, Share::Taken,
                      ShareOf(r.predictedDMI, pen.predictedDMI), ShareOf(r.predictedCost, pen.predictedCost),
                      given[own->second], pen, options, run.positions, run.kept ? &*run.kept : nullptr,
                      fields && !again ? &*fields : nullptr);
    } else if (!warned) {
      double id = 0;
      if (!rt::ParseNumber(r.animalID, id)) rt::Raise(rt::kTypeMismatch, kSource, "Type mismatch");
      ui::MsgBox(QString::fromStdString("Two or more overlaping periods were found for Animal Record#" +
                                        rt::Str(r.animalRecord) + " (ID# " + rt::Str(id) + ")"),
                 ui::Buttons::OKCancel);
      warned = true;
    }
  }
  return true;
}

// The first Projection record of the last calculation, as it marked it; 0 (every record) in a
// database no calculation of this version marked.
double FirstRecordOfRun(db::Database& database) {
  if (!database.tableExists(kRunTable)) return 0;
  db::RecordSet mark = database.openRecordSet(std::string("SELECT Max(FirstRecord) FROM ") + kRunTable);
  const rt::Variant first = mark.field(0);
  return first.isNumber() ? first.toDouble() : 0;
}

// ResultTemp, as the database's query made it, learns the window's unit, in which the result
// views show a group of animals of both units; in gain projection its rows learn which record
// of each animal is counted (Share) and which of the animal's projections each is (Period). A
// ResultTemp without those fields (a query of the user's own) is left as it is.
void PrepareResultTemp(db::Database& database, const AllocationOptions& options, AllocationRun& run) {
  if (options.gainProjection) run.firstOfRun = FirstRecordOfRun(database);
  if (!database.tableExists("ResultTemp")) return;
  bool windowUnit = false, share = false, period = false;
  for (const std::string& field : database.fieldNames("ResultTemp")) {
    windowUnit = windowUnit || SameFieldName(field, "WindowMetric");
    share = share || SameFieldName(field, "Share");
    period = period || SameFieldName(field, "Period");
  }
  if (windowUnit) database.execute("UPDATE ResultTemp SET WindowMetric = ?", {options.metricWindow ? 1 : 0});
  if (!options.gainProjection || !share || !period) return;
  database.execute("UPDATE ResultTemp SET Share = 0, Period = Null");
  // Marked row by row: found by its key.
  database.execute("CREATE INDEX ResultTempByRecord ON ResultTemp (RecordID)");
  run.markResult = database.prepare("UPDATE ResultTemp SET Period = ?, Share = ? WHERE RecordID = ?");
}

int Allocate(db::Database& database, const AllocationOptions& options, const AllocationHooks& hooks) {
  for (const std::string& table : database.tableNames()) {
    if (table != "ResultTemp") continue;
    database.execute("Drop Table ResultTemp");
    break;
  }
  // Without ResultTemp every result query of an earlier template can take the present text.
  const std::string notice = LeftQueriesNotice(database.path(), RefreshTemplateQueries(database));
  if (!notice.empty()) hooks.appendLog(notice);
  CheckANDExecuteDB(database, options.gainProjection ? "CreateProjectionResultTemp" : "CreatePerformanceResultTemp");
  AllocationRun run;
  PrepareResultTemp(database, options, run);

  std::vector<int32_t> pens;
  {
    db::RecordSet penList = OpenStoredQuery(database, "SelectPen");
    for (; !penList.eof(); penList.moveNext()) pens.push_back(rt::CLng(penList.field("PenID").toDouble()));
  }
  if (pens.empty()) return 0;
  if (options.adjustEconomics) MakeBaseTable(database);

  if (hooks.showProgress) hooks.showProgress();
  hooks.appendLog(std::string(kCrLf) + "Amount of feed <P>rojected and <R>equired ..." + kCrLf);
  // The run's totals by unit: the summary adds them in the unit of its last pen.
  double fedKg = 0, predictedKg = 0, fedLb = 0, predictedLb = 0;
  std::string lastUnit;
  if (options.adjustEconomics) run.kept.emplace(database);
  for (size_t k = 0; k < pens.size(); ++k) {
    StopIfCancelled(hooks.cancelPressed);
    if (hooks.setProgress) hooks.setProgress(static_cast<double>(k + 1) / static_cast<double>(pens.size()));
    PenTotals pen;
    // Each pen allocates whole or not at all: a failing pen takes back its own writes, and the
    // pens before it stay allocated.
    database.execute("SAVEPOINT AllocationPen");
    bool hadRows = false;
    try {
      try {
        hadRows = options.gainProjection ? ProjectionPen(database, pens[k], run, options, hooks, pen)
                                         : PerformancePen(database, pens[k], run, options, hooks, pen);
      } catch (const std::bad_alloc&) {
        RaiseNotEnoughMemory("The records of pen " + std::to_string(pens[k]));
      }
    } catch (const rt::Error&) {
      try {
        database.execute("ROLLBACK TO AllocationPen");
        database.execute("RELEASE AllocationPen");
      } catch (const rt::Error&) {
        // The engine ended the transaction itself; the caller ends it.
      }
      throw;
    }
    database.execute("RELEASE AllocationPen");
    if (!hadRows) continue;
    if (pen.unit == kPoundUnit) {
      fedLb += pen.fed;
      predictedLb += pen.predictedDMI;
    } else {
      fedKg += pen.fed;
      predictedKg += pen.predictedDMI;
    }
    lastUnit = pen.unit;
  }
  const double kgPerLb = options.kilogramsPerPound > 0 ? options.kilogramsPerPound : 0.4536;
  const bool inPounds = lastUnit == kPoundUnit;
  const double runFed = inPounds ? fedLb + fedKg / kgPerLb : fedKg + fedLb * kgPerLb;
  const double runPredicted = inPounds ? predictedLb + predictedKg / kgPerLb : predictedKg + predictedLb * kgPerLb;
  hooks.appendLog(std::string("Overal DMI Summary: ") + kCrLf);
  LogLines(hooks, runFed, runPredicted, lastUnit);
  return static_cast<int>(pens.size());
}

}  // namespace

std::string AllocationNotice(const std::vector<std::string>& told) {
  constexpr size_t kMostNamed = 20;
  const size_t named = std::min(told.size(), kMostNamed);
  return NoticeOfLines("Some of the feed fed went to no animal:\r\n",
                       std::vector<std::string>(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(named)),
                       told.size() - named, "the calculation log");
}

void MarkProjectionRun(db::Database& database) {
  database.execute(std::string("CREATE TABLE IF NOT EXISTS ") + kRunTable + " (FirstRecord INTEGER)");
  database.execute(std::string("DELETE FROM ") + kRunTable);
  // The database gives every record it adds a key above those it gave before.
  database.execute(std::string("INSERT INTO ") + kRunTable +
                   " (FirstRecord) SELECT Nz(Max(ProjectionRecord), 0) + 1 FROM Projection");
}

int AllocateFeed(const std::string& databasePath, const AllocationOptions& options, const AllocationHooks& hooks) {
  try {
    db::Database database = db::Database::Open(databasePath, db::Database::Mode::Write);
    // A pen number held by two pens would share the pen's feed among its copies.
    CheckKeysNameOneRow(database);
    // One transaction, so that the stored figures change together. A failure in a pen keeps
    // the pens allocated before it, as a rerun starts again from the calculation's economics.
    db::Transaction transaction(database, db::Transaction::Unwind::RollBack, "the allocated feed and costs");
    int pens = 0;
    try {
      try {
        pens = Allocate(database, options, hooks);
      } catch (const std::bad_alloc&) {
        RaiseNotEnoughMemory("The pens and records the allocation reads");
      }
    } catch (const rt::Error& e) {
      // A cancelled allocation is taken back whole: the transaction rolls back as it ends.
      if (db::IsCancelled(e)) throw;
      // So is one whose failure made the engine end the transaction, and the user is told so.
      if (transaction.ended()) rt::Raise(e.number(), e.source(), AllocationEndedText(e));
      transaction.commitAfter(e);
    }
    transaction.commit();
    return pens;
  } catch (rt::Error& e) {
    // The box that reports it says where it came from.
    if (e.source().empty()) e.setSource(kSource);
    throw;
  }
}

}  // namespace ruvx
