// Oltjen.USDAGrade: the USDA quality grade named by a quality-grade score. The score is the one
// the Oltjen model reports, 0.249 x carcass fat % + 2.66, and is worked out here when the caller
// passes none.
#include <array>

#include "growth/Oltjen.h"

namespace growth {

namespace {
struct GradeBand {
  float below;  // the band holds scores from the previous bound up to, not including, this one
  const char* text;
};

constexpr std::array<GradeBand, 10> kGrades{{
    {6.5F, "Standard or Less"},
    {7.5F, "Good -"},
    {8.5F, "Good"},
    {9.5F, "Good +"},
    {10.5F, "Choice -"},
    {11.5F, "Choice"},
    {12.5F, "Choice +"},
    {13.5F, "Prime -"},
    {14.5F, "Prime"},
    {15.5F, "Prime +"},
}};
}  // namespace

std::string Oltjen::USDAGrade(float& QG, float CFat) {
  // Nothing here raises: an infinite score from an extreme CFat simply falls through the table.
  if (QG == 0.0F) QG = static_cast<float>(0.249 * static_cast<double>(CFat) + 2.66);
  for (const GradeBand& band : kGrades)
    if (QG < band.below) return band.text;
  return "#QG Error#";  // 15.5 or more, or not a number
}

}  // namespace growth
