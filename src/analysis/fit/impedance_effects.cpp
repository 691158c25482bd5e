/*
 * Brings an LCR meter's impedance columns into the analysis in two steps. applyCapacitanceModel
 * works on the whole table and, when a model is asked for, replaces the capacitances held there.
 * Its result is indexed by table row and goes to noteImpedance, which needs a finished fit: it
 * records the measuring frequency of one curve and may add a warning about the dissipation over
 * the fitted voltages.
 */
#include "analysis/fit/impedance_effects.h"

#include <cmath>
#include <optional>

#include "analysis/data_error.h"
#include "analysis/reading/data_row.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

ModelApplied applyCapacitanceModel(MeasuredTable& table, const AnalysisSettings& settings,
                                   std::size_t line) {
    ModelApplied applied;
    const ImpedanceColumns& columns = table.impedance;
    applied.frequency_Hz = columns.frequency_Hz;
    if (columns.empty()) {
        // Without a header that says what was measured, C is taken as the parallel model's, as
        // a meter gives it by default; the series model cannot be had from it.
        if (settings.model == CapacitanceModel::Series) {
            throw DataError(line,
                            "--model series: no header line names the columns that give it (Cs, "
                            "or Cp with D, or G or Rs with the frequency)");
        }
        return applied;
    }
    const CapacitanceModel model = settings.model.value_or(CapacitanceModel::Parallel);
    ModelCapacitance computed = modelCapacitance(columns.rows(), model, settings.frequency_Hz);
    // D is kept even when no model was asked for. In that case the table stays as read and a
    // problem with the model does not stop the run, which is why the return below comes before the
    // check of the problem.
    applied.dissipation = std::move(computed.dissipation);
    if (!settings.model)
        return applied;
    if (!computed.problem.empty()) {
        throw DataError(
            line, "--model " + std::string(capacitanceModelName(model)) + ": " + computed.problem);
    }
    // Copied rather than moved, because the label below still reads it.
    applied.source = computed.source;
    const std::string label = "the " + std::string(capacitanceModelName(model)) + " capacitance (" +
                              computed.source + ")";
    table.capacitance_F = std::move(computed.capacitance_F);
    // The old entries describe the capacitances just replaced. The loop adds the new ones in
    // ascending row order, which the binary search in curveFromRows relies on.
    table.unphysical.clear();
    for (std::size_t r = 0; r < table.capacitance_F.size(); ++r) {
        const double c = table.capacitance_F[r];
        if (auto problem = capacitanceProblem(c, c, roundTripText(c), label))
            table.unphysical.push_back({r, lineOfRow(table.rowLines, r), std::move(*problem)});
    }
    return applied;
}

// rows and voltage_V run in parallel, and analysis.fit must be filled before the call, since its
// voltage limits are read here.
void noteImpedance(Analysis& analysis, std::span<const double> voltage_V,
                   std::span<const std::size_t> rows, const ModelApplied& model,
                   const AnalysisSettings& settings) {
    if (!model.frequency_Hz.empty()) {
        std::optional<double> one;
        bool several = false;
        for (const std::size_t r : rows) {
            const double f = model.frequency_Hz[r];
            if (!std::isfinite(f))
                continue;
            // Comparing with the previous finite value is enough: 1000, 2000, 1000 differs at the
            // second row, and the flag then stays set. Rows without a finite frequency are passed
            // over.
            several = several || (one && *one != f);
            one = f;
        }
        if (one && !several) {
            analysis.frequency_Hz = one;
            analysis.frequencySource = "the file's frequency column";
        }
    }
    // The given frequency is a fallback; it does not override one value found in the column.
    if (!analysis.frequency_Hz && settings.frequency_Hz) {
        analysis.frequency_Hz = settings.frequency_Hz;
        analysis.frequencySource = "given";
    }
    if (model.dissipation.empty())
        return;
    std::vector<double> dissipation;
    dissipation.reserve(rows.size());
    for (const std::size_t r : rows)
        dissipation.push_back(model.dissipation[r]);
    const MottSchottkyFit& fit = analysis.fit;
    std::optional<std::string> warning =
        dissipationWarning(voltage_V, dissipation, fit.voltageMin_V, fit.voltageMax_V);
    if (!warning)
        return;
    // Across the frequencies of the whole table (--group-by Freq), D tells which resistance.
    if (const auto trend = dissipationTrend(model.frequency_Hz, model.dissipation))
        *warning += "; " + *trend;
    analysis.warnings.push_back(std::move(*warning));
}

}  // namespace junction::analysis
