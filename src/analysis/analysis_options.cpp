/*
 * Turns named options into the settings of an analysis, and those settings back into arguments.
 * applyAnalysisOption takes a value as text, while the set functions take numbers already parsed;
 * both ways meet in the same shared checks, so a rule and its message are written once. A refused
 * value returns false with the reason in problem and leaves the options as they were. Beside many
 * parsed values the options keep the text they were given as, which missingAnalysisOption tests
 * and analysisArguments writes back.
 */
#include "analysis/analysis_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "analysis/fit/depletion_ranges.h"
#include "analysis/fit/open_correction.h"
#include "analysis/option_table.h"
#include "analysis/reading/column_names.h"
#include "analysis/reading/number_field.h"
#include "analysis/reading/units.h"
#include "analysis/trimmed_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

// Empty text is not a number, and neither is one with a sign, a space or a point: "-2" and "1.0"
// both fail here.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The digits must fill the whole text, and a number too large for std::size_t gives nothing. So a
// caller that has already tested allDigits still has to look at the result. Leading zeros are
// accepted: "007" is 7.
std::optional<std::size_t> wholeNumber(std::string_view text) {
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!allDigits(text) || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Shared by the --columns and the --group-by branches, since either option can come second and
// find the other already set.
constexpr const char* kWideAndGroupBy =
    "--group-by and several capacitance columns in --columns both make the groups: give one "
    "of them";

// A wide table's list can name thousands of columns, but not more than a line may hold.
constexpr std::size_t kMostCapacitanceColumns = 100000;

// "2-8": a range of column numbers, written bare.
std::optional<std::pair<std::size_t, std::size_t>> numberRange(const ColumnWord& word) {
    // Splits at the first dash and needs a whole number on both sides: "2-8" gives 2 and 8, while
    // "-3" and "1-2-3" give nothing and can then be taken as names. Zero and falling ranges are
    // passed on, so that wideColumns can refuse them with a message of their own.
    const std::size_t dash = word.text.find('-');
    if (word.quoted || dash == std::string::npos)
        return std::nullopt;
    const std::string_view text = word.text;
    const auto first = wholeNumber(trimmed(text.substr(0, dash)));
    const auto last = wholeNumber(trimmed(text.substr(dash + 1)));
    if (!first || !last)
        return std::nullopt;
    return std::pair{*first, *last};
}

// A star in quotes is the name of a column, not the sign for all the others.
bool isEveryOther(const ColumnWord& word) {
    return !word.quoted && word.text == "*";
}

// The capacitance columns of a wide table after the voltage: numbers, ranges of numbers,
// names, or "*" alone. Beside a voltage named, bare numbers are names (temperatures).
bool wideColumns(const std::vector<ColumnWord>& words, ColumnChoice& choice, std::string& problem) {
    const std::string voltageText = choice.byName ? writtenColumnName(choice.voltageName)
                                                  : std::to_string(choice.voltageNumber);
    // Only V,* gets through here; a star among more words is refused in the loop below. The list
    // of columns stays empty, because there is no table here to count them in, and everyOther
    // stands for them.
    if (words.size() == 2 && isEveryOther(words[1])) {
        choice.everyOther = true;
        return true;
    }
    std::vector<ColumnRef>& columns = choice.capacitanceColumns;
    // Single columns and each number of a range pass through here, so the tests for the voltage
    // column, for repeats and for the limit hold for both. With 1,2-5,4 the range has already
    // added 4, and the last word is refused.
    const auto add = [&](ColumnRef column) {
        // Like is compared with like. Beside a voltage given by name, a column number cannot be
        // matched without the header, so only names are tested against it.
        const bool isVoltage = choice.byName ? column.byName() && column.name == choice.voltageName
                                             : column.number == choice.voltageNumber;
        if (isVoltage) {
            problem = "--columns names the voltage column " + voltageText +
                      " among the capacitance columns";
            return false;
        }
        if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
            problem = "--columns names column " + column.text() + " twice";
            return false;
        }
        // Tested before the column is added, so the list holds 100000 columns at most.
        if (columns.size() == kMostCapacitanceColumns) {
            problem = "--columns names more than " + std::to_string(kMostCapacitanceColumns) +
                      " capacitance columns";
            return false;
        }
        columns.push_back(std::move(column));
        return true;
    };
    // Starts at 1 because word 0 is the voltage column, which the caller has already put into
    // choice.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const ColumnWord& word = words[i];
        if (isEveryOther(word)) {
            problem = "--columns takes * alone after the voltage column, as in V,*";
            return false;
        }
        // Ranges are looked for before names and whatever form the voltage has: in Bias,2-8 the
        // second word still means columns 2 to 8, though a bare 300 in its place would be a name.
        if (const auto range = numberRange(word)) {
            // Equal ends are allowed: 4-4 is the one column 4.
            if (range->first == 0 || range->second < range->first) {
                problem = "--columns ranges go up from column 1, as in 2-8";
                return false;
            }
            // A range holds one column more than the difference of its ends: 1-100000 differs by
            // 99999 and passes, 1-100001 differs by 100000 and is refused. Testing this first
            // keeps a huge range from being expanded number by number.
            if (range->second - range->first >= kMostCapacitanceColumns) {
                problem = "--columns names more than " + std::to_string(kMostCapacitanceColumns) +
                          " capacitance columns";
                return false;
            }
            for (std::size_t number = range->first; number <= range->second; ++number) {
                if (!add(ColumnRef{number, {}}))
                    return false;
            }
            continue;
        }
        ColumnRef column;
        // After voltage column 1, a bare 3 is column 3; after a voltage named Bias, a bare 300 is
        // the header name 300. In quotes, digits are a name in both cases.
        if (!word.quoted && allDigits(word.text) && !choice.byName) {
            const std::optional<std::size_t> number = wholeNumber(word.text);
            // Digits alone do not promise a number: one too large for std::size_t comes back empty
            // and is refused together with 0.
            if (!number || *number == 0) {
                problem = "--columns numbers count from 1";
                return false;
            }
            column.number = *number;
        } else {
            column.name = word.text;
        }
        if (!add(std::move(column)))
            return false;
    }
    return true;
}

// Splits the text into words, checks their form, then fills either a wide choice (a list of
// capacitance columns, or everyOther) or a plain pair. On failure it returns nothing and problem
// holds the message.
std::optional<ColumnChoice> columnChoice(std::string_view text, std::string& problem) {
    const auto words = columnWords(text);
    if (!words) {
        problem =
            "--columns: a quoted name ends at its closing quote and then at a comma, as in "
            "V,\"Cp [F, 1kHz]\"";
        return std::nullopt;
    }
    const bool anyEmpty = std::any_of(words->begin(), words->end(),
                                      [](const ColumnWord& word) { return word.text.empty(); });
    // The first word is the voltage, which has to be a single column, so a bare star or range
    // there is refused. In quotes, "2-8" passes as a name.
    if (words->size() < 2 || anyEmpty || isEveryOther(words->front()) ||
        numberRange(words->front())) {
        problem =
            "--columns takes the voltage column, then the capacitance column: numbers (1,2) or "
            "names (Vanode,Cp); for one group per column of a wide table, several (1,2-8) or "
            "all the others (V,*)";
        return std::nullopt;
    }
    const ColumnWord& voltage = (*words)[0];
    const ColumnWord& capacitance = (*words)[1];
    ColumnChoice choice;
    // Two bare numbers are column numbers; beside a name, a number is a name too (a header of
    // temperatures: Bias/Temp,300).
    const auto isNumber = [](const ColumnWord& word) {
        return !word.quoted && allDigits(word.text);
    };
    // A range makes the choice wide even when it covers one column: 1,2-2 gives a list holding
    // only column 2, where 1,2 gives a plain pair.
    const bool wide =
        words->size() > 2 || isEveryOther(capacitance) || numberRange(capacitance).has_value();
    if (wide) {
        // In the wide form the voltage word alone decides between number and name: 1,Cp,Cs keeps
        // voltage column 1 with two named capacitances. In the plain pair below both words must be
        // bare numbers, so 1,Cp is two names.
        if (isNumber(voltage)) {
            const std::optional<std::size_t> v = wholeNumber(voltage.text);
            if (!v || *v == 0) {
                problem = "--columns numbers count from 1";
                return std::nullopt;
            }
            choice.voltageNumber = *v;
        } else {
            choice.byName = true;
            choice.voltageName = voltage.text;
        }
        if (!wideColumns(*words, choice, problem))
            return std::nullopt;
        return choice;
    }
    if (isNumber(voltage) && isNumber(capacitance)) {
        const std::optional<std::size_t> v = wholeNumber(voltage.text);
        const std::optional<std::size_t> c = wholeNumber(capacitance.text);
        if (!v || !c || *v == 0 || *c == 0) {
            problem = "--columns numbers count from 1";
            return std::nullopt;
        }
        choice.voltageNumber = *v;
        choice.capacitanceNumber = *c;
    } else {
        choice.byName = true;
        choice.voltageName = voltage.text;
        choice.capacitanceName = capacitance.text;
    }
    if (voltage.text == capacitance.text) {
        problem = "--columns names one column twice";
        return std::nullopt;
    }
    return choice;
}

// Splits at the first colon: "-3:-1" gives -3 and -1. Equal or reversed ends, infinities and NaN
// give nothing, and applyFitRange words the message.
std::optional<VoltageRange> voltageRange(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<double> minimum = parseNumberField(text.substr(0, colon), false);
    const std::optional<double> maximum = parseNumberField(text.substr(colon + 1), false);
    if (!minimum || !maximum || !std::isfinite(*minimum) || !std::isfinite(*maximum) ||
        !(*minimum < *maximum))
        return std::nullopt;
    return VoltageRange{*minimum, *maximum};
}

// A column by 1-based number, by header name, or by a name in quotes.
std::optional<ColumnRef> columnRef(const ColumnWord& word) {
    if (word.text.empty())
        return std::nullopt;
    ColumnRef column;
    if (!word.quoted && allDigits(word.text)) {
        const std::optional<std::size_t> number = wholeNumber(word.text);
        // Digits do not fall back to being a name when they fail as a number: 0 and an overflowing
        // number give nothing. A header that reads 300 has to be written in quotes to be meant as
        // a name.
        if (!number || *number == 0)
            return std::nullopt;
        column.number = *number;
    } else {
        column.name = word.text;
    }
    return column;
}

std::optional<ColumnRef> columnRef(std::string_view text) {
    const auto word = columnWord(text);
    return word ? columnRef(*word) : std::nullopt;
}

// --open takes a capacitance with its unit, or else the file of an open measurement: a value
// that begins as a number (a digit, a sign, a point before a digit) is a capacitance, right or
// wrong; ./open.csv is a file.
bool looksLikeCapacitance(std::string_view value) {
    value = trimmed(value);
    const auto digitAt = [&](std::size_t i) {
        // The cast matters for file names with bytes outside ASCII: where char is signed these are
        // negative, and std::isdigit is undefined for them.
        return i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]));
    };
    // An empty value goes to the capacitance parser instead of being kept as an empty file name.
    if (value.empty())
        return true;
    if (value.front() == '+' || value.front() == '-')
        return true;
    // So ".5pF" is a capacitance and "./open.csv" a file. A file whose name begins with a digit,
    // such as 2open.csv, has to be written ./2open.csv.
    return digitAt(0) || (value.front() == '.' && digitAt(1));
}

// Any of the sensor's options asks for its depletion voltages.
DepletionSettings& depletionOf(AnalysisSettings& settings) {
    // The first call creates the settings with their defaults and later calls return the same
    // ones, so the sensor's options can come in any order and add to each other. Callers check
    // their value first, so a refused one does not switch the depletion analysis on.
    if (!settings.depletion)
        settings.depletion.emplace();
    return *settings.depletion;
}

// A number option's value, read from text or given as a number, and the text to write it
// back: one check and one message either way.
bool applyNumber(std::string_view name, std::optional<double> value, std::string text,
                 AnalysisOptions& options, std::string& problem) {
    AnalysisSettings& settings = options.settings;
    // Text that could not be read arrives as an empty value and fails here just like zero, a
    // negative number, infinity or NaN. Once this holds, the branches can dereference value.
    const bool positive = value && std::isfinite(*value) && *value > 0;
    if (name == "--permittivity") {
        if (!positive) {
            problem = "--permittivity takes a positive number (11.9 for silicon)";
            return false;
        }
        settings.sample.relativePermittivity = *value;
        options.permittivityText = std::move(text);
    } else if (name == "--temperature") {
        if (!positive) {
            problem = "--temperature takes a positive number of kelvins";
            return false;
        }
        settings.temperature_K = *value;
        options.temperatureText = std::move(text);
    } else if (name == "--straightness") {
        // Both ends are excluded: 99.9 passes, 0 and 100 do not.
        if (!positive || !(*value < 100)) {
            problem = "--straightness takes a percentage above 0 and below 100 (default 10)";
            return false;
        }
        settings.straightnessPercent = *value;
        options.straightnessText = std::move(text);
    } else if (name == "--mobility") {
        if (!positive) {
            problem = "--mobility takes a positive number of cm^2/(V s)";
            return false;
        }
        depletionOf(settings).mobility_cm2_per_Vs = *value;
        options.mobilityText = std::move(text);
    } else if (name == "--frequency") {
        if (!positive) {
            problem = "--frequency takes a positive number of hertz (1e4 for 10 kHz)";
            return false;
        }
        settings.frequency_Hz = *value;
        options.frequencyText = std::move(text);
    } else {
        // Reached when the option table lists a number option that has no branch here; a new one
        // needs both.
        problem = "unknown option " + std::string(name);
        return false;
    }
    return true;
}

// An empty value stands for text that is no whole number, or for a negative number from
// setWholeNumberOption.
bool applyWholeNumber(std::string_view name, std::optional<std::size_t> value,
                      AnalysisOptions& options, std::string& problem) {
    if (name == "--profile-window") {
        // An odd window has a middle point with equally many on each side: 3 and 5 pass, 4 and 1
        // do not.
        if (!value || *value < 3 || *value % 2 == 0) {
            problem = "--profile-window takes an odd number of points, at least 3";
            return false;
        }
        options.settings.profileWindow = *value;
    } else if (name == "--block") {
        if (!value || *value == 0) {
            problem = "--block takes the number of a block, from 1";
            return false;
        }
        options.reading.block = *value;
    } else {
        problem = "unknown option " + std::string(name);
        return false;
    }
    return true;
}

bool applyFitRange(std::optional<VoltageRange> range, std::string text, AnalysisOptions& options,
                   std::string& problem) {
    if (!range) {
        problem = "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1";
        return false;
    }
    // The range and its text are set together, so the argument written back describes the range in
    // use.
    options.settings.fitRange = range;
    options.fitRangeText = std::move(text);
    return true;
}

// A null entry answers false, which lets callers read entry->kind after && without a test of their
// own.
bool isAnalysis(const OptionEntry* entry) {
    return entry && entry->use == OptionUse::Analysis;
}

}  // namespace

// Together with isAnalysisFlag this splits the table's analysis options by kind, so a name is true
// for one of the two at most.
bool isAnalysisOption(std::string_view name) {
    const OptionEntry* entry = optionNamed(name);
    return isAnalysis(entry) && entry->kind != OptionKind::Flag;
}

bool isAnalysisFlag(std::string_view name) {
    const OptionEntry* entry = optionNamed(name);
    return isAnalysis(entry) && entry->kind == OptionKind::Flag;
}

bool setNumberOption(std::string_view name, double value, AnalysisOptions& options,
                     std::string& problem) {
    const OptionEntry* entry = optionNamed(name);
    if (!isAnalysis(entry) || entry->kind != OptionKind::Number) {
        // --area has no branch in applyNumber, because its text form carries a unit. A bare number
        // is taken as square metres, and m2 is added to the stored text so that it reads back as
        // the same area.
        if (name != "--area") {
            problem = std::string(name) + " takes no number";
            return false;
        }
        if (!(std::isfinite(value) && value > 0)) {
            problem = "--area takes a positive area";
            return false;
        }
        options.settings.sample.area_m2 = value;
        options.areaText = roundTripText(value) + "m2";
        return true;
    }
    // The change is made on a copy that replaces options only on success. The round-trip text is
    // what analysisArguments later writes.
    AnalysisOptions attempt = options;
    if (!applyNumber(name, value, roundTripText(value), attempt, problem))
        return false;
    options = std::move(attempt);
    return true;
}

bool setWholeNumberOption(std::string_view name, long long value, AnalysisOptions& options,
                          std::string& problem) {
    const OptionEntry* entry = optionNamed(name);
    if (!isAnalysis(entry) || entry->kind != OptionKind::WholeNumber) {
        problem = std::string(name) + " takes no whole number";
        return false;
    }
    // A negative number must not reach the cast: -1 would wrap to the largest std::size_t, which
    // is odd and above 3, and would pass as a profile window.
    if (value < 0)
        return applyWholeNumber(name, std::nullopt, options, problem);
    return applyWholeNumber(name, static_cast<std::size_t>(value), options, problem);
}

bool setFitRange(double minimum_V, double maximum_V, AnalysisOptions& options,
                 std::string& problem) {
    std::optional<VoltageRange> range;
    // NaN, infinite or unordered ends leave the range empty, and applyFitRange then refuses it
    // without storing the text built below.
    if (std::isfinite(minimum_V) && std::isfinite(maximum_V) && minimum_V < maximum_V)
        range = VoltageRange{minimum_V, maximum_V};
    return applyFitRange(range, roundTripText(minimum_V) + ":" + roundTripText(maximum_V), options,
                         problem);
}

bool setDepletionRanges(BiasRange rise, BiasRange plateau, AnalysisOptions& options,
                        std::string& problem) {
    // Checked before depletionOf is called, so refused ranges do not create depletion settings.
    // The stored text is written from the checked ranges, as there was none to keep.
    const auto ranges = depletionRangesOf(rise, plateau, problem);
    if (!ranges)
        return false;
    depletionOf(options.settings).ranges = ranges;
    options.depletionRangesText = depletionRangesText(*ranges);
    return true;
}

// Number and whole-number options are found by their kind in the option table, the others by name.
// Given again, an option replaces its earlier value, except --where, which adds a further
// condition. For --skip-bad-lines the value is ignored.
bool applyAnalysisOption(std::string_view name, std::string_view value, AnalysisOptions& options,
                         std::string& problem) {
    AnalysisSettings& settings = options.settings;
    TableReadOptions& reading = options.reading;
    if (name == "--skip-bad-lines") {
        reading.skipBadLines = true;
    } else if (const OptionEntry* entry = optionNamed(name);
               isAnalysis(entry) && entry->kind == OptionKind::Number) {
        // A number option is applied whole or not at all.
        AnalysisOptions attempt = options;
        if (!applyNumber(name, parseNumberField(value, false), std::string(value), attempt,
                         problem))
            return false;
        options = std::move(attempt);
    } else if (isAnalysis(entry) && entry->kind == OptionKind::WholeNumber) {
        // The entry declared in the condition above stays in scope for the rest of the chain, so
        // it needs no second lookup.
        return applyWholeNumber(name, wholeNumber(value), options, problem);
    } else if (name == "--area") {
        const AreaReading area = readArea(value);
        if (!area.problem.empty()) {
            problem = "--area: " + area.problem;
            return false;
        }
        settings.sample.area_m2 = area.area_m2;
        options.areaText = std::string(value);
    } else if (name == "--fit-range") {
        return applyFitRange(voltageRange(value), std::string(value), options, problem);
    } else if (name == "--columns") {
        const auto columns = columnChoice(value, problem);
        if (!columns)
            return false;
        if (columns->wide() && reading.groupBy) {
            problem = kWideAndGroupBy;
            return false;
        }
        reading.columns = *columns;
        reading.columnsGiven = true;
        options.columnsText = std::string(value);
    } else if (name == "--capacitance-unit") {
        const auto perFarad = unitsPerFarad(value);
        if (!perFarad) {
            problem = "--capacitance-unit is one of " + std::string(kCapacitanceUnitNames);
            return false;
        }
        reading.unitsPerFarad = *perFarad;
        reading.capacitanceUnit = std::string(value);
    } else if (name == "--where") {
        // Each step depends on the one before: without a condition there is no column and no
        // value, and one message covers all the failures. Freq=1e3 gives the column named Freq,
        // 3=1e3 gives column 3, and the value is kept as trimmed text.
        const auto condition = columnAndValue(value);
        const auto column = condition ? columnRef(condition->first) : std::nullopt;
        const std::string_view wanted = condition ? trimmed(condition->second) : std::string_view();
        if (!column || wanted.empty()) {
            problem =
                "--where takes COLUMN=VALUE, the column by number or header name, as in "
                "Freq=1e3";
            return false;
        }
        reading.where.push_back({*column, std::string(wanted)});
    } else if (name == "--group-by") {
        const auto column = columnRef(value);
        if (!column) {
            problem = "--group-by takes a column by number (from 1) or header name";
            return false;
        }
        if (reading.columns.wide()) {
            problem = kWideAndGroupBy;
            return false;
        }
        reading.groupBy = column;
    } else if (name == "--device") {
        const auto device = deviceNamed(value);
        if (!device) {
            problem = "--device is schottky or pn";
            return false;
        }
        settings.device = *device;
    } else if (name == "--depletion-method") {
        const auto method = depletionMethodNamed(value);
        if (!method) {
            problem = "--depletion-method is inverse-square or log-log";
            return false;
        }
        depletionOf(settings).method = *method;
    } else if (name == "--depletion-ranges") {
        const auto ranges = parseDepletionRanges(value, problem);
        if (!ranges)
            return false;
        depletionOf(settings).ranges = ranges;
        options.depletionRangesText = std::string(value);
    } else if (name == "--carrier") {
        const auto carrier = carrierNamed(value);
        if (!carrier) {
            problem = "--carrier is electrons or holes";
            return false;
        }
        depletionOf(settings).carrier = *carrier;
    } else if (name == "--open") {
        if (!looksLikeCapacitance(value)) {
            // Only the path is recorded; the file is not opened here.
            setOpenMeasurementFile(std::string(value), options);
            return true;
        }
        const auto open = parseOpenCapacitance_F(value, problem);
        if (!open)
            return false;
        // Called for its effect alone: an open correction switches the depletion analysis on.
        // analysisArguments writes --open only where depletion settings exist, so without this
        // call the option would be lost there.
        depletionOf(settings);
        settings.openCapacitance_F = *open;
        // A measurement takes precedence over a constant, so an earlier one has to go, along with
        // its path. After --open=open.csv and then --open=2pF, the constant is what remains.
        settings.openMeasurement.reset();
        options.openFile.reset();
        options.openText = std::string(value);
    } else if (name == "--model") {
        const auto model = capacitanceModelNamed(value);
        if (!model) {
            problem = "--model is parallel or series";
            return false;
        }
        settings.model = *model;
    } else {
        problem = "unknown option " + std::string(name);
        return false;
    }
    return true;
}

void setOpenMeasurementFile(std::string path, AnalysisOptions& options) {
    depletionOf(options.settings);
    // The path is copied before it is moved from; in the other order openText would get a
    // moved-from string.
    options.openText = path;
    options.openFile = std::move(path);
}

// Names one missing option at a time, permittivity first, and returns an empty string when both
// are there. The stored texts serve as the test, since the setters fill them together with the
// values.
std::string missingAnalysisOption(const AnalysisOptions& options) {
    if (!options.permittivityText)
        return "--permittivity ER is required";
    if (!options.areaText)
        return "--area is required, with its unit (" + std::string(kAreaUnitNames) + ")";
    return {};
}

// Writes the options in a fixed order, whatever order they were given in. Name and value share one
// argument, so a value that begins with a minus stays attached, as in --fit-range=-3:-1. Nothing
// is quoted here; shellQuoted does that for a command line.
std::vector<std::string> analysisArguments(const AnalysisOptions& options) {
    const AnalysisSettings& settings = options.settings;
    const TableReadOptions& reading = options.reading;
    std::vector<std::string> arguments;
    const auto add = [&](std::string_view name, const std::string& value) {
        arguments.push_back(std::string(name) + "=" + value);
    };
    if (options.permittivityText)
        add("--permittivity", *options.permittivityText);
    if (options.areaText)
        add("--area", *options.areaText);
    if (options.temperatureText)
        add("--temperature", *options.temperatureText);
    if (settings.device != Device::Schottky)
        add("--device", std::string(deviceName(settings.device)));
    if (options.columnsText)
        add("--columns", *options.columnsText);
    if (reading.capacitanceUnit != "F")
        add("--capacitance-unit", reading.capacitanceUnit);
    // The text alone is not enough: once the range is cleared from the settings, its argument is
    // no longer written.
    if (settings.fitRange && options.fitRangeText)
        add("--fit-range", *options.fitRangeText);
    if (options.straightnessText)
        add("--straightness", *options.straightnessText);
    // Compared with freshly built settings instead of a literal 5, so the test follows the default
    // if that changes. The carrier is treated the same way below.
    if (settings.profileWindow != AnalysisSettings{}.profileWindow)
        add("--profile-window", std::to_string(settings.profileWindow));
    for (const RowCondition& condition : reading.where)
        add("--where", condition.column.text() + "=" + condition.value);
    if (reading.groupBy)
        add("--group-by", reading.groupBy->text());
    if (reading.block)
        add("--block", std::to_string(*reading.block));
    if (settings.depletion) {
        const DepletionSettings& depletion = *settings.depletion;
        // Written even when it is the default. Any depletion option switches that analysis on, so
        // with everything else at its default this argument is the one that carries the request.
        add("--depletion-method", std::string(depletionMethodName(depletion.method)));
        if (depletion.ranges && options.depletionRangesText)
            add("--depletion-ranges", *options.depletionRangesText);
        if (depletion.carrier != DepletionSettings{}.carrier)
            add("--carrier", std::string(carrierName(depletion.carrier)));
        if (depletion.mobility_cm2_per_Vs && options.mobilityText)
            add("--mobility", *options.mobilityText);
        // The text is either a capacitance or a file path; looksLikeCapacitance tells them apart
        // when the argument is applied again.
        if (options.openText)
            add("--open", *options.openText);
    }
    if (settings.model)
        add("--model", std::string(capacitanceModelName(*settings.model)));
    if (settings.frequency_Hz && options.frequencyText)
        add("--frequency", *options.frequencyText);
    if (reading.skipBadLines)
        arguments.emplace_back("--skip-bad-lines");
    return arguments;
}

// Quotes one argument for a POSIX shell. Text made only of the listed characters is returned as it
// is; the star is not among them, so --columns=V,* gets quotes and is not expanded as a file
// pattern. An empty argument becomes '', since it would vanish if written bare.
std::string shellQuoted(std::string_view argument) {
    const bool plain = !argument.empty() && argument.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyz"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789_-+=.,:/@%^") == std::string_view::npos;
    if (plain)
        return std::string(argument);
    std::string quoted = "'";
    for (const char c : argument) {
        // Nothing can be escaped inside single quotes, so a quote in the text closes them, adds an
        // escaped quote and opens them again: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace junction::analysis
