/*
 * Turns a measured table of voltages and capacitances into fits, doping profiles, depletion
 * results and warnings. analyzeText reads a text and hands it to analyzeTable, which applies the
 * capacitance model and runs analyzeCurve on the whole table or on each group; analyzePoints does
 * the same for bare numbers. analyzeCurve subtracts the open before anything else, because the
 * fit, the depletion step and the profile all read the corrected curve. refit works on that kept
 * curve. Faults travel as DataError with a line, and a group's fault ends the analysis only when
 * no group succeeds.
 */
#include "analysis/analysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <optional>
#include <string>

#include "analysis/cancelled.h"
#include "analysis/data_error.h"
#include "analysis/fit/automatic_fit.h"
#include "analysis/fit/fit_range.h"
#include "analysis/fit/impedance_effects.h"
#include "analysis/fit/open_correction.h"
#include "analysis/reading/data_row.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/printable_text.h"
#include "analysis/report/report_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

std::string pointsText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

std::string rangeText(double minimum_V, double maximum_V) {
    return roundTripText(minimum_V) + " V to " + roundTripText(maximum_V) + " V";
}

// A value for reading: three significant digits.
std::string threeDigits(double value) {
    // to_chars writes no terminating zero, so the string's end comes from result.ptr. Three digits
    // stay far below 32 characters: "-1.23e-308" takes 10.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
    return std::string(buffer, result.ptr);
}

// From this many points the profile's derivatives are computed on a thread of their own.
constexpr std::size_t kPointsForSlopesBeside = 100000;

[[noreturn]] void fail(std::size_t line, const std::string& problem) {
    throw DataError(line, problem);
}

// A fault of the chosen columns as a whole, where the columns a header offers may help.
[[noreturn]] void failInColumns(std::size_t line, const std::string& problem,
                                const ErrorContext& context) {
    throw DataError(line, problem + context.columnHint);
}

// The first unphysical point with a voltage in [minimum, maximum], if any.
const UnphysicalPoint* unphysicalWithin(const MeasuredCurve& curve, double minimum_V,
                                        double maximum_V) {
    // point.index counts all points of the curve, not just the usable ones. Both bounds belong to
    // the range, and the pointer returned points into curve, so it lasts only as long as the curve
    // does.
    for (const UnphysicalPoint& point : curve.unphysical) {
        const double v = curve.voltage_V[point.index];
        if (v >= minimum_V && v <= maximum_V)
            return &point;
    }
    return nullptr;
}

// Too few usable points: the fault is the unphysical point that left them too few, if any.
// Over all the data (no fit range given), unusable capacitances may be another column.
[[noreturn]] void tooFew(const MeasuredCurve& curve, std::size_t usable, const std::string& where,
                         double minimum_V, double maximum_V, const ErrorContext& context) {
    // Blames the line of the unphysical point, which the user can look up, and not the line in
    // context, which stands for the data as a whole.
    if (const UnphysicalPoint* point = unphysicalWithin(curve, minimum_V, maximum_V)) {
        const std::string problem = point->problem + "; only " + std::to_string(usable) +
                                    " usable " + (usable == 1 ? "point is" : "points are") +
                                    " left" + where + ", a fit needs at least 3";
        if (where.empty())
            failInColumns(point->line, problem, context);
        fail(point->line, problem);
    }
    if (where.empty())
        fail(context.line, "only " + pointsText(usable) + " of data; a fit needs at least 3");
    fail(context.line, "only " + pointsText(usable) + where + "; a fit needs at least 3");
}

// The straightness setting is a percentage and the fit takes a fraction: 2 becomes 0.02.
FitSettings fitSettingsOf(const AnalysisSettings& settings) {
    return {settings.sample, settings.temperature_K, settings.device,
            settings.straightnessPercent / 100};
}

// The fit over the given range, or over the range chosen from the data.
MottSchottkyFit fitOverRange(const MeasuredCurve& curve, const AnalysisSettings& settings,
                             const ErrorContext& context) {
    // v holds the usable points only, while lowest and highest come from all points. tooFew can
    // then also find an unphysical point that lies outside the usable voltages. An empty curve has
    // no front or back, hence the zeros.
    const std::span<const double> v = curve.usableVoltage();
    const double lowest = curve.size() ? curve.voltage_V.front() : 0;
    const double highest = curve.size() ? curve.voltage_V.back() : 0;
    if (v.size() < 3)
        tooFew(curve, v.size(), "", lowest, highest, context);
    // The voltages are sorted, so equal ends mean that all of them are equal. Without this test
    // the fit would have no spread in voltage to take a slope from.
    if (v.front() == v.back()) {
        if (!context.voltageLabel.empty()) {
            failInColumns(
                context.line,
                context.voltageLabel + " holds " + roundTripText(v.front()) + " in every row",
                context);
        }
        fail(context.line, "all " + pointsText(v.size()) + " are at one voltage, " +
                               roundTripText(v.front()) + " V");
    }
    const FitSettings fitSettings = fitSettingsOf(settings);
    if (!settings.fitRange)
        return automaticFit(curve, fitSettings);

    const VoltageRange& given = *settings.fitRange;
    // The range is half-open and counts usable points, the same numbering as v.
    const FitRange range = givenFitRange(curve, given.minimum_V, given.maximum_V);
    const std::string where = " in the fit range " + rangeText(given.minimum_V, given.maximum_V);
    // Must come before the next test: an empty range has no v[range.end - 1] to look at.
    if (range.size() < 3)
        tooFew(curve, range.size(), where, given.minimum_V, given.maximum_V, context);
    if (v[range.first] == v[range.end - 1]) {
        fail(context.line, "all " + pointsText(range.size()) + where + " are at one voltage");
    }
    return fitMottSchottky(curve, range, fitSettings.sample, fitSettings.temperature_K,
                           fitSettings.device, fitSettings.tolerance);
}

// The one way to a fit for both analyzeCurve and refit, so neither goes on with a flat line.
MottSchottkyFit fitCurve(const MeasuredCurve& curve, const AnalysisSettings& settings,
                         const ErrorContext& context) {
    MottSchottkyFit fit = fitOverRange(curve, settings, context);
    if (fit.line.slope == 0) {
        fail(context.line,
             "1/C^2 does not change with voltage in the fit range: no depletion layer to analyse");
    }
    return fit;
}

std::vector<std::string> fitWarnings(const MottSchottkyFit& fit) {
    // Any other choice of range gives no warning from here.
    if (fit.range.choice != FitRangeChoice::NoStraightRun)
        return {};
    std::string text = "fit range: no straight run";
    if (!fit.range.note.empty())
        text += " (" + fit.range.note + ")";
    text += "; fitted over " + rangeText(fit.voltageMin_V, fit.voltageMax_V);
    return {text + ": choose --fit-range"};
}

// Points far off the scatter of the others, in the fit range or among all points.
std::vector<std::string> standingOutWarnings(const MottSchottkyFit& fit) {
    // The fit's own points come first, then those of the range search that are not among them yet.
    // With 3 from the fit and 4 from the search, 2 of them shared, 5 remain: three are listed and
    // the last warning says that 2 more stand out.
    constexpr std::size_t kListed = 3;
    std::vector<StandingOutPoint> points = fit.standingOut;
    for (const StandingOutPoint& point : fit.range.standingOut) {
        // The usable index identifies a point, so a point found by both searches is reported once,
        // with the figures of the fit.
        if (std::none_of(points.begin(), points.end(),
                         [&](const StandingOutPoint& p) { return p.usable == point.usable; }))
            points.push_back(point);
    }
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < points.size() && i < kListed; ++i) {
        const StandingOutPoint& point = points[i];
        // range.end is one past the last point of the fit, so a point at that index is outside.
        const bool inRange = point.usable >= fit.range.first && point.usable < fit.range.end;
        std::string text =
            "line " + std::to_string(point.line) + ": C = " + threeDigits(point.capacitance_F) +
            " F at " + roundTripText(point.voltage_V) + " V stands out from the curve (" +
            (std::isfinite(point.scatterRatio)
                 ? threeDigits(point.scatterRatio) + " times the scatter of the others"
                 : std::string("the others lie on one curve")) +
            "): ";
        text += inRange ? "the fit range holds it, so it is not straight"
                        : "the fit range leaves it out";
        warnings.push_back(std::move(text));
    }
    if (points.size() > kListed)
        warnings.push_back(std::to_string(points.size() - kListed) +
                           " more points stand out from the curve");
    return warnings;
}

// The units a capacitance column may be written in, with their farads.
struct CapacitanceUnit {
    const char* name;
    // How many of the unit make one farad, so 100 pF is 100 / 1e12 F.
    double perFarad;
};
constexpr CapacitanceUnit kCapacitanceUnits[] = {{"F", 1},    {"mF", 1e3},  {"uF", 1e6},
                                                 {"nF", 1e9}, {"pF", 1e12}, {"fF", 1e15}};

// Depletion layers lie between these depths, and no solid holds more atoms.
constexpr double kShallowestDepth_um = 1e-3;
// The depth warning writes the two depth limits out as 10 mm and 1 nm, and the density and
// built-in potential warnings likewise repeat their limits in words. A change to one of these
// constants needs the text changed with it.
constexpr double kDeepestDepth_um = 1e4;
constexpr double kMostAtoms_cm3 = 5e22;
constexpr double kLowestBuiltIn_V = 0;
constexpr double kHighestBuiltIn_V = 5;

// The unit that puts the depths nearest a typical depletion depth (10 um), well inside what a
// junction can have, if it is another than the one read.
std::optional<std::string> likelyUnit(double depthMin_um, double depthMax_um,
                                      const ErrorContext& context) {
    // Take depths read as 5e-12 um to 2e-11 um from capacitances read in F. For pF the factor is
    // 1e12, which gives 5 um to 20 um, with a geometric mean of 10 um and a distance of 0. nF
    // gives 0.005 um and fF gives 20000 um, both outside the limits, so pF is the answer.
    std::optional<std::string> best;
    double bestDistance = 0;
    for (const CapacitanceUnit& unit : kCapacitanceUnits) {
        // Read in this unit, every capacitance is this many times smaller, every depth larger.
        const double factor = unit.perFarad / context.unitsPerFarad;
        // Keeps a factor of ten from both limits, so the depths must lie from 0.01 um to 1000 um.
        // The comparisons are negated so that a NaN depth rules the unit out.
        if (!(depthMin_um * factor >= 10 * kShallowestDepth_um) ||
            !(depthMax_um * factor <= kDeepestDepth_um / 10))
            continue;
        // The distance is in decades, between the geometric mean of the two depths and 10 um.
        const double distance =
            std::fabs(std::log10(std::sqrt(depthMin_um * depthMax_um) * factor / 10));
        // The strict comparison keeps the earlier unit of the table when two are equally far.
        if (!best || distance < bestDistance) {
            best = unit.name;
            bestDistance = distance;
        }
    }
    // If the unit already in use fits best, the unit is not the cause and there is nothing to
    // suggest. No fitting unit at all gives the same empty result.
    if (best && *best == context.capacitanceUnit)
        return std::nullopt;
    return best;
}

// Results no junction can give, with their likely cause.
std::vector<std::string> plausibilityWarnings(const MottSchottkyFit& fit,
                                              const ErrorContext& context) {
    std::vector<std::string> warnings;
    // If both limits are broken, the text gives the shallow reason, as that one is asked first.
    const bool tooShallow = fit.depthMin_um < kShallowestDepth_um;
    const bool tooDeep = fit.depthMax_um > kDeepestDepth_um;
    if (tooShallow || tooDeep) {
        std::string text =
            "the depth W = eps0 ER A / C runs from " + threeDigits(fit.depthMin_um) + " um to " +
            threeDigits(fit.depthMax_um) + " um over the fit range, " +
            (tooShallow ? "below 1 nm, less than an atom" : "beyond 10 mm, more than any wafer") +
            ": ";
        if (const auto unit = likelyUnit(fit.depthMin_um, fit.depthMax_um, context)) {
            text += "the capacitances may be in " + *unit + " (--capacitance-unit " + *unit +
                    "), or the area wrong (--area)";
        } else {
            text += "check --capacitance-unit and --area";
        }
        warnings.push_back(std::move(text));
    }
    if (fit.donorDensity_cm3 > kMostAtoms_cm3) {
        warnings.push_back("N = " + threeDigits(fit.donorDensity_cm3) +
                           " cm^-3 is more than the atoms of a solid (about 5e22 cm^-3): check "
                           "--capacitance-unit and --area");
    }
    // Negated so that a NaN potential is reported too. Both 0 V and 5 V themselves pass.
    if (!(fit.builtInPotential_V >= kLowestBuiltIn_V &&
          fit.builtInPotential_V <= kHighestBuiltIn_V)) {
        warnings.push_back("V_bi = " + threeDigits(fit.builtInPotential_V) +
                           " V is not a built-in potential (outside 0 V to 5 V): the fit range "
                           "may lie past full depletion, in forward saturation or on a second "
                           "doping step");
    }
    return warnings;
}

std::vector<std::string> analysisWarnings(const MottSchottkyFit& fit, const ErrorContext& context) {
    std::vector<std::string> warnings = fitWarnings(fit);
    // The list returned lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::string& warning : standingOutWarnings(fit))
        warnings.push_back(std::move(warning));
    for (std::string& warning : plausibilityWarnings(fit, context))
        warnings.push_back(std::move(warning));
    return warnings;
}

// How a fault of the open correction names the open: the file, or the constant.
std::string openName(const AnalysisSettings& settings) {
    // The file's name comes from outside and goes into a message, so its control bytes are taken
    // out first.
    return settings.openMeasurement
               ? "--open " + withoutControlBytes(settings.openMeasurement->name)
               : "--open " + rounded(settings.openCapacitance_F, 6) + " F";
}

// The open (the fixture's capacitance without a sensor) taken from every usable point before
// anything reads the curve: the fit, the profile, the depletion voltages and the outputs all
// see the sensor's own capacitance. A voltage the open measurement lacks, or a point left with
// no capacitance, is a fault at its line: never dropped. Unphysical points stay as read, with
// the problem that quotes them.
void subtractOpenFrom(MeasuredCurve& curve, const AnalysisSettings& settings) {
    // A measured open takes precedence over the constant. With neither, the curve stays exactly as
    // it was read.
    if (!settings.openMeasurement && settings.openCapacitance_F == 0)
        return;
    const std::span<const double> v = curve.usableVoltage();
    const std::span<const double> c = curve.usableCapacitance();
    OpenCorrected corrected = settings.openMeasurement
                                  ? subtractOpen(v, c, settings.openMeasurement->voltage_V,
                                                 settings.openMeasurement->capacitance_F)
                                  : subtractOpen(v, c, settings.openCapacitance_F);
    if (!corrected.problem.empty()) {
        std::vector<double> known(settings.openMeasurement->voltage_V);
        std::sort(known.begin(), known.end());
        std::size_t line = 1;
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (!std::binary_search(known.begin(), known.end(), v[k])) {
                line = curve.lineOf(curve.curveIndex(k));
                break;
            }
        }
        throw DataError(line, openName(settings) + ": " + corrected.problem);
    }
    // All points are checked before the next loop writes any, so a fault never leaves a curve that
    // is corrected in part.
    for (std::size_t k = 0; k < corrected.capacitance_F.size(); ++k) {
        const double less = corrected.capacitance_F[k];
        // Written as a negation so that a NaN is refused along with zero and negative values.
        if (!(less > 0)) {
            throw DataError(curve.lineOf(curve.curveIndex(k)),
                            openName(settings) + ": at " + roundTripText(v[k]) +
                                " V, C = " + roundTripText(c[k]) + " F less the open leaves " +
                                rounded(less, 6) +
                                " F, not above 0: the open must be smaller than the sensor's "
                                "capacitance");
        }
    }
    for (std::size_t k = 0; k < corrected.capacitance_F.size(); ++k) {
        // k counts usable points and i counts all of them, so the unphysical points in between
        // keep their values.
        const std::size_t i = curve.curveIndex(k);
        const long double less = corrected.capacitance_F[k];
        curve.capacitance_F[i] = corrected.capacitance_F[k];
        // 1/C^2 is stored beside C and has to change with it. The square is formed in long double
        // and narrowed once: 1e-10 F gives 1e20 per F^2.
        curve.inverseSquare_per_F2[i] = static_cast<double>(1.0L / (less * less));
    }
    // Has to follow the last write, as the curve's values have changed since it was indexed.
    curve.index();
}

std::optional<SensorDepletion> depletionOf(const MeasuredCurve& curve,
                                           const AnalysisSettings& settings) {
    if (!settings.depletion)
        return std::nullopt;
    // The curve is corrected for the open already.
    return sensorDepletion(curve.usableVoltage(), curve.usableCapacitance(), settings.sample,
                           *settings.depletion);
}

// Adds to the list and must run after analysis.warnings has been assigned, since that assignment
// replaces the whole list.
void addDepletionWarnings(Analysis& analysis) {
    if (analysis.depletion) {
        for (const std::string& warning : analysis.depletion->warnings)
            analysis.warnings.push_back(warning);
    }
}

}  // namespace

Analysis analyzeCurve(MeasuredCurve curve, const AnalysisSettings& settings,
                      const ErrorContext& context) {
    Analysis analysis;
    analysis.sample = settings.sample;
    analysis.curve = std::move(curve);
    // Has to finish before the thread below starts, because it writes to the curve that the thread
    // reads.
    subtractOpenFrom(analysis.curve, settings);
    // The profile's derivatives do not depend on the fit: a large curve has them computed
    // beside it.
    const MeasuredCurve& measured = analysis.curve;
    // Declared after analysis, so it is destroyed first. The destructor of a future from
    // std::async waits for its task; if the fit throws or the job is cancelled, the thread has
    // ended before the curve it refers to goes away.
    std::future<std::vector<double>> slopes;
    if (measured.size() >= kPointsForSlopesBeside) {
        slopes = std::async(std::launch::async, [&measured, &settings] {
            return slopesByVoltage(measured, settings.profileWindow);
        });
    }
    stopIfCancelled(context.cancel);
    // The fit may run while the thread is at work, and both only read the curve. Nothing may
    // change analysis.curve until slopes.get() has returned.
    analysis.fit = fitCurve(analysis.curve, settings, context);
    analysis.warnings = analysisWarnings(analysis.fit, context);
    stopIfCancelled(context.cancel);
    analysis.depletion = depletionOf(analysis.curve, settings);
    addDepletionWarnings(analysis);
    stopIfCancelled(context.cancel);
    // get() waits for the thread and passes on anything it threw. Below 100000 points no thread
    // was started, slopes is not valid, and the derivatives are computed here.
    analysis.profile = dopingProfile(
        analysis.curve, settings.sample, settings.profileWindow,
        slopes.valid() ? slopes.get() : slopesByVoltage(analysis.curve, settings.profileWindow),
        analysis.fit.line.slope);
    return analysis;
}

// Fits a second time on the curve that analyzeCurve left behind. The open is already off that
// curve, and subtracting it here would take it off twice. The fit goes into a local first, so a
// DataError leaves the old analysis as it was.
void refit(Analysis& analysis, const AnalysisSettings& settings, const ErrorContext& context) {
    MottSchottkyFit fit = fitCurve(analysis.curve, settings, context);
    // The profile is kept unless something it depends on has changed; of the slope, only the sign
    // is compared. These flags read the old fit, profile and sample, so they must come before the
    // assignments below.
    const bool signChanged = (fit.line.slope < 0) != (analysis.fit.line.slope < 0);
    // The window is compared after capping it at the number of voltages. On a curve with 7
    // voltages, going from 9 to 11 means 7 both times and the profile stays.
    const bool profileChanged =
        analysis.profile.window != std::min(settings.profileWindow, analysis.curve.voltageCount());
    // A new temperature or device changes the fit but is no reason to compute the profile again.
    const bool sampleChanged =
        analysis.sample.area_m2 != settings.sample.area_m2 ||
        analysis.sample.relativePermittivity != settings.sample.relativePermittivity;
    analysis.sample = settings.sample;
    analysis.fit = std::move(fit);
    analysis.warnings = analysisWarnings(analysis.fit, context);
    analysis.depletion = depletionOf(analysis.curve, settings);
    addDepletionWarnings(analysis);
    if (signChanged || profileChanged || sampleChanged || analysis.profile.depth_um.empty()) {
        analysis.profile = dopingProfile(analysis.curve, settings.sample, settings.profileWindow,
                                         analysis.fit.line.slope);
    }
}

// Draws the fitted line over all usable voltages and not just the fit range. It needs at least one
// usable point, which a finished fit guarantees, as a fit takes at least 3.
LineSegment fittedLineOverCurve(const Analysis& analysis) {
    const std::span<const double> v = analysis.curve.usableVoltage();
    const double first = v.front();
    const double last = v.back();
    return {first, fittedInverseSquare_per_F2(analysis.fit, first), last,
            fittedInverseSquare_per_F2(analysis.fit, last)};
}

AnalysisReport analyzeTable(MeasuredTable table, const TableReadOptions& reading,
                            const AnalysisSettings& settings, std::string inputName) {
    AnalysisReport report;
    report.inputName = std::move(inputName);
    report.reading = reading;
    // The report outlives the job that asked for it: it keeps no hook into that job.
    report.reading.cancel = nullptr;
    report.reading.bytesParsed = nullptr;
    report.settings = settings;
    report.warnings = table.warnings;
    ErrorContext context;
    // Taken from the caller's options and not from the report's copy, where the hook has just been
    // cleared.
    context.cancel = reading.cancel;
    stopIfCancelled(context.cancel);
    context.line = std::max<std::size_t>(table.lineCount, 1);
    context.voltageLabel = table.voltageLabel;
    context.columnHint = table.columnHint;
    context.capacitanceUnit = reading.capacitanceUnit;
    context.unitsPerFarad = reading.unitsPerFarad;
    // Comes before any curve is built, so the curves below are taken from the table as the model
    // leaves it.
    const ModelApplied model = applyCapacitanceModel(table, settings, context.line);
    report.modelSource = model.source;
    report.dissipationJudged = !model.dissipation.empty();
    // Either column or a frequency from the settings is reason enough for the impedance notes.
    // Without them the copies of voltages and rows below are not made.
    const bool impedanceNotes =
        !model.dissipation.empty() || !model.frequency_Hz.empty() || settings.frequency_Hz;
    if (table.groups.empty()) {
        GroupResult group;
        // The curve takes the rows; D is judged at their voltages in file order.
        const std::vector<double> voltage =
            impedanceNotes ? table.voltage_V : std::vector<double>();
        MeasuredCurve curve = sortedCurve(table);
        stopIfCancelled(context.cancel);
        group.rows = curve.size();
        // Nothing is caught here: with a single curve there is no other result to show, so a
        // DataError goes straight to the caller.
        group.analysis = analyzeCurve(std::move(curve), settings, context);
        if (impedanceNotes) {
            // The one group is the whole table, so its row numbers are simply 0, 1, 2 and so on. A
            // real group passes the table rows it was taken from.
            std::vector<std::size_t> rows(voltage.size());
            for (std::size_t r = 0; r < rows.size(); ++r)
                rows[r] = r;
            // Stands before the warnings are copied, so that any it adds to the analysis reach the
            // report as well.
            noteImpedance(*group.analysis, voltage, rows, model, settings);
        }
        for (const std::string& warning : group.analysis->warnings)
            report.warnings.push_back(warning);
        report.groups.push_back(std::move(group));
    } else {
        report.grouped = true;
        const GroupResult* firstFailure = nullptr;
        for (std::uint32_t k = 0; k < table.groups.size(); ++k) {
            stopIfCancelled(context.cancel);
            GroupResult group;
            group.key = table.groups[k];
            MeasuredCurve curve = sortedCurveOfGroup(table, k);
            group.rows = curve.size();
            // Made outside the try because the handler needs it too.
            const std::string label = groupLabel(table, group.key);
            try {
                group.analysis = analyzeCurve(std::move(curve), settings, context);
                if (impedanceNotes) {
                    std::vector<std::size_t> rows;
                    std::vector<double> voltage;
                    // Rows and voltages are filled side by side and stay in file order. If rows 1
                    // and 4 belong to group k, rows is {1, 4} and voltage holds the voltages of
                    // these two.
                    for (std::size_t r = 0; r < table.group.size(); ++r) {
                        if (table.group[r] == k) {
                            rows.push_back(r);
                            voltage.push_back(table.voltage_V[r]);
                        }
                    }
                    noteImpedance(*group.analysis, voltage, rows, model, settings);
                }
                for (const std::string& warning : group.analysis->warnings)
                    report.warnings.push_back(label + ": " + warning);
            } catch (const DataError& e) {
                // Only a DataError is kept with its group, and the loop goes on to the next one.
                // As analyzeCurve threw before the assignment, group.analysis is still empty, and
                // the tests below recognise a failed group by that.
                group.errorLine = e.line();
                group.error = e.message();
                report.warnings.push_back(label + ": line " + std::to_string(e.line()) + ": " +
                                          e.message());
            }
            report.groups.push_back(std::move(group));
        }
        // Looked up only after the last push_back, since a growing vector would move the groups
        // and leave the pointer dangling.
        for (const GroupResult& group : report.groups) {
            if (!group.analysis && !firstFailure)
                firstFailure = &group;
        }
        const bool anyAnalysed = std::any_of(report.groups.begin(), report.groups.end(),
                                             [](const GroupResult& g) { return g.analysis; });
        // There is at least one group in this branch, so if none was analysed firstFailure has
        // been set. Its line and text stand for all of them.
        if (!anyAnalysed) {
            throw DataError(firstFailure->errorLine, "no group can be analysed; " +
                                                         groupLabel(table, firstFailure->key) +
                                                         ": " + firstFailure->error);
        }
        // The curves hold the values by now. This has to wait until after the last group, because
        // each pass goes through these arrays from the start.
        table.voltage_V = {};
        table.capacitance_F = {};
        table.group = {};
    }
    // Moved last, since groupLabel and the loops above still read the table.
    report.input = std::move(table);
    return report;
}

AnalysisReport analyzeText(std::string_view text, const TableReadOptions& reading,
                           const AnalysisSettings& settings, std::string inputName) {
    return analyzeTable(readMeasuredTable(text, reading), reading, settings, std::move(inputName));
}

Analysis analyzePoints(std::vector<double> voltage_V, std::vector<double> capacitance_F,
                       const AnalysisSettings& settings) {
    MeasuredTable table;
    const std::string voltageLabel = "the voltage";
    const std::string capacitanceLabel = "the capacitance";
    for (std::size_t i = 0; i < voltage_V.size(); ++i) {
        // A bad voltage ends the analysis at once, as the point has no place in the sorted curve.
        // A bad capacitance is only noted, and the remaining points may still be enough for a fit.
        if (const auto problem = voltageProblem(voltage_V[i], voltageLabel))
            throw DataError(i + 1, *problem);
        const double c = capacitance_F[i];
        if (const auto problem = capacitanceProblem(c, c, roundTripText(c), capacitanceLabel))
            table.unphysical.push_back({i, i + 1, *problem});
    }
    table.voltage_V = std::move(voltage_V);
    table.capacitance_F = std::move(capacitance_F);
    ErrorContext context;
    context.line = std::max<std::size_t>(table.voltage_V.size(), 1);
    Analysis analysis = analyzeCurve(sortedCurve(table), settings, context);
    // Points carry no impedance columns: a frequency is the one given, as for a file without.
    noteImpedance(analysis, {}, {}, ModelApplied{}, settings);
    return analysis;
}

}  // namespace junction::analysis
