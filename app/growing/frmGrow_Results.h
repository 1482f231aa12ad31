// What the result builders read of a growing/finishing window.
#pragma once

#include "app/results/ResultInputs.h"

namespace ruvx {

class frmGrow;

// The window's inputs as the grid and the reports read them, its own units included.
ResultInputs ResultInputsOf(const frmGrow& window);

}  // namespace ruvx
