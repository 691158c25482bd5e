#pragma once

#include <span>
#include <string>
#include <string_view>

namespace junction::analysis {

// What an option's value is: how a front end offers it and how Python passes it.
enum class OptionKind {
    Flag,           // no value
    Number,         // a real number, with unit where the entry names one
    WholeNumber,    // a count
    Choice,         // one of the entry's choices
    Area,           // a number with its unit (0.785mm2)
    VoltageRange,   // VMIN:VMAX in volts
    VoltageRanges,  // RISE,PLATEAU, each VMIN:VMAX
    Columns,        // the voltage and capacitance columns
    Column,         // one column by number or name
    Condition,      // COLUMN=VALUE
    CapacitanceOrFile,
    File,
    Text,
};

// Who applies an option: the analysis (every front end), or junction-analyze alone (its output,
// its actions).
enum class OptionUse { Analysis, Program };

// The heading --help lists an option under.
enum class HelpSection { Sample, Reading, Fit, Sensor, Impedance, Output };

// The group of the analysis window's settings panel that shows an option's control.
enum class WindowGroup { None, Sample, Reading, Fit, Sensor };

// One value of a choice, and how the window shows it.
struct OptionChoice {
    std::string_view value = {};
    std::string_view label = {};
};

struct OptionEntry {
    std::string_view name = {};      // as the command line spells it: "--permittivity"
    std::string_view argument = {};  // --help's name of its value: "ER"; empty for a flag
    OptionKind kind = OptionKind::Text;
    OptionUse use = OptionUse::Analysis;
    HelpSection section = HelpSection::Output;
    std::span<const OptionChoice> choices = {};
    std::string_view defaultValue = {};  // empty where the option has no value without it
    std::string_view unit = {};
    std::string_view help = {};  // --help's description, its lines apart by '\n'
    // The Python keyword, and a second one giving the same option another way (the area in
    // square metres, the open measurement's file); empty where Python has none.
    std::string_view keyword = {};
    std::string_view otherKeyword = {};
    std::string_view label = {};  // the window's name of the setting, as its messages say it
    // The caption of the control's row where it differs from the label (the group names it
    // already); empty for the label.
    std::string_view caption = {};
    WindowGroup group = WindowGroup::None;
};

// Every option of junction-analyze, in the order --help lists them.
std::span<const OptionEntry> optionTable();

// The entry of an option by its command-line name, or by either Python keyword; null for none.
const OptionEntry* optionNamed(std::string_view name);
const OptionEntry* optionOfKeyword(std::string_view keyword);

// The option part of --help: each section's heading and its options, the sections apart by an
// empty line.
std::string optionHelp();

// The window's name of a group of settings ("試料").
std::string_view windowGroupLabel(WindowGroup group);

}  // namespace junction::analysis
