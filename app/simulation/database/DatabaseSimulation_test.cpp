// The database run from the Calculate click to the allocation, on the small feedlot with the
// stand-in growth model: options, environment, preparation, the walk, the error question, the
// end of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

using ui::Answer;

TEST(DatabaseRun, WholeFeedingGivesOneProjectionPerAnimalThatReachesItsEndPoint) {
  DatabaseRunHarness h;
  ASSERT_TRUE(h.Run());
  // N-2's relative intake is its Other, 0.95 read as 9.5 %: it never reaches low Choice. N-3 has
  // no adjusted final weight and is passed over with one notice.
  auto db = h.open();
  std::vector<std::pair<long, long>> records;
  for (auto rs = db.openRecordSet("SELECT AnimalRecord, DOF FROM Projection ORDER BY ProjectionRecord"); !rs.eof();
       rs.moveNext())
    records.emplace_back(static_cast<long>(rs.field(0).toDouble()), static_cast<long>(rs.field(1).toDouble()));
  // Days to low Choice at 1.2 kg/d from 0.96 of the initial weight (English animals in kg).
  const std::vector<std::pair<long, long>> expected = {{1, 219}, {4, 219}, {5, 200}, {6, 180}};
  EXPECT_EQ(records, expected);
  EXPECT_EQ(h.model.Calls.size(), 5u);
  ASSERT_EQ(h.prompts.messages().size(), 1u);
  EXPECT_EQ(h.prompts.messages()[0],
            "A null cAFSBW was found. All animals having null cAFSBW will be ignored.\r\n\r\n"
            "You may change the method of calculating AFSBW in the Simulation Setting/Options.");
  EXPECT_EQ(h.allocations, 1);
  EXPECT_EQ(h.needsCleared, 1);
  EXPECT_TRUE(h.shownLogs.empty());
  EXPECT_EQ(h.progressTexts, (std::vector<std::string>{"Pen: 10", "Pen: 20"}));
}

}  // namespace
}  // namespace ruvx
