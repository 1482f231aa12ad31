// The growth-model class Oltjen.
#pragma once

#include <string>

#include "growth/Growth.h"

namespace growth {

class Oltjen : public rt::Object {
 public:
  // The USDA quality-grade text of the score QG; a QG of 0 is first replaced by the score
  // of the carcass fat CFat (%), 0.249 x CFat + 2.66, held in single precision.
  std::string USDAGrade(float& QG, float CFat);
  // @members
 private:
  // @private
};

}  // namespace growth
