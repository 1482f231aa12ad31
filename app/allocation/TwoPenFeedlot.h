// For tests: a feedlot of two pens whose records the allocation divides the fed feed among.
//   pen 12: four animals predicting 1200, 1500, 1800 and 2100 kg and 180, 240, 270 and 330 $,
//           fed 7000 kg for 1100 $;
//   pen 14: two animals predicting 900 and 1100 kg and 150 and 170 $, fed 2400 kg for 330 $.
// The records are Projection rows (gain projection) or one Period row per animal (feed
// requirement), with the economics a calculation leaves.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

struct FeedlotAnimal {
  int pen;
  int owner;
  const char* sex;
  double predictedDMI, predictedCost, netReturn;
  double allocatedDMI, allocatedCost;  // what the allocation gives them
};

inline constexpr FeedlotAnimal kFeedlotAnimals[] = {
    {12, 1, "S", 1200, 180, 10, 1272.73, 194.12},   // the net return turns negative
    {12, 1, "H", 1500, 240, 50, 1590.91, 258.82},
    {12, 2, "S", 1800, 270, -20, 1909.09, 291.18},
    {12, 2, "H", 2100, 330, 100, 2227.27, 355.88},
    {14, 1, "S", 900, 150, 3, 1080, 154.69},         // the net return turns negative
    {14, 2, "H", 1100, 170, -3, 1320, 175.31},
};

struct FeedlotPen {
  int penID;
  double fed, fedCost;
};
inline constexpr FeedlotPen kFeedlotPens[] = {{12, 7000, 1100}, {14, 2400, 330}};

// The fields the allocation writes.
inline constexpr const char* kAllocatedFields[] = {
    "pPercentDMI", "cTotalDMI",        "pPercentFeedCost", "cFeedCost",   "IntFeed",     "TotalCost",
    "NetReturn",   "FeedCostperGain", "TotalCostperGain", "BrkEven",     "SaleBrkEven", "PurchaseBrkEven"};

inline const char* RecordTable(bool projection) { return projection ? "Projection" : "Period"; }
inline const char* RecordKey(bool projection) { return projection ? "ProjectionRecord" : "PeriodRecord"; }

inline void FillFeedlot(db::Database& d, bool projection) {
  for (const FeedlotPen& pen : kFeedlotPens) {
    d.execute("INSERT INTO Pen (PenID) VALUES (?)", {pen.penID});
    d.execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost) "
              "VALUES ((SELECT PenRecord FROM Pen WHERE PenID = ?), 40000, ?, ?)",
              {pen.penID, pen.fed, pen.fedCost});
  }
  int record = 0;
  for (const FeedlotAnimal& a : kFeedlotAnimals) {
    ++record;
    d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric) VALUES (?, ?, ?, ?, 1)",
              {std::to_string(100 + record), a.pen, a.owner, a.sex});
    const double totalCost = 900 + a.predictedCost;
    db::Params values;
    values.set("AnimalRecord", record).set("Metric", 1).set("pTotalDMI", a.predictedDMI);
    values.set("pFeedCost", a.predictedCost).set("DOF", 150).set("IntFeed", a.predictedCost / 100);
    values.set("TotalCost", totalCost).set("NetReturn", a.netReturn).set("StartBW", 300).set("EndBW", 480);
    values.set("PurchaseCost", 750).set("grosssale", totalCost + a.netReturn);
    values.set("FeedCostperGain", a.predictedCost / 180).set("TotalCostperGain", (totalCost - 750) / 180);
    values.set("BrkEven", 120);
    std::string fields, names;
    for (const auto& [name, value] : values.named()) {
      fields += (fields.empty() ? "" : ", ") + name;
      names += (names.empty() ? ":" : ", :") + name;
    }
    if (projection) {
      values.set("PenID", a.pen).set("OwnerRecord", a.owner).set("Sex", std::string(a.sex));
      d.execute("INSERT INTO Projection (" + fields + ", PenID, OwnerRecord, Sex) VALUES (" + names +
                    ", :PenID, :OwnerRecord, :Sex)",
                values);
    } else {
      values.set("PerDate", 40100);
      d.execute("INSERT INTO Period (" + fields + ", PerDate) VALUES (" + names + ", :PerDate)", values);
    }
  }
}

// The figures the allocation writes, of every record in key order: equal snapshots mean
// equal stored figures.
inline std::vector<rt::Variant> AllocatedFigures(db::Database& d, bool projection) {
  std::string fields;
  for (const char* f : kAllocatedFields) fields += std::string(fields.empty() ? "" : ", ") + f;
  std::vector<rt::Variant> figures;
  for (db::RecordSet rs = d.openRecordSet("SELECT " + fields + " FROM " + RecordTable(projection) + " ORDER BY " +
                                          RecordKey(projection));
       !rs.eof(); rs.moveNext())
    for (int i = 0; i < rs.fieldCount(); ++i) figures.push_back(rs.field(i));
  return figures;
}

}  // namespace ruvx
