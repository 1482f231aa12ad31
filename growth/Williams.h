// The growth-model class Williams.
#pragma once

#include <string>

#include "growth/Growth.h"

namespace growth {

class Williams : public rt::Object {
 public:
  // @members
 private:
  // @private
};

}  // namespace growth
