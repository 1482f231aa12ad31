#include "app/simulation/database/QueryRows.h"

#include <gtest/gtest.h>

#include "app/growing/TestDatabase.h"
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

}  // namespace
}  // namespace ruvx
