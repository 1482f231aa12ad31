#include "app/simulation/database/QueryRows.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/growing/TestDatabase.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/ErrorOf.h"

namespace ruvx {
namespace {

// Rows with a field name two tables share, read whole or only in the fields named.
TEST(QueryRows, NamedFieldsAreReadAndOthersAreAFault) {
  TestDatabase base;
  db::Database d = base.open();
  d.execute("INSERT INTO Pen (PenRecord, PenID) VALUES (1, 7)");
  d.execute("INSERT INTO Animal (AnimalRecord, AnimalID, PenID, Metric, Sex) VALUES (3, 'A-3', 7, 0, 'H')");
  const std::string sql =
      "SELECT Animal.AnimalID, Animal.Metric, Pen.*, Animal.Sex FROM Animal INNER JOIN Pen ON Pen.PenID = Animal.PenID";

  const QueryRows all = QueryRows::Read(d.openRecordSet(sql));
  ASSERT_EQ(all.count(), 1);
  EXPECT_EQ(all.value(0, "animalid").toText(), "A-3");
  EXPECT_EQ(all.value(0, "ANIMAL.METRIC").toDouble(), 0);
  EXPECT_EQ(all.value(0, "Animal.Sex").toText(), "H");  // a table in front of a name no other field has
  EXPECT_EQ(all.value(0, "PenRecord").toDouble(), 1);
  EXPECT_EQ(rt::ErrorOf([&] { all.value(0, "Weight"); }), db::kItemNotFound);
  EXPECT_EQ(rt::ErrorOf([&] { all.value(1, "Sex"); }), kNoCurrentRecord);

  const std::vector<std::string> fields = {"animal.metric", "Sex", "Missing"};
  std::shared_ptr<const QueryRows::Layout> layout;
  for (int reading = 0; reading < 2; ++reading) {
    const QueryRows some = QueryRows::Read(d.openRecordSet(sql), &layout, &fields);
    EXPECT_EQ(some.value(0, "Animal.Metric").toDouble(), 0);
    EXPECT_EQ(some.value(0, "sex").toText(), "H");
    EXPECT_EQ(rt::ErrorOf([&] { some.value(0, "AnimalID"); }), kFieldNotRead);
    EXPECT_EQ(rt::ErrorOf([&] { some.value(0, "Missing"); }), db::kItemNotFound);
  }
}

// A query of a database someone handed over whose rows never end: the reading stops at its bound
// of memory, well before the bound of rows, and says which query it was.
TEST(QueryRows, RowsBeyondTheirMemoryAreRefused) {
  TestDatabase base;
  db::Database d = base.open();
  std::string columns;
  for (int i = 0; i < 200; ++i) columns += (i ? ", x AS c" : "x AS c") + std::to_string(i);
  d.storeQuery("SelectPenAnimal",
               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT " + columns + " FROM c");
  try {
    QueryRows::Read(d.openQuery("SelectPenAnimal"));
    ADD_FAILURE() << "read to its end";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), db::kTooLarge);
    EXPECT_EQ(e.description(),
              "The query SelectPenAnimal gives more than 256 MB of values, more than any feedlot has");
  }
}

// The calendar's first and last days as the program's dates name them; any time of a day
// of the calendar is in it, and no moment beyond.
TEST(QueryRows, TheCalendarRunsFromTheYear100ToTheYear9999) {
  EXPECT_EQ(rt::DateTime::FromParts(100, 1, 1).serial(), rt::DateTime::kFirstSerial);
  EXPECT_EQ(rt::DateTime::FromParts(9999, 12, 31).serial(), (rt::DateTime::kEndSerial - 1));
  const std::pair<double, bool> cases[] = {
      {rt::DateTime::kFirstSerial, true},
      {rt::DateTime::kFirstSerial - 1e-9, false},
      {rt::DateTime::kFirstSerial + 0.5, true},
      {45292, true},
      {rt::DateTime::kEndSerial - 0.001, true},
      {rt::DateTime::kEndSerial, false},
      {1e300, false},
      {-1e300, false},
      {std::numeric_limits<double>::infinity(), false},
      {-std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto& [serial, inCalendar] : cases) EXPECT_EQ(IsCalendarDate(serial), inCalendar) << serial;
}

}  // namespace
}  // namespace ruvx
