// The growth-model class Oltjen.
#pragma once

#include <cstdint>
#include <string>

#include "growth/Growth.h"

namespace growth {

class Oltjen : public rt::Object {
 public:
  // Simulates one animal day by day through the feeding periods of GrowthMatrix (rows 1 to
  // its first upper bound: days, DMI, ME, NEm, NEg, implant flag). Each day writes
  // OutputMatrix row d (d, BW, EBW, S, DNA, fat %, QG), appends one text line to ResultText
  // and overwrites BW with the day's body weight. A failure replaces ResultText with the
  // error's number and description and then reaches the caller as the failure of the call.
  void OltjenModel(double& BW, float Cond, float FS, int16_t Sex, double I7,
                   const rt::DoubleArray& GrowthMatrix, rt::DoubleArray& OutputMatrix,
                   std::string& ResultText, bool EmptyFat, double iEBF);

  // The USDA quality-grade text of the score QG; a QG of 0 is first replaced by the score
  // of the carcass fat CFat (%), 0.249 x CFat + 2.66, held in single precision.
  std::string USDAGrade(float& QG, float CFat);

  // @members
 private:
  // @private
};

}  // namespace growth
