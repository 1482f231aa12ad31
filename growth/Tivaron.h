// The growth-model class Tivaron.
#pragma once

#include <string>

#include "growth/Growth.h"

namespace growth {

class Tivaron : public rt::Object {
 public:
  // @members:EnvironmentalParameters

  // @members:TivaronModel

  // @members:TivaronModel_OLD
 private:
  // @private
};

}  // namespace growth
