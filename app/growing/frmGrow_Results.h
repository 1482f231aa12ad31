// What the result builders read of a growing/finishing window.
#pragma once

#include "app/results/ResultInputs.h"

class QCheckBox;

namespace ruvx {

class frmGrow;

// The window's inputs as the grid and the reports read them, its own units included.
ResultInputs ResultInputsOf(const frmGrow& window);

// A check box's value as the program reads it: 0 clear, 1 ticked, 2 greyed.
int CheckValue(const QCheckBox* box);

}  // namespace ruvx
