// The growth-model class Oltjen.
#pragma once

#include <string>

#include "growth/Growth.h"

namespace growth {

class Oltjen : public rt::Object {
 public:
  // @members
 private:
  // @private
};

}  // namespace growth
