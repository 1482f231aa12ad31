// A database run given a simulation record of its own reads everything from that record: the
// program-wide one, empty or holding another run, changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

std::string ProjectionFigures(const DatabaseRunHarness& h) {
  std::string figures;
  for (db::RecordSet rs = h.open().openRecordSet(
           "SELECT AnimalRecord, EndBW, TotalCost, CarcassDisc, YGDisc, grosssale, NetReturn FROM Projection "
           "ORDER BY ProjectionRecord");
       !rs.eof(); rs.moveNext())
    for (int i = 0; i < rs.fieldCount(); ++i) figures += rs.field(i).toText() + ";";
  return figures;
}

TEST(DatabaseRunContext, ARunGivenItsOwnRecordReadsNothingFromTheProgramWideOne) {
  DatabaseRunHarness onGlobal;
  ASSERT_TRUE(onGlobal.Run());
  const std::string expected = ProjectionFigures(onGlobal);
  ASSERT_FALSE(expected.empty());

  DatabaseRunHarness own;
  SimulationContext = SimulationRecord();  // nothing in it, no daily series
  SimulationRecord record;
  DatabaseSimulation run(own.in, own.window, record, own.model.Bind());
  EXPECT_TRUE(run.Run()) << run.RunLog;
  EXPECT_EQ(own.prompts.messages(), onGlobal.prompts.messages());
  EXPECT_EQ(ProjectionFigures(own), expected);
  EXPECT_EQ(SimulationContext.DailyCW.size(), 0u);
}

}  // namespace
}  // namespace ruvx
