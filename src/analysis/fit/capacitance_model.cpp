/*
 * Recognises the columns of impedance measurements by their headers and turns rows of them into
 * the capacitance of a parallel or a series circuit. A header gives a quantity and a factor to SI
 * units. The conversion works on columns in SI units: it takes the measured capacitance nearest
 * the asked model, finds the dissipation D from what stands beside it and uses D to change the
 * model where needed. Two checks on D then put into words where a resistance distorts the
 * capacitance and which cause its course over frequency suggests.
 */
#include "analysis/fit/capacitance_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

#include "analysis/trimmed_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

struct NamedQuantity {
    std::string_view name;  // lower case, without spaces, '_', '-', '.', '|'
    ImpedanceQuantity quantity;
};

// Each name must be spelt as nameKey leaves a header, since the two are compared as whole strings;
// an entry with a capital or a space would never match. Plain r is read as the series resistance,
// while plain c has no entry and names no column.
constexpr NamedQuantity kNames[] = {
    {"cp", ImpedanceQuantity::ParallelCapacitance},
    {"cpar", ImpedanceQuantity::ParallelCapacitance},
    {"cs", ImpedanceQuantity::SeriesCapacitance},
    {"cser", ImpedanceQuantity::SeriesCapacitance},
    {"d", ImpedanceQuantity::Dissipation},
    {"df", ImpedanceQuantity::Dissipation},
    {"dissipation", ImpedanceQuantity::Dissipation},
    {"tand", ImpedanceQuantity::Dissipation},
    {"tan\u03b4", ImpedanceQuantity::Dissipation},
    {"g", ImpedanceQuantity::Conductance},
    {"gp", ImpedanceQuantity::Conductance},
    {"rp", ImpedanceQuantity::ParallelResistance},
    {"r", ImpedanceQuantity::SeriesResistance},
    {"rs", ImpedanceQuantity::SeriesResistance},
    {"esr", ImpedanceQuantity::SeriesResistance},
    {"x", ImpedanceQuantity::Reactance},
    {"xs", ImpedanceQuantity::Reactance},
    {"z", ImpedanceQuantity::Impedance},
    {"theta", ImpedanceQuantity::PhaseAngle},
    {"thetaz", ImpedanceQuantity::PhaseAngle},
    {"\u03b8", ImpedanceQuantity::PhaseAngle},
    {"\u03b8z", ImpedanceQuantity::PhaseAngle},
    {"phase", ImpedanceQuantity::PhaseAngle},
    {"phi", ImpedanceQuantity::PhaseAngle},
    {"f", ImpedanceQuantity::Frequency},
    {"freq", ImpedanceQuantity::Frequency},
    {"frequency", ImpedanceQuantity::Frequency},
    {"v", ImpedanceQuantity::Voltage},
    {"vbias", ImpedanceQuantity::Voltage},
    {"bias", ImpedanceQuantity::Voltage},
    {"voltage", ImpedanceQuantity::Voltage},
    {"vdetector", ImpedanceQuantity::Voltage},
};

// Units keep their case, unlike names, because case carries the size: mOhm is 1e-3 Ohm and MOhm is
// 1e6.
struct NamedUnit {
    std::string_view name;
    double toSi;
};

constexpr double kDegree = std::numbers::pi / 180;

// The micro sign U+00B5 and the Greek mu U+03BC, like the ohm sign and the capital omega below,
// look alike but differ in their bytes, so both spellings are listed.
constexpr NamedUnit kCapacitanceUnits[] = {{"F", 1},          {"mF", 1e-3},      {"uF", 1e-6},
                                           {"\u00b5F", 1e-6}, {"\u03bcF", 1e-6}, {"nF", 1e-9},
                                           {"pF", 1e-12},     {"fF", 1e-15}};
constexpr NamedUnit kConductanceUnits[] = {
    {"S", 1}, {"mS", 1e-3}, {"uS", 1e-6}, {"\u00b5S", 1e-6}, {"nS", 1e-9}};
constexpr NamedUnit kResistanceUnits[] = {{"Ohm", 1},    {"ohm", 1},     {"\u03a9", 1},
                                          {"\u2126", 1}, {"mOhm", 1e-3}, {"m\u03a9", 1e-3},
                                          {"kOhm", 1e3}, {"kohm", 1e3},  {"k\u03a9", 1e3},
                                          {"MOhm", 1e6}, {"Mohm", 1e6},  {"M\u03a9", 1e6}};
constexpr NamedUnit kPhaseUnits[] = {
    {"deg", kDegree}, {"degree", kDegree}, {"degrees", kDegree}, {"\u00b0", kDegree}, {"rad", 1}};
constexpr NamedUnit kFrequencyUnits[] = {{"Hz", 1}, {"kHz", 1e3}, {"MHz", 1e6}};
constexpr NamedUnit kVoltageUnits[] = {{"V", 1}, {"mV", 1e-3}, {"kV", 1e3}};
constexpr NamedUnit kRatioUnits[] = {{"1", 1}, {"%", 0.01}};

std::span<const NamedUnit> unitsOf(ImpedanceQuantity quantity) {
    switch (quantity) {
        case ImpedanceQuantity::ParallelCapacitance:
        case ImpedanceQuantity::SeriesCapacitance:
            return kCapacitanceUnits;
        case ImpedanceQuantity::Dissipation:
            return kRatioUnits;
        case ImpedanceQuantity::Conductance:
            return kConductanceUnits;
        case ImpedanceQuantity::ParallelResistance:
        case ImpedanceQuantity::SeriesResistance:
        case ImpedanceQuantity::Reactance:
        case ImpedanceQuantity::Impedance:
            return kResistanceUnits;
        case ImpedanceQuantity::PhaseAngle:
            return kPhaseUnits;
        case ImpedanceQuantity::Frequency:
            return kFrequencyUnits;
        case ImpedanceQuantity::Voltage:
            return kVoltageUnits;
    }
    return {};
}

// Lower case (ASCII and the Greek capitals in use), without the separators names vary by.
std::string nameKey(std::string_view name) {
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ' ' || c == '_' || c == '-' || c == '.' || c == '|')
            continue;
        // Greek capital theta and delta (U+0398, U+0394) as their small letters.
        if (c == '\xce' && i + 1 < name.size() &&
            (name[i + 1] == '\x98' || name[i + 1] == '\x94')) {
            // Both letters keep their UTF-8 lead byte CE; only the second byte changes, and the
            // extra step of i passes over it. Other bytes beyond ASCII are copied as they are.
            key += '\xce';
            key += name[i + 1] == '\x98' ? '\xb8' : '\xb4';
            ++i;
            continue;
        }
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

std::string quantityWords(ImpedanceQuantity quantity) {
    switch (quantity) {
        case ImpedanceQuantity::ParallelCapacitance:
        case ImpedanceQuantity::SeriesCapacitance:
            return "a capacitance";
        case ImpedanceQuantity::Dissipation:
            return "a dissipation factor";
        case ImpedanceQuantity::Conductance:
            return "a conductance";
        case ImpedanceQuantity::ParallelResistance:
        case ImpedanceQuantity::SeriesResistance:
            return "a resistance";
        case ImpedanceQuantity::Reactance:
            return "a reactance";
        case ImpedanceQuantity::Impedance:
            return "an impedance";
        case ImpedanceQuantity::PhaseAngle:
            return "a phase angle";
        case ImpedanceQuantity::Frequency:
            return "a frequency";
        case ImpedanceQuantity::Voltage:
            return "a voltage";
    }
    return {};
}

}  // namespace

// Splits a header such as "Cp [pF]" into name and unit and looks up each: here the key cp and the
// unit pF give the parallel capacitance with a factor of 1e-12. An unknown name gives an empty
// result without a problem text, while a known name with a foreign unit gives one, so the two
// cases can be told apart.
ImpedanceHeader impedanceColumnNamed(std::string_view header) {
    std::string_view name = trimmed(header);
    std::string_view unit;
    if (!name.empty() && (name.back() == ']' || name.back() == ')')) {
        const char open = name.back() == ']' ? '[' : '(';
        const std::size_t at = name.rfind(open);
        // A closing bracket without its opening one stays part of the name, which then matches no
        // entry.
        if (at != std::string_view::npos) {
            unit = trimmed(name.substr(at + 1, name.size() - at - 2));
            name = trimmed(name.substr(0, at));
        }
    }
    const std::string key = nameKey(name);
    const auto found = std::find_if(std::begin(kNames), std::end(kNames),
                                    [&](const NamedQuantity& n) { return n.name == key; });
    if (found == std::end(kNames))
        return {};
    ImpedanceColumn column{found->quantity, 1};
    if (column.quantity == ImpedanceQuantity::PhaseAngle)
        column.toSi = kDegree;  // meters give degrees unless they say otherwise
    // Empty brackets count as no unit and keep the default factor.
    if (!unit.empty()) {
        const std::span<const NamedUnit> units = unitsOf(column.quantity);
        const auto known = std::find_if(units.begin(), units.end(),
                                        [&](const NamedUnit& u) { return u.name == unit; });
        if (known == units.end()) {
            return {std::nullopt, "\"" + std::string(trimmed(header)) + "\": " + std::string(unit) +
                                      " is no unit of " + quantityWords(column.quantity)};
        }
        column.toSi = known->toSi;
    }
    return {column, {}};
}

std::optional<CapacitanceModel> capacitanceModelNamed(std::string_view name) {
    if (name == "parallel")
        return CapacitanceModel::Parallel;
    if (name == "series")
        return CapacitanceModel::Series;
    return std::nullopt;
}

std::string_view capacitanceModelName(CapacitanceModel model) {
    return model == CapacitanceModel::Series ? "series" : "parallel";
}

namespace {

// The angular frequency of each row, or nothing with the problem said.
std::optional<std::vector<double>> angularFrequencies(const ImpedanceRows& rows, std::size_t n,
                                                      std::optional<double> frequency_Hz,
                                                      const std::string& columns,
                                                      std::string& problem) {
    // A frequency column wins over the single given frequency and must have at least n rows. 1 MHz
    // gives 2 pi 1e6, about 6.283e6 per second.
    std::vector<double> omega(n);
    if (!rows.frequency_Hz.empty()) {
        for (std::size_t i = 0; i < n; ++i)
            omega[i] = 2 * std::numbers::pi * rows.frequency_Hz[i];
    } else if (frequency_Hz) {
        std::fill(omega.begin(), omega.end(), 2 * std::numbers::pi * *frequency_Hz);
    } else {
        problem = "the capacitance from " + columns +
                  " needs the frequency: a frequency column or --frequency";
        return std::nullopt;
    }
    return omega;
}

}  // namespace

// Works in three steps: choose the capacitance to start from, gather D, then convert. The parallel
// and series capacitance of the same impedance are tied by Cs = Cp (1 + D^2), so D is all a change
// of model needs. On a reported failure it returns with problem set and capacitance_F still empty.
ModelCapacitance modelCapacitance(const ImpedanceRows& rows, CapacitanceModel model,
                                  std::optional<double> frequency_Hz) {
    ModelCapacitance out;
    const bool parallel = model == CapacitanceModel::Parallel;
    const bool haveCp = !rows.parallelCapacitance_F.empty();
    const bool haveCs = !rows.seriesCapacitance_F.empty();
    const bool haveD = !rows.dissipation.empty();

    // The measured capacitance nearest the model, and D from the columns beside it.
    std::span<const double> measured;
    bool measuredParallel = parallel;
    // A column of the asked model is preferred because it needs no conversion; the other kind is
    // taken only when that one is absent, and measuredParallel records which it was.
    if (parallel ? haveCp : haveCs) {
        measured = parallel ? rows.parallelCapacitance_F : rows.seriesCapacitance_F;
    } else if (haveCp || haveCs) {
        measured = haveCp ? rows.parallelCapacitance_F : rows.seriesCapacitance_F;
        measuredParallel = haveCp;
    }
    const std::size_t n = !measured.empty()             ? measured.size()
                          : !rows.reactance_Ohm.empty() ? rows.reactance_Ohm.size()
                                                        : rows.impedance_Ohm.size();
    std::string used = measured.empty() ? "" : (measuredParallel ? "Cp" : "Cs");
    const auto usedWith = [&](const char* more) {
        return used + (used.empty() ? "" : ", ") + more;
    };

    std::vector<double> d;
    std::vector<double> cs;  // from R and X where no capacitance column is there
    if (haveD) {
        d.assign(rows.dissipation.begin(), rows.dissipation.end());
        used = usedWith("D");
    } else if (!measured.empty() && measuredParallel &&
               (!rows.conductance_S.empty() || !rows.parallelResistance_Ohm.empty())) {
        // G is preferred to Rp when both are there; Rp enters as its reciprocal.
        const bool g = !rows.conductance_S.empty();
        const std::string columns = usedWith(g ? "G" : "Rp");
        const auto omega = angularFrequencies(rows, n, frequency_Hz, columns, out.problem);
        // Without the frequency D is not known; only a change of model needs it.
        if (!omega && measuredParallel != parallel)
            return out;
        // Either the frequency was found or the measured model is already the asked one, so a
        // complaint about the frequency no longer matters. Without a frequency d stays empty and
        // the loop below runs zero times, which keeps *omega from being read when there is none.
        out.problem.clear();
        if (omega)
            d.resize(n);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const long double conductance = g ? static_cast<long double>(rows.conductance_S[i])
                                              : 1.0L / rows.parallelResistance_Ohm[i];
            // D = G / (omega Cp): 1 uS beside 100 pF at 1 MHz gives 1e-6 / 6.283e-4, about 0.0016.
            d[i] = static_cast<double>(conductance / ((*omega)[i] * measured[i]));
        }
        if (omega)
            used = columns;
    } else if (!measured.empty() && !measuredParallel && !rows.seriesResistance_Ohm.empty()) {
        const std::string columns = usedWith("Rs");
        const auto omega = angularFrequencies(rows, n, frequency_Hz, columns, out.problem);
        if (!omega && measuredParallel != parallel)
            return out;
        out.problem.clear();
        if (omega) {
            d.resize(n);
            // D = omega Cs Rs: 100 pF with 100 Ohm at 1 MHz gives about 0.063.
            for (std::size_t i = 0; i < n; ++i)
                d[i] = static_cast<double>(static_cast<long double>((*omega)[i]) * measured[i] *
                                           rows.seriesResistance_Ohm[i]);
            used = columns;
        }
    } else if (measured.empty()) {
        // The series circuit itself: R and X, or |Z| and theta.
        const bool rx = !rows.reactance_Ohm.empty() && !rows.seriesResistance_Ohm.empty();
        const bool zt = !rows.impedance_Ohm.empty() && !rows.phase_rad.empty();
        if (!rx && !zt) {
            out.problem =
                "no capacitance: the file needs Cp or Cs, or R and X, or Z and theta columns";
            return out;
        }
        const std::string columns = rx ? "R, X" : "Z, theta";
        const auto omega = angularFrequencies(rows, n, frequency_Hz, columns, out.problem);
        if (!omega)
            return out;
        d.resize(n);
        cs.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const long double r =
                rx ? static_cast<long double>(rows.seriesResistance_Ohm[i])
                   : rows.impedance_Ohm[i] * std::cos(static_cast<long double>(rows.phase_rad[i]));
            const long double x =
                rx ? static_cast<long double>(rows.reactance_Ohm[i])
                   : rows.impedance_Ohm[i] * std::sin(static_cast<long double>(rows.phase_rad[i]));
            // A capacitance has a negative reactance, hence the minus sign: X = -1591.5 Ohm at 1
            // MHz gives about 100 pF, and a positive X gives a negative capacitance. D divides by
            // the size of X and so keeps the sign of R.
            cs[i] = static_cast<double>(-1 / ((*omega)[i] * x));
            d[i] = static_cast<double>(r / std::fabs(x));
        }
        // measured becomes a view of the local vector cs, so cs must stay unchanged and in scope
        // until the capacitances are written below.
        measured = cs;
        measuredParallel = false;
        used = columns;
    }

    // Past this check an empty d means that the measured model is the asked one, so the loop below
    // falls back to a factor of 1 only where no conversion takes place.
    if (measuredParallel != parallel && d.empty()) {
        out.problem = std::string(parallel ? "the parallel" : "the series") + " capacitance from " +
                      used + " needs D, or G (with Cp) or Rs (with Cs) and the frequency";
        return out;
    }
    out.capacitance_F.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long double c = measured[i];
        const long double factor = d.empty() ? 1.0L : 1.0L + static_cast<long double>(d[i]) * d[i];
        // With D = 0.5 the factor is 1.25: a series capacitance of 100 pF becomes 80 pF parallel,
        // and a parallel one of 100 pF becomes 125 pF series. Where the models agree the measured
        // value passes through unchanged, whatever D is.
        out.capacitance_F[i] = static_cast<double>(
            measuredParallel == parallel ? c : (parallel ? c / factor : c * factor));
    }
    out.dissipation = std::move(d);
    out.source = used;
    return out;
}

namespace {

// to_chars writes no terminating zero, so the string is built up to result.ptr. Three significant
// digits are kept: 0.12345 gives 0.123.
std::string threeDigits(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
    return std::string(buffer, result.ptr);
}

std::string frequencyText(double hertz) {
    if (hertz >= 1e6)
        return roundTripText(hertz / 1e6) + " MHz";
    if (hertz >= 1e3)
        return roundTripText(hertz / 1e3) + " kHz";
    return roundTripText(hertz) + " Hz";
}

}  // namespace

// Counts the points of the fit range whose D is too large and reports the worst; gives nothing
// when there are none.
std::optional<std::string> dissipationWarning(std::span<const double> voltage_V,
                                              std::span<const double> dissipation, double minimum_V,
                                              double maximum_V) {
    std::optional<std::size_t> largest;
    std::size_t over = 0;
    for (std::size_t i = 0; i < voltage_V.size() && i < dissipation.size(); ++i) {
        const double v = voltage_V[i];
        // The comparisons are negated so that a NaN voltage or D is skipped; both ends of the
        // range belong to it.
        if (!(v >= minimum_V && v <= maximum_V) ||
            !(std::fabs(dissipation[i]) > kDistortingDissipation))
            continue;
        ++over;
        if (!largest || std::fabs(dissipation[i]) > std::fabs(dissipation[*largest]))
            largest = i;
    }
    if (!largest)
        return std::nullopt;
    const double d = std::fabs(dissipation[*largest]);
    // The last figure follows from Cs / Cp = 1 + D^2: the excess is D^2, so D = 0.2 gives 4 %.
    return "D exceeds " + threeDigits(kDistortingDissipation) + " at " + std::to_string(over) +
           (over == 1 ? " point" : " points") + " of the fit range, up to " + threeDigits(d) +
           " at " + roundTripText(voltage_V[*largest]) +
           " V: a resistance distorts C (Cp and Cs differ by " + threeDigits(100 * d * d) +
           " % there)";
}

std::optional<std::string> dissipationTrend(std::span<const double> frequency_Hz,
                                            std::span<const double> dissipation) {
    // The map groups points of exactly equal frequency and keeps the groups in rising order, which
    // the comparison of neighbours below relies on. NaN must not become a key, as it would break
    // the map's ordering.
    std::map<double, std::vector<double>> byFrequency;
    for (std::size_t i = 0; i < frequency_Hz.size() && i < dissipation.size(); ++i) {
        if (std::isfinite(frequency_Hz[i]) && std::isfinite(dissipation[i]))
            byFrequency[frequency_Hz[i]].push_back(std::fabs(dissipation[i]));
    }
    if (byFrequency.size() < 2)
        return std::nullopt;
    std::vector<std::pair<double, double>> medians;
    for (auto& [frequency, values] : byFrequency) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        double median = *middle;
        // With an even count nth_element leaves the upper middle value at middle and nothing
        // larger before it, so the largest of those before is the lower middle value: 0.1, 0.2,
        // 0.4, 0.8 gives (0.4 + 0.2) / 2 = 0.3.
        if (values.size() % 2 == 0)
            median = (median + *std::max_element(values.begin(), middle)) / 2;
        medians.emplace_back(frequency, median);
    }
    bool rises = true;
    bool falls = true;
    for (std::size_t i = 1; i < medians.size(); ++i) {
        // Each step must move strictly the same way; two equal medians side by side clear both
        // flags, and no trend is reported.
        rises = rises && medians[i].second > medians[i - 1].second;
        falls = falls && medians[i].second < medians[i - 1].second;
    }
    if (!rises && !falls)
        return std::nullopt;
    const std::string span = "from " + threeDigits(medians.front().second) + " at " +
                             frequencyText(medians.front().first) + " to " +
                             threeDigits(medians.back().second) + " at " +
                             frequencyText(medians.back().first);
    return rises ? "D rises with the frequency (median " + span +
                       "): a series resistance is the likely cause"
                 : "D falls with the frequency (median " + span +
                       "): a leakage, a conductance beside the junction, is the likely cause";
}

}  // namespace junction::analysis
