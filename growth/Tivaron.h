// The growth-model class Tivaron.
#pragma once

#include <string>

#include "growth/Growth.h"

namespace growth {

class Tivaron : public rt::Object {
 public:
  // @members:EnvironmentalParameters

  // The daily growth model of one animal or group of like animals, from the shrunk body weight
  // in DataOutArray(1, 0) over days 0 to InVar(0). Every argument is owned and sized by the
  // caller (layout in growth/TivaronModel.h) and never resized; results are written in place
  // and warnings appended to MSG, one a line. A run-time error ends the call; OutVar and
  // DataOutArray are written only after every day has been simulated.
  void TivaronModel(const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray,
                    const rt::Array<bool>& blnSettings, rt::DoubleArray& OutVar,
                    rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                    std::string& MSG);
  // @members:TivaronModel

  // @members:TivaronModel_OLD
 private:
  // @private
};

}  // namespace growth
