/*
 * Cuts a voltage column into passes in one scan, then checks them against the whole range and
 * against their predecessors. One failed check discards everything, so a caller gets either an
 * empty result or at least two passes that cover the rows without gaps or overlaps.
 */
#include "analysis/reading/sweep_passes.h"

#include <algorithm>

namespace junction::analysis {

namespace {

constexpr std::size_t kFewestVoltages = 3;

struct Pass {
    RowRange rows;
    double lowest = 0;
    double highest = 0;
    std::size_t voltages = 1;  // rows that are not a hold of the row before
};

}  // namespace

std::vector<RowRange> repeatedSweeps(std::span<const double> voltage) {
    if (voltage.empty())
        return {};
    std::vector<Pass> passes;
    Pass pass{{0, 1}, voltage[0], voltage[0], 1};
    for (std::size_t i = 1; i < voltage.size(); ++i) {
        const double v = voltage[i];
        if (v != voltage[i - 1]) {
            // For 0, 1, 2, 0, 1, 2 the second 0 lies in [0, 2], so the first pass is rows [0, 3)
            // and the next starts at row 3.
            if (v >= pass.lowest && v <= pass.highest) {
                // Unsorted rows end a pass at almost every row: given up at the first short one.
                if (pass.voltages < kFewestVoltages)
                    return {};
                passes.push_back(pass);
                // Starts with no voltage and an empty range, because the shared lines below count
                // this row.
                pass = Pass{{i, i}, v, v, 0};
            }
            pass.lowest = std::min(pass.lowest, v);
            pass.highest = std::max(pass.highest, v);
            ++pass.voltages;
        }
        pass.rows.end = i + 1;
    }
    passes.push_back(pass);
    if (passes.size() < 2)
        return {};
    const auto [lowest, highest] = std::minmax_element(voltage.begin(), voltage.end());
    const double range = *highest - *lowest;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        const Pass& p = passes[k];
        const double span = p.highest - p.lowest;
        // Written as a negated >= so that a NaN in the comparison also gives up.
        if (p.voltages < kFewestVoltages || !(2 * span >= range))
            return {};
        if (k == 0)
            continue;
        const Pass& before = passes[k - 1];
        const double shared =
            std::min(p.highest, before.highest) - std::max(p.lowest, before.lowest);
        if (!(2 * shared >= std::min(span, before.highest - before.lowest)))
            return {};
    }
    std::vector<RowRange> rows;
    rows.reserve(passes.size());
    for (const Pass& p : passes)
        rows.push_back(p.rows);
    return rows;
}

}  // namespace junction::analysis
