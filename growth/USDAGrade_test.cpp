/*
 * Checks the mapping from score to grade text through both ways in: a score passed by the caller,
 * and a score of 0, which is replaced by one worked out from carcass fat. The score is an in-out
 * argument, so the tests check its value after the call as well as the returned text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "growth/Oltjen.h"

namespace {

TEST(USDAGrade, ScoreGivesTheGradeOfItsBand) {
  struct Case {
    float qg;
    const char* grade;
  };
  // A bound belongs to the band above it, as the comparison is strict: 6.49 is still Standard or
  // Less, 6.5 already Good -.
  const Case cases[] = {
      {-3.0F, "Standard or Less"}, {6.49F, "Standard or Less"}, {6.5F, "Good -"},
      {7.5F, "Good"},              {8.5F, "Good +"},            {9.5F, "Choice -"},
      {10.5F, "Choice"},           {11.5F, "Choice +"},         {12.5F, "Prime -"},
      {13.5F, "Prime"},            {14.5F, "Prime +"},          {15.49F, "Prime +"},
      {15.5F, "#QG Error#"},       {100.0F, "#QG Error#"},
  };
  growth::Oltjen oltjen;
  for (const Case& c : cases) {
    float qg = c.qg;
    EXPECT_EQ(oltjen.USDAGrade(qg, 50.0F), c.grade) << "QG " << c.qg;
    EXPECT_EQ(qg, c.qg) << "a given score is left alone and CFat ignored";
  }
}

TEST(USDAGrade, ZeroScoreIsComputedFromCarcassFat) {
  struct Case {
    float cfat;
    float qg;
    const char* grade;
  };
  // For 28 % fat, 0.249 x 28 + 2.66 = 9.632, between 9.5 and 10.5.
  const Case cases[] = {
      {28.0F, 9.632F, "Choice -"},
      {0.0F, 2.66F, "Standard or Less"},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), "#QG Error#"},
      {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
       "Standard or Less"},
  };
  growth::Oltjen oltjen;
  for (const Case& c : cases) {
    // Must restart at 0 for each case, since the call writes the computed score back.
    float qg = 0.0F;
    EXPECT_EQ(oltjen.USDAGrade(qg, c.cfat), c.grade) << "CFat " << c.cfat;
    EXPECT_EQ(qg, c.qg) << "CFat " << c.cfat;
  }
}

TEST(USDAGrade, NotANumberIsAnError) {
  growth::Oltjen oltjen;
  float qg = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(oltjen.USDAGrade(qg, 0.0F), "#QG Error#");
  // NaN does not equal 0, so without this reset CFat would be ignored again.
  qg = 0.0F;
  EXPECT_EQ(oltjen.USDAGrade(qg, std::numeric_limits<float>::quiet_NaN()), "#QG Error#");
  EXPECT_TRUE(std::isnan(qg));
}

}  // namespace
