#pragma once

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/fit/fit_preview.h"

namespace junction::analysis {

// The results while a fit range is being dragged: the report's lines on what was read and the
// settings, then for each group the range and what the preview's sums say of it. The lines of
// the full fit (spread, R^2, depths) come back when the range stays.
// `previews` holds one preview per group of the report.
std::string previewText(const AnalysisReport& report, const std::vector<FitPreview>& previews);

}  // namespace junction::analysis
