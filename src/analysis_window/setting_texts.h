#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_options.h"

namespace junction {

// The window's settings, one per option of junction-analyze (the fit range's two fields and
// "自動" count as one, as do the area's number and unit, and the two columns).
enum class Setting {
    Permittivity,
    Area,
    Temperature,
    Device,
    Columns,
    CapacitanceUnit,
    Block,
    Where,
    GroupBy,
    SkipBadLines,
    FitRange,
    Straightness,
    ProfileWindow,
    DepletionMethod,
    DepletionRanges,
    Carrier,
    Mobility,
    Open,
    Model,
    Frequency,
};
inline constexpr std::size_t kSettingCount = 20;

// The option each setting gives, as the command line names it.
std::string_view optionOf(Setting setting);

// How the window names a setting, as the table of options names it ("接触面積").
std::string_view settingLabel(Setting setting);

// The setting a message of the command line is about ("--columns Vbias,C: ..."), if any: the
// message goes to that setting's control.
std::optional<Setting> settingOfMessage(std::string_view message);

// A message at its control: in Japanese, naming the control, with the command line's own
// words after it (which name the values as typed).
std::string problemText(Setting setting, std::string_view message);

// What the settings' controls hold, as typed. An empty text leaves its option out (the command
// line's default), except for the permittivity and the area, which are required.
struct SettingTexts {
    std::string permittivity;
    std::string areaValue;
    std::string areaUnit = "mm2";
    std::string temperature;
    std::string device = "schottky";
    // Both empty: the default columns.
    std::string voltageColumn;
    std::string capacitanceColumn;
    std::string capacitanceUnit = "F";
    std::string block;
    // Conditions COLUMN=VALUE separated by ";", each one --where.
    std::string where;
    std::string groupBy;
    bool skipBadLines = false;
    bool automaticFitRange = true;
    std::string fitMinimum;
    std::string fitMaximum;
    std::string straightness;
    std::string profileWindow;
    // A sensor's settings; an empty one is not given. Any of them given adds the depletion
    // voltages.
    std::string depletionMethod;
    std::string depletionRanges;
    std::string carrier;
    std::string mobility;
    std::string open;  // a capacitance with its unit, or the file of an open measurement
    std::string model;
    std::string frequency;

    friend bool operator==(const SettingTexts&, const SettingTexts&) = default;
};

// The options the texts give, read by the command line's own parsing, and for each setting
// that cannot be read the message junction-analyze prints for it (empty where it is fine).
struct SettingsReading {
    analysis::AnalysisOptions options;
    std::array<std::string, kSettingCount> problems;

    const std::string& problem(Setting setting) const {
        return problems[static_cast<std::size_t>(setting)];
    }
    bool valid() const;
};

SettingsReading readSettingTexts(const SettingTexts& texts);

// The texts that give these options again (for options from the command line).
SettingTexts settingTextsOf(const analysis::AnalysisOptions& options);

// An area as the command line takes it, cut into its number and its unit ("0.785", "mm2");
// the unit is empty when the text ends in none of the units.
std::pair<std::string, std::string> splitArea(std::string_view area);

// What of the options decides how the table is read (columns, unit, blocks, rows, groups): a
// table read before serves options with the same key.
std::string readingKey(const analysis::AnalysisOptions& options);

// The junction-analyze command that analyses the file with these options.
std::string analyzeCommandText(const analysis::AnalysisOptions& options, std::string_view file);

}  // namespace junction
