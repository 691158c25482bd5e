/*
 * Turns the texts typed into the settings' controls into analysis options, and options back into
 * such texts. Going in, readSettingTexts hands the texts one by one to a Reader, which has the
 * option parser apply each to the options gathered so far and keeps a message per setting that
 * fails. Going out, settingTextsOf fills the controls so that reading them again gives the options
 * back. Both the Reader and the search for the setting a message is about go through one table
 * from setting to option name. Two further functions derive strings from the options' argument
 * list: a key for reusing a table, and a command line.
 */
#include "analysis_window/setting_texts.h"

#include <algorithm>

#include "analysis/option_table.h"
#include "analysis/reading/units.h"
#include "analysis/trimmed_text.h"

namespace junction {

namespace {

using analysis::trimmed;

// The command line's message for one missing required option: what missingAnalysisOption says
// when only that one is missing.
std::string missingMessage(Setting setting) {
    // Filling in the other required option leaves just the asked one missing. A setting other than
    // the permittivity gets the area's message, so only these two may be passed.
    analysis::AnalysisOptions others;
    if (setting == Setting::Permittivity)
        others.areaText = "given";
    else
        others.permittivityText = "given";
    return analysis::missingAnalysisOption(others);
}

// Gathers options and problems over a series of calls. One setting's failure does not stop the
// others from being read, so several controls can show their messages at once.
class Reader {
public:
    void apply(Setting setting, std::string_view value) {
        // The first problem of a setting stays. This matters for --where, applied once per
        // condition: after a bad condition the later ones are skipped, and cannot replace its
        // message.
        std::string& problem = reading_.problems[static_cast<std::size_t>(setting)];
        if (!problem.empty())
            return;
        // Parsed into a copy, so that a value that fails half way leaves nothing behind in the
        // options gathered so far.
        analysis::AnalysisOptions attempt = reading_.options;
        if (analysis::applyAnalysisOption(optionOf(setting), value, attempt, problem))
            reading_.options = std::move(attempt);
    }
    void missing(Setting setting) {
        reading_.problems[static_cast<std::size_t>(setting)] = missingMessage(setting);
    }
    // Moves the result out, so the reader is spent afterwards.
    SettingsReading take() { return std::move(reading_); }

private:
    SettingsReading reading_;
};

}  // namespace

namespace {

// Indexed by the value of Setting: the order here must be the enum's, and a new setting needs its
// place in both and a larger kSettingCount. Two entries swapped would still compile, but send
// values to the wrong option.
constexpr std::string_view kOptionOfSetting[kSettingCount] = {
    "--permittivity",
    "--area",
    "--temperature",
    "--device",
    "--columns",
    "--capacitance-unit",
    "--block",
    "--where",
    "--group-by",
    "--skip-bad-lines",
    "--fit-range",
    "--straightness",
    "--profile-window",
    "--depletion-method",
    "--depletion-ranges",
    "--carrier",
    "--mobility",
    "--open",
    "--model",
    "--frequency",
};

}  // namespace

std::string_view optionOf(Setting setting) {
    return kOptionOfSetting[static_cast<std::size_t>(setting)];
}

std::string_view settingLabel(Setting setting) {
    // An option the table does not know gives an empty label rather than a null dereference.
    const analysis::OptionEntry* entry = analysis::optionNamed(optionOf(setting));
    return entry ? entry->label : std::string_view();
}

// Option names are tried before the looser phrases, so a message that starts with --straightness
// and also mentions the fit range goes to the straightness.
std::optional<Setting> settingOfMessage(std::string_view message) {
    // The reader and the options name the option a fault is about first.
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const auto setting = static_cast<Setting>(i);
        const std::string_view option = optionOf(setting);
        // The name must end where the message ends or at a blank, colon or equals sign, so it does
        // not match the start of a longer name. The size is compared first, as there is no
        // character to look at when the message is the name alone.
        if (message.starts_with(option) &&
            (message.size() == option.size() || message[option.size()] == ' ' ||
             message[option.size()] == ':' || message[option.size()] == '='))
            return setting;
    }
    // Columns that the header does not hold, or that hold nothing to analyse.
    if (message.starts_with("no header line holds") || message.starts_with("no data rows"))
        return Setting::Columns;
    // Too few points, or points of one voltage, where the analysis fits its line.
    if (message.find("fit range") != std::string_view::npos)
        return Setting::FitRange;
    return std::nullopt;
}

std::string problemText(Setting setting, std::string_view message) {
    return "「" + std::string(settingLabel(setting)) +
           "」を直してください: " + std::string(message);
}

// A required text left empty counts too, through the message that missing() stored.
bool SettingsReading::valid() const {
    return std::all_of(problems.begin(), problems.end(),
                       [](const std::string& problem) { return problem.empty(); });
}

SettingsReading readSettingTexts(const SettingTexts& texts) {
    Reader reader;
    // Typed as the command line's values are: a blank around a number is no part of it.
    const auto given = [](const std::string& text) { return !trimmed(text).empty(); };
    if (given(texts.permittivity))
        reader.apply(Setting::Permittivity, trimmed(texts.permittivity));
    else
        reader.missing(Setting::Permittivity);
    // The number is trimmed before the unit is joined on: " 0.785 " with "mm2" is read as
    // "0.785mm2".
    if (given(texts.areaValue))
        reader.apply(Setting::Area, std::string(trimmed(texts.areaValue)) + texts.areaUnit);
    else
        reader.missing(Setting::Area);
    if (given(texts.temperature))
        reader.apply(Setting::Temperature, trimmed(texts.temperature));
    reader.apply(Setting::Device, texts.device);
    // One column given is enough to pass both: "Vbias" with an empty capacitance column becomes
    // "Vbias,", and the parser decides what that means.
    if (given(texts.voltageColumn) || given(texts.capacitanceColumn))
        reader.apply(Setting::Columns, texts.voltageColumn + "," + texts.capacitanceColumn);
    reader.apply(Setting::CapacitanceUnit, texts.capacitanceUnit);
    if (given(texts.block))
        reader.apply(Setting::Block, trimmed(texts.block));
    // For "a=1; b=2" the first pass finds the semicolon at 3, applies "a=1" and drops 4
    // characters; the second finds none, so the end is the size, and " b=2" is applied trimmed.
    // Clamping the prefix to the size ends the loop there. Empty pieces, as after a trailing
    // semicolon, are skipped.
    std::string_view conditions = texts.where;
    while (!conditions.empty()) {
        const std::size_t end = std::min(conditions.find(';'), conditions.size());
        if (const std::string_view condition = trimmed(conditions.substr(0, end));
            !condition.empty())
            reader.apply(Setting::Where, condition);
        conditions.remove_prefix(std::min(end + 1, conditions.size()));
    }
    if (given(texts.groupBy))
        reader.apply(Setting::GroupBy, texts.groupBy);
    if (texts.skipBadLines)
        reader.apply(Setting::SkipBadLines, {});
    // With the automatic range off the option is given even when both fields are empty, as ":", so
    // the parser judges it instead of the range silently becoming automatic.
    if (!texts.automaticFitRange)
        reader.apply(Setting::FitRange, std::string(trimmed(texts.fitMinimum)) + ":" +
                                            std::string(trimmed(texts.fitMaximum)));
    if (given(texts.straightness))
        reader.apply(Setting::Straightness, trimmed(texts.straightness));
    if (given(texts.profileWindow))
        reader.apply(Setting::ProfileWindow, trimmed(texts.profileWindow));
    const std::pair<Setting, const std::string*> sensor[] = {
        {Setting::DepletionMethod, &texts.depletionMethod},
        {Setting::DepletionRanges, &texts.depletionRanges},
        {Setting::Carrier, &texts.carrier},
        {Setting::Mobility, &texts.mobility},
        {Setting::Open, &texts.open},
        {Setting::Model, &texts.model},
        {Setting::Frequency, &texts.frequency},
    };
    for (const auto& [setting, text] : sensor) {
        if (given(*text))
            reader.apply(setting, trimmed(*text));
    }
    return reader.take();
}

// "0.785 mm2" gives "0.785" and "mm2". Since "mm2", "cm2" and "um2" also end in "m2", that unit
// must stay last in the list. The spelling with the micro sign comes back as "um2".
std::pair<std::string, std::string> splitArea(std::string_view area) {
    // The longest unit that ends the text: "mm2" rather than "m2".
    static constexpr std::string_view kUnits[] = {"\u00B5m2", "um2", "mm2", "cm2", "m2"};
    for (const std::string_view unit : kUnits) {
        if (area.size() >= unit.size() && area.ends_with(unit)) {
            const std::string_view number = trimmed(area.substr(0, area.size() - unit.size()));
            return {std::string(number), std::string(unit == kUnits[0] ? "um2" : unit)};
        }
    }
    return {std::string(area), {}};
}

SettingTexts settingTextsOf(const analysis::AnalysisOptions& options) {
    const analysis::AnalysisSettings& settings = options.settings;
    const analysis::TableReadOptions& reading = options.reading;
    SettingTexts texts;
    texts.permittivity = options.permittivityText.value_or("");
    if (options.areaText) {
        auto [number, unit] = splitArea(*options.areaText);
        texts.areaValue = std::move(number);
        if (!unit.empty())
            texts.areaUnit = std::move(unit);
    }
    texts.temperature = options.temperatureText.value_or("");
    texts.device = std::string(analysis::deviceName(settings.device));
    if (options.columnsText) {
        // As the options take each column back: a name with a comma stays one, in quotes.
        texts.voltageColumn = analysis::voltageColumnText(reading.columns);
        texts.capacitanceColumn = analysis::capacitanceColumnsText(reading.columns);
    }
    texts.capacitanceUnit = reading.capacitanceUnit;
    if (reading.block)
        texts.block = std::to_string(*reading.block);
    for (const analysis::RowCondition& condition : reading.where) {
        if (!texts.where.empty())
            texts.where += "; ";
        texts.where += condition.column.text() + "=" + condition.value;
    }
    if (reading.groupBy)
        texts.groupBy = reading.groupBy->text();
    texts.skipBadLines = reading.skipBadLines;
    // "0:0.5" is cut at its first colon into "0" and "0.5"; without a colon the whole text becomes
    // the minimum.
    if (settings.fitRange && options.fitRangeText) {
        texts.automaticFitRange = false;
        const std::string& range = *options.fitRangeText;
        const std::size_t colon = range.find(':');
        texts.fitMinimum = range.substr(0, colon);
        if (colon != std::string::npos)
            texts.fitMaximum = range.substr(colon + 1);
    }
    texts.straightness = options.straightnessText.value_or("");
    // A value equal to the default leaves the text empty, and so the option out when it is read
    // again. The carrier below is treated alike.
    if (settings.profileWindow != analysis::AnalysisSettings{}.profileWindow)
        texts.profileWindow = std::to_string(settings.profileWindow);
    if (settings.depletion) {
        const analysis::DepletionSettings& depletion = *settings.depletion;
        // Written even for the default method: one sensor text must be there for the depletion
        // settings to come back when the texts are read.
        texts.depletionMethod = std::string(analysis::depletionMethodName(depletion.method));
        if (depletion.ranges)
            texts.depletionRanges = options.depletionRangesText.value_or("");
        if (depletion.carrier != analysis::DepletionSettings{}.carrier)
            texts.carrier = std::string(analysis::carrierName(depletion.carrier));
        if (depletion.mobility_cm2_per_Vs)
            texts.mobility = options.mobilityText.value_or("");
        texts.open = options.openText.value_or("");
    }
    if (settings.model)
        texts.model = std::string(analysis::capacitanceModelName(*settings.model));
    if (settings.frequency_Hz)
        texts.frequency = options.frequencyText.value_or("");
    return texts;
}

// Built from the arguments, each ended by a line break to keep neighbours apart. A changed area
// leaves the key as it was, a changed --where does not. An option that comes to affect reading
// must be added to the list, or a table read under its old value would be reused.
std::string readingKey(const analysis::AnalysisOptions& options) {
    static constexpr std::string_view kReadingOptions[] = {
        "--columns=", "--capacitance-unit=", "--where=", "--group-by=",
        "--block=",   "--skip-bad-lines"};
    std::string key;
    for (const std::string& argument : analysis::analysisArguments(options)) {
        for (const std::string_view option : kReadingOptions) {
            if (argument.starts_with(option)) {
                key += argument;
                key += '\n';
            }
        }
    }
    return key;
}

// Each argument is quoted by itself, so one with blanks stays one argument in a shell. A file
// "-run.csv" gets "--" before it, a plain "-" does not.
std::string analyzeCommandText(const analysis::AnalysisOptions& options, std::string_view file) {
    std::string command = "junction-analyze";
    for (const std::string& argument : analysis::analysisArguments(options))
        command += " " + analysis::shellQuoted(argument);
    // A file name that looks like an option comes after the end of the options.
    if (file.starts_with("-") && file != "-")
        command += " --";
    command += " " + analysis::shellQuoted(file);
    return command;
}

}  // namespace junction
