#pragma once

// Small analyses of points in memory that the tests of the preview and of the window's chart
// points share.

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/analysis.h"

namespace junction::testing {

// The analysis of these points of an 11.9 permittivity, 0.785 mm^2 diode, profile of 3 points.
inline analysis::Analysis diode(std::vector<double> voltage, std::vector<double> capacitance) {
    analysis::AnalysisSettings settings;
    settings.sample = {11.9, 0.785e-6};
    settings.profileWindow = 3;
    return analysis::analyzePoints(std::move(voltage), std::move(capacitance), settings);
}

// A uniform diode from -5 V to 0 V (N 1e16 cm^-3, V_bi 0.7 V), every 0.25 V, with a
// capacitance that is no number and one that is negative.
inline analysis::Analysis uniformDiode() {
    std::vector<double> v, c;
    for (int i = 0; i <= 20; ++i) {
        v.push_back(-5 + 0.25 * i);
        c.push_back(0.785e-6 * std::sqrt(1.602176634e-19 * 8.8541878128e-12 * 11.9 * 1e22 /
                                         (2 * (0.7 - 0.025852 - v.back()))));
    }
    c[3] = std::numeric_limits<double>::quiet_NaN();
    c[7] = -1e-12;
    return diode(v, c);
}

}  // namespace junction::testing
