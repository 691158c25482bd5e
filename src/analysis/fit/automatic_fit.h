#pragma once

#include "analysis/fit/measured_curve.h"
#include "analysis/fit/mott_schottky.h"
#include "analysis/fit/sample.h"

namespace junction::analysis {

struct FitSettings {
    Sample sample;
    double temperature_K = 300;
    Device device = Device::Schottky;
    double tolerance = 0.10;  // of the straightness test
};

// The fit over the range an automatic fit takes. Candidates are all usable points, the pieces
// between the bends of 1/C^2 and runs of whole chunks; a candidate qualifies when the test
// shows it straight, it lies on the reverse side of its intercept and it is not saturated (see
// saturation.h). All points when they qualify, else the widest qualifying run, else
// (NoStraightRun) the usable points on the reverse side of the intercept of their own line.
// The range's note names the rule that decided. Needs at least three usable points and two
// voltages.
MottSchottkyFit automaticFit(const MeasuredCurve& curve, const FitSettings& settings);

}  // namespace junction::analysis
