// What the result builders read of a growing/finishing window, and the two steps that close its
// summary report (the profit analysis after the main section, the quick summary after the
// report), which the part of the program writing them sets.
#pragma once

#include <functional>

#include "app/results/ResultInputs.h"
#include "app/results/SummaryReport.h"

class QCheckBox;

namespace ruvx {

class frmGrow;

// The window's inputs as the grid and the reports read them, MetricUnits included.
ResultInputs ResultInputsOf(const frmGrow& window);

// A check box's value as the program reads it: 0 clear, 1 ticked, 2 greyed.
int CheckValue(const QCheckBox* box);

struct SummaryReportSteps {
  std::function<void(frmGrow&, const SummaryColumns&)> AfterMainSection;  // profit analysis
  std::function<void(frmGrow&, const SummaryColumns&)> AfterReport;       // quick summary
};
SummaryReportSteps& SummaryReportClosingSteps();

}  // namespace ruvx
