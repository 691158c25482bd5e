#pragma once

#include "analysis/measured_curve.h"
#include "analysis/mott_schottky.h"
#include "analysis/sample.h"

namespace junction::analysis {

struct FitSettings {
    Sample sample;
    double temperature_K = 300;
    Device device = Device::Schottky;
    double tolerance = 0.05;  // of the straightness test
};

// The fit over the range an automatic fit takes: all usable points when they are straight,
// else the widest straight run found, else (NoStraightRun) the usable points on the reverse
// side of the intercept of their own line. Needs at least three usable points and two
// voltages.
MottSchottkyFit automaticFit(const MeasuredCurve& curve, const FitSettings& settings);

}  // namespace junction::analysis
