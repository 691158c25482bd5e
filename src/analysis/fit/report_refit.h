#pragma once

#include "analysis/analysis.h"

namespace junction::analysis {

// Fits every group of the report again with other settings of the fit (a fit range dragged
// with the mouse), keeping the curves: the report is then what analyzeTable gives for the same
// table with these settings, warnings included. Returns false, leaving the report as it was,
// when that cannot be had so (a group without an analysis, one that cannot be fitted with these
// settings, another open correction, or D from the impedance columns, whose warning
// depends on the range): the table must be analysed again.
bool refitReport(AnalysisReport& report, const AnalysisSettings& settings);

}  // namespace junction::analysis
